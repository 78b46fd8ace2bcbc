/*
 * Turns what is typed as the account of a cash row into a stored account and its name, by looking
 * it up in the ledger accounts or among the students. A student's text is tried as a code and then
 * as a sub-account; the code found is what the sub-account is built from. Text that matches
 * nothing gives an empty result, not an error.
 */
#include "backoffice/cuenta_caja.h"

#include "data/helpers_cuentas.h"
#include "data/helpers_texto.h"
#include "engine/table.h"

namespace {

const QString kPrefijoAlumno = QStringLiteral("43");
constexpr int kAnchoCodigoAlumno = 6;

// The student's code as stored, or nothing when no student has it.
std::optional<QString> codigoAlumno(engine::Table& alumnos, const QString& codigo)
{
    if (codigo.isEmpty())
        return std::nullopt;
    // The code is returned as the table holds it, so later lookups and the sub-account use the
    // stored form and not the typed one.
    const QVariant hallado = alumnos.lookup({QStringLiteral("Codigo")}, {codigo}, QStringLiteral("Codigo"));
    if (hallado.isNull())
        return std::nullopt;
    return hallado.toString();
}

// The student written in a sub-account "43" + digits. Its digits carry the code padded with
// zeros, so the code may be stored with leading zeros ("00123") or without them ("123").
std::optional<QString> alumnoDeSubcuenta(engine::Table& alumnos, const QString& texto)
{
    if (!texto.startsWith(kPrefijoAlumno) || texto.size() <= kPrefijoAlumno.size())
        return std::nullopt;
    const QString digitos = texto.mid(kPrefijoAlumno.size());
    if (!esnumerico(digitos))
        return std::nullopt;
    QString sinCeros = digitos;
    // One digit is always kept, so that all zeros end as "0" and not as an empty code.
    while (sinCeros.size() > 1 && sinCeros.startsWith(QLatin1Char('0')))
        sinCeros.remove(0, 1);
    // For "430000123" the codes "123", "0123", "00123" and "000123" are tried in turn, and the
    // shortest one stored wins. More than six digits after the leading zeros match no student.
    for (int ancho = static_cast<int>(sinCeros.size()); ancho <= kAnchoCodigoAlumno; ++ancho)
        if (const std::optional<QString> codigo = codigoAlumno(alumnos, rellenaceros(sinCeros, ancho)))
            return codigo;
    return std::nullopt;
}

} // namespace

int longitudCuentaCaja(engine::Database& curso)
{
    engine::Table params(curso, QStringLiteral("PARAMS.DB"));
    params.open();
    if (params.isEmpty())
        return 0;
    return static_cast<int>(params.field(QStringLiteral("CAJA")).asString().trimmed().size());
}

std::optional<CuentaCaja> cuentaContableCaja(engine::Table& cuentas, const QString& texto)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return std::nullopt;
    const QVariant hallada = cuentas.lookup({QStringLiteral("CODIGO")}, {codigo}, QStringLiteral("CODIGO"));
    if (hallada.isNull())
        return std::nullopt;
    return CuentaCaja{hallada.toString(),
                      cuentas.lookup({QStringLiteral("CODIGO")}, {codigo}, QStringLiteral("NOMBRE")).toString()};
}

std::optional<CuentaCaja> cuentaAlumnoCaja(engine::Table& alumnos, const QString& texto, int longitudCaja)
{
    const QString limpio = texto.trimmed();
    // A short text can be read both ways: "430012" is first student 430012 and, if there is none,
    // the sub-account with digits "0012". Longer texts can only be sub-accounts.
    std::optional<QString> codigo = limpio.size() <= kAnchoCodigoAlumno ? codigoAlumno(alumnos, limpio) : std::nullopt;
    if (!codigo)
        codigo = alumnoDeSubcuenta(alumnos, limpio);
    if (!codigo)
        return std::nullopt;
    // The sub-account is built again from the code, so one typed with another length is stored
    // with the length asked for.
    return CuentaCaja{subcuentaalumno(*codigo, longitudCaja),
                      alumnos.lookup({QStringLiteral("Codigo")}, {*codigo}, QStringLiteral("Nombre")).toString()};
}
