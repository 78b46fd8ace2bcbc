#pragma once

#include "data/helpers_cuentas.h"

#include <QString>

#include <optional>

namespace engine {
class Table;
}

// Why a bank row cannot be saved: the text for the user and the field to correct.
struct RechazoBanco {
    QString campo;
    QString texto;
};

// The academy's own bank accounts (bancosb.DB), from which the remittances collect. Each is known
// by its entity code, which the students name as the bank that collects their receipts, so an
// entity is there once. A row is saved only with what the remittance file needs: an account a
// bank can collect into, the IBAN check digits of that account (worked out when left empty), the
// bank's name, the holder, a NIF that gives a creditor identifier and suffixes of digits.
class BancosAcademia {
public:
    explicit BancosAcademia(engine::Table& bancos) : m_bancos(bancos) {}

    // The account of the current row.
    CuentaBancaria cuenta() const;
    // Checks the row being added or edited and fills in its empty IBAN check digits; the refusal,
    // if any. Reads nothing but the row.
    std::optional<RechazoBanco> compruebaFila();
    // Saves the row being added or edited: the checks, then, in one transaction, the refusal of an
    // entity another row already has and the post. An engine error is thrown; the row stays in
    // edit either way when it is not saved.
    std::optional<RechazoBanco> guarda();
    // Deletes the current row in a transaction of its own.
    void borra();

private:
    QString texto(const char* campo) const;
    bool entidadRepetida(const QString& entidad);

    engine::Table& m_bancos;
};
