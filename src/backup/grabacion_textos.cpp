/*
 * Converts between the numbers of the burner and the texts shown for them: speeds, sizes, session
 * rows, media names and the typed session number. The functions hold no state and build on each
 * other, with textoMiles2 giving most sizes their Spanish format. Sizes arrive as bytes or as
 * blocks of 2048 bytes, so the caller has to pick the function that matches its unit.
 */
#include "backup/grabacion_textos.h"

#include <array>
#include <cmath>

// Takes the number before the first x: "48x" gives 48. "Max" gives 0, and so does text without a
// positive number, such as "x8".
int SpeedFromText(const QString &texto) {
    const QString t = texto.trimmed();
    if (t.compare(QStringLiteral("Max"), Qt::CaseInsensitive) == 0)
        return 0;
    const qsizetype x = t.indexOf(QLatin1Char('x'), 0, Qt::CaseInsensitive);
    bool ok = false;
    const int factor = t.left(x < 0 ? t.size() : x).trimmed().toInt(&ok);
    return ok && factor > 0 ? factor : 0;
}

int factorVelocidad(int kilobytesPorSegundo) {
    // Rounds instead of cutting: 7056 / 176.46 is 39.99, which has to give 40.
    return static_cast<int>(std::lround(kilobytesPorSegundo / 176.46));
}

QString textoFactor(int factor) {
    return QString::number(factor) + QLatin1Char('x');
}

QString textoMiles2(double valor) {
    // Rounding to hundredths comes before the split so that a carry reaches the whole part:
    // 1234.999 becomes 123500 and then "1.235,00".
    const std::int64_t centimos = std::llround(std::fabs(valor) * 100.0);
    QString enteros = QString::number(centimos / 100);
    for (qsizetype i = enteros.size() - 3; i > 0; i -= 3)
        enteros.insert(i, QLatin1Char('.'));
    // A value that rounds to zero loses its sign: -0.001 gives "0,00".
    const QString signo = valor < 0 && centimos != 0 ? QStringLiteral("-") : QString();
    return signo + enteros + QLatin1Char(',') +
           QStringLiteral("%1").arg(centimos % 100, 2, 10, QLatin1Char('0'));
}

QString textoMegas(std::int64_t bytes) {
    return textoMiles2(bytes / 1048576.0) + QStringLiteral(" MB");
}

QString textoMegasSectores(std::int64_t sectores) {
    return textoMiles2(sectores * 2048.0 / 1048576.0);
}

QString textoProgresoEscritura(std::int64_t bytesEscritos, std::int64_t sectoresTotales) {
    return textoMiles2(bytesEscritos / 1048576.0) + QLatin1Char('/') + textoMegasSectores(sectoresTotales) +
           QStringLiteral(" MB");
}

QString textoMegasBloques(std::int64_t bloques) {
    // "0.00" with the Spanish decimal comma, as every other size the page shows.
    return QString::number(bloques / 1024.0 / 1024.0 * 2048.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))
           + QStringLiteral(" MB");
}

QString cabeceraSesiones() {
    return QStringLiteral(" Numero     Inicio     Tamaño");
}

QString textoInicioPista(const EntradaToc &e) {
    const auto dos = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return dos(e.minutos) + QLatin1Char(':') + dos(e.segundos) + QLatin1Char(':') + dos(e.cuadros);
}

QString filaSesion(int pista, const QString &inicio, std::int64_t bloques) {
    const QString delante = QStringLiteral("  %1      ").arg(pista, 3, 10, QLatin1Char('0')) + inicio;
    if (bloques <= 0)
        return delante + QStringLiteral("  ???? MB");
    // A small session shows at least 1 MB: 100 blocks are 0.2 MB and would round to 0.
    const auto megas = std::max<std::int64_t>(1, std::llround(bloques * 2048.0 / 1048576.0));
    return delante + QStringLiteral("  %1 MB").arg(megas, 4);
}

QString filaEspacioLibre(const QString &inicio, std::int64_t bloquesLibres) {
    // Integer division rounds down, so free space is not overstated: 1000 blocks show 1 MB here
    // but 2 MB in filaSesion.
    const std::int64_t megas = bloquesLibres * 2048 / 1024 / 1024;
    return QStringLiteral(" Free      ") + inicio + QStringLiteral("  %1 MB").arg(megas, 4);
}

QString nombreMedio(TipoMedio medio) {
    // Indexed by the numeric value of TipoMedio, so the order must follow the enum; values outside
    // the table give "UNKNOWN".
    static const std::array<const char *, 13> nombres = {"UNKNOWN",  "CD-ROM",  "CD-R",   "CD-RW",  "DVD-ROM",
                                                         "DVD-R",    "DVD-RAM", "DVD-RW", "DVD-RW", "DVD+RW",
                                                         "DDCD-ROM", "DDCD-R",  "DDCD-RW"};
    const auto i = static_cast<std::size_t>(medio);
    return QString::fromLatin1(i < nombres.size() ? nombres[i] : nombres[0]);
}

// An empty result means the text is no whole number, which keeps it apart from a typed 0.
std::optional<int> sesionTecleada(const QString &texto) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

QString avisoSesion(bool importar, const QString &texto) {
    if (!importar || texto.trimmed().isEmpty())
        return {};
    const auto sesion = sesionTecleada(texto);
    // Accepts -1 and positive numbers. The test for an empty optional must stay first, since the
    // others dereference it.
    if (!sesion || *sesion == 0 || *sesion < -1)
        return QStringLiteral("No puede importarse la sesión");
    return {};
}
