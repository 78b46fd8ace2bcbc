#pragma once

#include "shell/ui/dialogo_acceso.h"

// The gate to user management: ADMIN's name and password open the user list. Three wrong
// passwords close it.
class Tdlgacceso1 : public DialogoAcceso {
    Q_OBJECT
public:
    explicit Tdlgacceso1(QWidget* parent = nullptr);

    void entrarClick();
    void cancelarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    int m_intentos = 1;
};

// The main window's "Usuarios": asks for the user name and opens the gate only for "ADMIN".
void abrirGestionUsuarios(QWidget* parent = nullptr);
