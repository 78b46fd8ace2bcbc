#pragma once

#include "shell/ui/dialogo_acceso.h"

// The login, shown when the program starts. It does not end the program itself: it tells its
// caller, who ends it unless the outcome is Aceptado. A wrong password, Cancelar, Esc and the
// close button all end the program; an unknown user keeps the dialog open.
class Tdlgacceso : public DialogoAcceso {
    Q_OBJECT
public:
    enum class Resultado { Aceptado, FinPrograma };

    explicit Tdlgacceso(QWidget* parent = nullptr);

    Resultado resultado() const { return m_resultado; }
    void done(int result) override;
    void cancelarClick();

protected:
    // Closing with OK: false keeps the dialog open.
    bool FormCloseQuery();

private:
    Resultado m_resultado = Resultado::FinPrograma;
};

// Shows the login modally; on Aceptado the logged-in user's Codigo is in sesion().usuarioactual.
Tdlgacceso::Resultado abrirControlAcceso(QWidget* parent = nullptr);
