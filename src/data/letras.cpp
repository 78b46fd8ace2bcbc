/*
 * Turns an amount into Spanish words. EnLetras splits it into whole part and cents and hands the
 * whole part to Palabras, whose methods nest by size: trillones, billones and millones each split
 * off a group through grupo and pass the rest down, ending in miles, centenas, decenas and
 * unidades. A zero gives no word and the joins may leave double blanks, which normaliza merges at
 * the end.
 */
#include "data/letras.h"

#include "data/helpers_numeros.h"

#include <QLocale>

#include <cmath>
#include <cstdint>

namespace {

using Entero = std::uint64_t;

constexpr Entero kMil = 1000;
constexpr Entero kMillon = 1000000;
constexpr Entero kBillon = 1000000000000;        // 10^12
constexpr Entero kTrillon = 1000000000000000000; // 10^18
// Near 10^15 neighbouring doubles, the type redondeaTexto takes, are 0.125 apart, too far to tell
// cents.
constexpr long double kSinCentimos = 1e15L;      // from here on the cents are not written
// 10^19 is below 2^64, so a smaller amount still fits in Entero.
constexpr long double kDesbordamiento = 1e19L;   // from here on the amount does not fit
const QString kDesborde = QStringLiteral("# # # # # # # # #");

// Words for whole numbers in the gender given at construction. The methods take limited ranges:
// unidades up to 9, decenas up to 99, centenas up to 999 and miles up to 999999. The name tables
// are read without a bounds check, so callers must keep to them.
class Palabras {
public:
    explicit Palabras(bool masculino) : m_masculino(masculino) {}

    QString unidades(Entero n) const {
        static const char *const nombres[] = {"",      "",     "dos",   "tres", "cuatro",
                                              "cinco", "seis", "siete", "ocho", "nueve"};
        if (n == 1)
            return m_masculino ? QStringLiteral("un") : QStringLiteral("una");
        return QString::fromUtf8(nombres[n]);
    }

    QString decenas(Entero n) const {
        static const char *const diez[] = {"diez",      "once",       "doce",      "trece",
                                           "catorce",   "quince",     "dieciséis", "diecisiete",
                                           "dieciocho", "diecinueve", "veinte"};
        static const char *const redondas[] = {"",          "",        "",        "treinta", "cuarenta",
                                               "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
        if (n < 10)
            return unidades(n);
        if (n <= 20)
            return QString::fromUtf8(diez[n - 10]);
        // 22, 23 and 26 carry a written accent that joining "veinti" and the unit would lose.
        if (n == 22)
            return QStringLiteral("veintidós");
        if (n == 23)
            return QStringLiteral("veintitrés");
        if (n == 26)
            return QStringLiteral("veintiséis");
        if (n < 30)
            return QStringLiteral("veinti") + unidades(n - 20);
        const QString decena = QString::fromUtf8(redondas[n / 10]);
        if (n % 10 == 0)
            return decena;
        return decena + QStringLiteral(" y ") + unidades(n % 10);
    }

    // For 345 the default case joins "tres", "cient" and "os " and adds decenas(45), "cuarenta y
    // cinco". An exact hundred such as 300 ends in a blank.
    QString centenas(Entero n) const {
        const Entero b = n % 100;
        if (n < 100)
            return decenas(n);
        if (n == 100)
            return QStringLiteral("cien");
        if (n < 200)
            return QStringLiteral("ciento ") + decenas(b);
        const QString genero = m_masculino ? QStringLiteral("os ") : QStringLiteral("as ");
        // 500, 700 and 900 have irregular stems; the other hundreds are built from their unit.
        switch (n / 100) {
        case 5:
            return QStringLiteral("quinient") + genero + decenas(b);
        case 7:
            return QStringLiteral("setecient") + genero + decenas(b);
        case 9:
            return QStringLiteral("novecient") + genero + decenas(b);
        default:
            return unidades(n / 100) + QStringLiteral("cient") + genero + decenas(b);
        }
    }

    QString miles(Entero n) const {
        if (n < kMil)
            return centenas(n);
        // 1000 is "mil", without "un" before it.
        if (n < 2 * kMil)
            return QStringLiteral("mil ") + centenas(n % kMil);
        return centenas(n / kMil) + QStringLiteral(" mil ") + centenas(n % kMil);
    }

    // Needs x below 10^12, so that the number of millions stays within the range of miles;
    // billones passes such a rest.
    QString millones(Entero x) const {
        return grupo(x, kMillon, QStringLiteral("un millón "), QStringLiteral(" millones "),
                     [this](Entero r) { return miles(r); });
    }

    QString billones(Entero x) const {
        return grupo(x, kBillon, QStringLiteral("un billón "), QStringLiteral(" billones "),
                     [this](Entero r) { return millones(r); });
    }

    QString trillones(Entero x) const {
        const Entero a = x / kTrillon;
        if (a > 9)
            return kDesborde;
        return grupo(x, kTrillon, QStringLiteral("un trillón "), QStringLiteral(" trillones "),
                     [this](Entero r) { return billones(r); });
    }

private:
    // The group of `x` above `unidad` in words, followed by the words of the rest.
    template <typename Resto>
    QString grupo(Entero x, Entero unidad, const QString &uno, const QString &varios, Resto resto) const {
        // For 2000345 with kMillon, a is 2 and r is 345: "dos", " millones " and then the words of
        // 345.
        const Entero a = x / unidad;
        const Entero r = x % unidad;
        if (a == 1)
            return uno + resto(r);
        // With a at 0 this text is empty and the name of the group is left out.
        const QString delante = miles(a);
        if (!delante.trimmed().isEmpty())
            return masculino(delante) + varios + resto(r);
        return resto(r);
    }

    // Before "millones", "billones" and "trillones" a group is always masculine.
    static QString masculino(QString texto) {
        // Turns "doscientas" into "doscientos" and "una" into "un".
        texto.replace(QStringLiteral("as"), QStringLiteral("os"));
        texto.replace(QStringLiteral("na"), QStringLiteral("n"));
        return texto;
    }

    bool m_masculino;
};

// Lower-cases the letters A to Z only and turns every run of blanks into one.
QString normaliza(const QString &texto) {
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + ('a' - 'A')) : c;
    }
    return out;
}

} // namespace

