/*
 * Turns an archive entry into the nine cell texts of a list row and supplies what the list around
 * it needs: alignment, two sets of headings and sample texts for widths. The column index ties
 * them together, so a column that moves must move in each of them.
 */
#include "backup/lista_archivo.h"

#include <QLocale>

namespace lista_archivo {

namespace {

// printf's "%<ancho>s": right-aligned, never cut.
QString aDerecha(const QString &texto, int ancho) { return texto.rightJustified(ancho, u' ', false); }

} // namespace

std::array<QString, columnas> textosFila(const EntradaZip &entrada) {
    // The C locale keeps the date's form independent of the user's settings.
    const QLocale c = QLocale::c();
    // "hh:mmam/pm": a 12-hour clock followed by "am" or "pm".
    const QTime hora = entrada.fecha.time();
    // Hours 0 and 12 both show as 12: 00:05 gives "12:05am", 12:05 gives "12:05pm" and 13:05 gives
    // "01:05pm".
    const int doce = hora.hour() % 12 == 0 ? 12 : hora.hour() % 12;
    const QString textoHora = entrada.fecha.isValid()
        ? QStringLiteral("%1:%2%3").arg(doce, 2, 10, QLatin1Char('0')).arg(hora.minute(), 2, 10, QLatin1Char('0'))
              .arg(hora.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"))
        : QString();
    // The widths are minimums: a size of 1234 gets four blanks before it, a date of ten characters
    // none. An invalid date leaves blanks in both the date and time cells.
    return {
        entrada.nombre,
        aDerecha(c.toString(entrada.fecha.date(), QStringLiteral("yyyy/MM/dd")), 8),
        aDerecha(textoHora, 7),
        aDerecha(QString::number(entrada.tamano), 8),
        aDerecha(QString::number(entrada.comprimido), 8),
        aDerecha(QString::number(ratioCompresion(entrada.comprimido, entrada.tamano)), 3) + u'%',
        entrada.metodo,
        entrada.ruta,
        QString::number(entrada.disco),
    };
}

// Date, time, size, compressed size and ratio go to the right; an index out of range falls to the
// left.
Alineacion alineacion(int columna) {
    return columna >= 1 && columna <= 5 ? Alineacion::Derecha : Alineacion::Izquierda;
}

const QStringList &cabecerasCopia() {
    static const QStringList textos = {
        QStringLiteral("Archivo"), QStringLiteral("Fecha"), QStringLiteral("Hora"),
        QStringLiteral("Tamaño"), QStringLiteral("Compres"), QStringLiteral("Ratio"),
        QStringLiteral("Met"), QStringLiteral("Ruta"), QStringLiteral("Disco#")};
    return textos;
}

const QStringList &cabecerasRestaurar() {
    static const QStringList textos = {
        QStringLiteral("Archivo"), QStringLiteral("Fecha"), QStringLiteral("Hora"),
        QStringLiteral("Tamaño"), QStringLiteral("Packed"), QStringLiteral("Ratio"),
        QStringLiteral("Metodo"), QStringLiteral("Ruta"), QStringLiteral("Disco#")};
    return textos;
}

// One text fewer than `columnas`, so index 8 is not valid here.
const QStringList &textosMuestra() {
    static const QStringList textos = {
        QStringLiteral("XXXXXXXXXXXXX.XXX"), QStringLiteral("XXXX/XXXX/XXXX"), QStringLiteral("99:99:99PMX"),
        QStringLiteral("9999999999"), QStringLiteral("9999999999"), QStringLiteral("XXXXXXXXXx"),
        QStringLiteral("XXXX"), QStringLiteral("XXXXXXXXXXXXXXXXXXX")};
    return textos;
}

} // namespace lista_archivo
