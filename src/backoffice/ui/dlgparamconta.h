#pragma once

#include "framework/record_dialog.h"

class DbEdit;

// "Parametros contables": the accounts and codes of the accounting export, the one row of
// CUENTAS1.db (made when the course has none). OK posts the row; a post that fails keeps the
// dialog open with the focus on the first edit.
class Tdlgparamconta : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgparamconta(QWidget* parent = nullptr);

    DbEdit* vsocio = nullptr;
    DbEdit* vcaja = nullptr;
    DbEdit* vingreso = nullptr;
    DbEdit* vpro = nullptr;
    DbEdit* vdpto = nullptr;
    DbEdit* vbanco = nullptr;

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void focusAfterRefusal() override;
};

// The one row of CUENTAS1.db in edit (appended when there is none), as both accounting dialogs
// begin. An engine error goes on to the caller.
void editaCuentasContables(engine::Table& cuentas);