TLetras::TLetras() {
    const QString separador = QLocale::system().decimalPoint();
    // front() needs a text that is not empty, hence the comma as a fallback.
    Separador = separador.isEmpty() ? QLatin1Char(',') : separador.front();
}

QString TLetras::EnLetras() {
    Numero = std::fabs(Numero);
    const Palabras palabras(Masculino);

    // The whole part and the cents of the amount rounded to cents.
    QString w;
    Entero cents = 0;
    if (std::isnan(Numero)) {
        // Not an amount: no words.
    } else if (Numero < kSinCentimos) {
        // Both parts are cut from the same rounded text, so a carry reaches the whole part: 0.995
        // gives "1.00", that is 1 and no cents. The text ends in a point and two digits, hence the
        // cuts of 3 and 2.
        const QString cifra = redondeaTexto(static_cast<double>(Numero), 2);
        const Entero n = cifra.left(cifra.size() - 3).toULongLong();
        cents = cifra.right(2).toULongLong();
        w = palabras.trillones(n);
    } else if (Numero < kDesbordamiento) {
        // Beyond a thousand billion only the whole part is written; its last digits are exact here.
        Entero n = static_cast<Entero>(std::floor(Numero));
        // A fraction that would round to 1.00 at two decimals raises the whole part; a smaller one
        // is dropped.
        if (Numero - static_cast<long double>(n) >= 0.995L)
            ++n;
        w = palabras.trillones(n);
    } else {
        w = kDesborde;
    }

    const QString c = cents == 0 ? QString() : palabras.decenas(cents) + QLatin1Char(' ') + Centavos;
    QString resultado;
    const QString entero = w.trimmed();
    // Below one unit only the cents are written, without Moneda or "con": 0.50 gives "cincuenta "
    // when Centavos is empty.
    if (!entero.isEmpty()) {
        resultado = entero + QLatin1Char(' ') + Moneda;
        if (!c.isEmpty())
            resultado += QStringLiteral(" con ") + c;
    } else {
        resultado = c;
    }
    return normaliza(resultado);
}
