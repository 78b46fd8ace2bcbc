#pragma once

#include "framework/record_dialog.h"

class QLineEdit;

// "Configuración adicional": the remittance originator and file names and the delete password of
// this desktop. Both buttons save ("Cerrar" is only another way out); the password edit starts
// empty and, left empty, keeps the stored password.
class Tdlgmcfg : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgmcfg(QWidget *parent = nullptr);

    QLineEdit *vnombre = nullptr;
    QLineEdit *vfichero = nullptr;
    QLineEdit *vpassword = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool FormCloseQuery(bool aceptado) override;

private:
    void FormShow();
    void FormClose();
};
