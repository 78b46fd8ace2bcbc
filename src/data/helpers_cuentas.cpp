/*
 * Checks Spanish bank accounts and builds their IBAN and a pupil's subaccount from text parts.
 * problemaCuenta is the full test: it strips blanks, checks the shape of the parts and then calls
 * digitosControlCorrectos; avisoCuentaIncorrecta turns its answer into a message. calculaiban
 * works on its own: it neither trims blanks nor compares the control digits.
 */
#include "data/helpers_cuentas.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"

#include <array>

namespace {

// Needs ten digits. For 2100 0418 the text is 0021000418 with a weighted sum of 95; 95 % 11 is 7
// and 11 - 7 gives 4, the first digit of DC 45.
int digitoControl(const QString &diezDigitos) {
    static constexpr std::array<int, 10> pesos{1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int suma = 0;
    for (int i = 0; i < 10; ++i)
        suma += diezDigitos.at(i).digitValue() * pesos[i];
    // This gives 1 to 11, and the two values that do not fit in one digit become 0 and 1.
    const int digito = 11 - suma % 11;
    return digito == 11 ? 0 : digito == 10 ? 1 : digito;
}

CuentaBancaria sinBlancos(const CuentaBancaria &cuenta) {
    return {cuenta.entidad.trimmed(), cuenta.oficina.trimmed(), cuenta.dc.trimmed(), cuenta.cuenta.trimmed()};
}

// Also true for the empty text (0 == 0), so problemaCuenta catches a missing part with the same
// test.
bool soloCeros(const QString &digitos) {
    return digitos.count(u'0') == digitos.size();
}

// Empty parts pass; the callers decide which ones may be missing.
bool partesValidas(const CuentaBancaria &c) {
    return esnumerico(c.entidad + c.oficina + c.dc + c.cuenta) && c.entidad.size() <= 4 && c.oficina.size() <= 4 &&
           c.dc.size() <= 2 && c.cuenta.size() <= 10;
}

} // namespace

bool CuentaBancaria::vacia() const {
    return (entidad + oficina + dc + cuenta).trimmed().isEmpty();
}

QString calculaiban(const QString &entidad, const QString &oficina, const QString &dc,
                    const QString &cuenta) {
    if (entidad.isEmpty() || cuenta.isEmpty() || !esnumerico(entidad + oficina + dc + cuenta))
        return {};
    if (entidad.size() > 4 || oficina.size() > 4 || dc.size() > 2 || cuenta.size() > 10)
        return {};
    const QString ccc =
        rellenaceros(entidad, 4) + rellenaceros(oficina, 4) + rellenaceros(dc, 2) + rellenaceros(cuenta, 10);
    // "ES00" moved behind the account, with its letters as numbers.
    const int control = 98 - modulo97(ccc + letrasanumeros(QStringLiteral("ES")) + QStringLiteral("00"));
    // The remainder is 0 to 96, so control is 2 to 98 and may need its leading zero.
    QString iban = QStringLiteral("IBAN ES") + rellenaceros(QString::number(control), 2);
    for (qsizetype start = 0; start < ccc.size(); start += 4)
        iban += u' ' + ccc.mid(start, 4);
    return iban;
}

QString digitosIban(const QString &entidad, const QString &oficina, const QString &dc, const QString &cuenta) {
    // After "IBAN ES".
    return calculaiban(entidad, oficina, dc, cuenta).mid(7, 2);
}

bool digitosControlCorrectos(const CuentaBancaria &cuenta) {
    const CuentaBancaria c = sinBlancos(cuenta);
    if (!partesValidas(c))
        return false;
    const QString esperado = QString::number(digitoControl(QStringLiteral("00") + rellenaceros(c.entidad, 4) +
                                                           rellenaceros(c.oficina, 4))) +
                             QString::number(digitoControl(rellenaceros(c.cuenta, 10)));
    return rellenaceros(c.dc, 2) == esperado;
}

QString problemaCuenta(const CuentaBancaria &cuenta) {
    const CuentaBancaria c = sinBlancos(cuenta);
    if (!partesValidas(c))
        return QStringLiteral("la cuenta solo admite cifras: entidad 4, oficina 4, DC 2 y número de cuenta 10");
    // Has to come before the control digits: zeros add up to 0, which gives the digit 0, so an
    // account of zeros with DC 00 would pass that test.
    if (soloCeros(c.entidad) || soloCeros(c.cuenta))
        return QStringLiteral("falta la entidad o el número de cuenta");
    // Without this test the padding would compare a missing DC as if it were 00.
    if (c.dc.isEmpty())
        return QStringLiteral("faltan los dígitos de control (DC)");
    if (!digitosControlCorrectos(c))
        return QStringLiteral("los dígitos de control (DC) no corresponden a la entidad, la oficina y el número de "
                              "cuenta");
    return {};
}

QString avisoCuentaIncorrecta(const CuentaBancaria &cuenta) {
    const QString problema = problemaCuenta(cuenta);
    return problema.isEmpty() ? QString() : kDatosBancariosIncorrectos + QStringLiteral(": ") + problema;
}

QString subcuentaalumno(const QString &codigo, int longitudCaja) {
    return QStringLiteral("43") + rellenaceros(codigo, longitudCaja - 2);
}
