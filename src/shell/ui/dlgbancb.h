#pragma once

#include "framework/record_dialog.h"

#include <QMap>

class DbEdit;
class QPushButton;

// "Entidades bancarias": one of the academy's own bank accounts, from the bank page of the
// company parameters. The caller puts the bancosb row in insert or edit state. A new row opens on
// the entity; a stored one keeps its entity (the students name their collecting bank by it) and
// opens on the name. OK saves only a row the remittance can use; when it cannot, the user is told
// why and the focus goes to the field to correct.
class Tdlgbancb : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgbancb(QWidget* parent = nullptr);

    // The edits by field name (Entidad, Nombre, Oficina, Dc, Ccclib, Iban, Titular, Nif,
    // Sufijopres, Sufijoord).
    DbEdit* edit(const QString& campo) const { return m_edits.value(campo); }
    QPushButton* chkiban = nullptr;

    // The IBAN check digits of the account typed, into Iban; only a message when the account is
    // not one a bank can collect into.
    void chkibanClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    DbEdit* nuevoEdit(const QString& campo, bool mayusculas = false);

    QMap<QString, DbEdit*> m_edits;
    bool m_nueva = false;
    QString m_campoRechazado;
};
