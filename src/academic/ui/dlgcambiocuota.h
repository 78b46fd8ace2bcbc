#pragma once

#include "framework/record_dialog.h"

class QLineEdit;

// "Cambio de cuotas de AMPA / APA / SEGUROS": the same AMPA fee and insurance fee for every active
// student (CambioCuotas). "Aceptar" runs the change and closes; an amount that is not one, or a
// student another desktop is editing, is told and the dialog stays open with nothing changed.
// "Cancelar" changes nothing. The main window opens it only with the right "F" of "Alumnos".
class Tdlgcambiocuota : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgcambiocuota(QWidget* parent = nullptr);

    QLineEdit* vcuota = nullptr;  // "Nueva cuota AMPA/APA"
    QLineEdit* vcuota1 = nullptr; // "Nueva cuota Seguro"

protected:
    void showEvent(QShowEvent* event) override;
    bool FormCloseQuery(bool aceptado) override;

private:
    void FormShow();
};
