#pragma once

#include "framework/record_dialog.h"

class DbEdit;
class QLineEdit;

// The record dialog of a user: the name (only for a new user) and the password. The password
// edit is not bound to the field: the field keeps the password's salted hash, written when the
// dialog closes with OK after a new password was typed (always for a new user).
class Tdlgusuarios : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgusuarios(QWidget* parent = nullptr);

    DbEdit* vnombre = nullptr;
    QLineEdit* vclave = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormActivate
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;

private:
    bool guardaClave();

    bool m_nuevo = false;
    bool m_claveTecleada = false;
};
