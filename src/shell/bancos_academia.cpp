/*
 * Checks and stores the academy's bank rows, reporting the first problem found together with the
 * field to correct. A save first validates the row on its own, then looks for another row with the
 * same entity and posts inside one transaction. The table is borrowed, and the methods work on
 * whatever row it currently stands on.
 */
#include "shell/bancos_academia.h"

#include "data/helpers_cuentas.h"
#include "data/identificador_acreedor.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/table.h"

namespace {

const QString kEntidad = QStringLiteral("Entidad");

} // namespace

QString BancosAcademia::texto(const char* campo) const
{
    // Trimming makes a field of blanks count as empty in every check that reads through here.
    return m_bancos.field(QString::fromLatin1(campo)).asString().trimmed();
}

CuentaBancaria BancosAcademia::cuenta() const
{
    return {texto("Entidad"), texto("Oficina"), texto("Dc"), texto("Ccclib")};
}

std::optional<RechazoBanco> BancosAcademia::compruebaFila()
{
    const CuentaBancaria cuenta = this->cuenta();
    if (const QString aviso = avisoCuentaIncorrecta(cuenta); !aviso.isEmpty()) {
        // True for an empty entity (0 zeros of 0 characters) and for "0000". With "0049" only 2 of
        // 4 characters are zeros, so the user is sent to Oficina instead.
        const bool sinEntidad = cuenta.entidad.count(u'0') == cuenta.entidad.size();
        return RechazoBanco{sinEntidad ? kEntidad : QStringLiteral("Oficina"), aviso};
    }

    const QString iban = digitosIban(cuenta.entidad, cuenta.oficina, cuenta.dc, cuenta.cuenta);
    // The digits are written before the remaining checks, so they stay in the row even when a
    // later check refuses it.
    if (texto("Iban").isEmpty())
        m_bancos.field(QStringLiteral("Iban")).setValue(iban);
    else if (texto("Iban") != iban)
        return RechazoBanco{QStringLiteral("Iban"),
                            QStringLiteral("Los dígitos del IBAN no corresponden a la cuenta: deben ser %1").arg(iban)};

    if (texto("Nombre").isEmpty())
        return RechazoBanco{QStringLiteral("Nombre"), QStringLiteral("Falta el nombre de la entidad")};
    if (texto("Titular").isEmpty())
        return RechazoBanco{QStringLiteral("Titular"), QStringLiteral("Falta el titular de la cuenta")};
    const QString nif = texto("Nif");
    // Tried first without a suffix, so that an error here can only come from the NIF and is shown
    // on that field. The loop below can then blame the suffix.
    if (const IdentificadorAcreedor acreedor = identificadorAcreedor(nif, {}); !acreedor.valido())
        return RechazoBanco{QStringLiteral("Nif"), acreedor.error};
    for (const char* sufijo : {"Sufijopres", "Sufijoord"}) {
        if (const IdentificadorAcreedor acreedor = identificadorAcreedor(nif, texto(sufijo)); !acreedor.valido())
            return RechazoBanco{QString::fromLatin1(sufijo), acreedor.error};
    }
    return std::nullopt;
}

bool BancosAcademia::entidadRepetida(const QString& entidad)
{
    const engine::Field& autonum = m_bancos.field(QStringLiteral("Autonum"));
    engine::Query otras(m_bancos.database());
    otras.setSql(QStringLiteral(
        "SELECT COUNT(*) AS Otras FROM bancosb WHERE TRIM(Entidad) = :entidad AND Autonum <> :autonum"));
    // The value arrives trimmed from guarda, to match the TRIM in the query.
    otras.setParam(QStringLiteral("entidad"), entidad);
    // A row not yet posted has no identity: every stored row is another.
    otras.setParam(QStringLiteral("autonum"), autonum.isNull() ? -1.0 : autonum.asFloat());
    otras.open();
    const bool repetida = otras.field(QStringLiteral("Otras")).asInteger() > 0;
    otras.close();
    return repetida;
}

std::optional<RechazoBanco> BancosAcademia::guarda()
{
    if (std::optional<RechazoBanco> rechazo = compruebaFila())
        return rechazo;
    const QString entidad = m_bancos.field(kEntidad).asString().trimmed();
    // The count and the post share the transaction. Returning on a repeated entity skips the
    // commit and leaves the row unposted.
    engine::TransactionGuard transaccion(m_bancos.database());
    if (entidadRepetida(entidad))
        return RechazoBanco{kEntidad, QStringLiteral("La entidad %1 ya existe en los datos bancarios").arg(entidad)};
    m_bancos.post();
    transaccion.commit();
    return std::nullopt;
}

void BancosAcademia::borra()
{
    engine::TransactionGuard transaccion(m_bancos.database());
    m_bancos.deleteRecord();
    transaccion.commit();
}
