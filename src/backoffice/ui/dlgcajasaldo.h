#pragma once

#include "framework/record_dialog.h"

class DataGrid;

// "Editar saldos caja": the stored closings (saldos.DB) in a grid whose "Fecha" and "Saldo" are
// typed into; rows are added with Insert (or Down on the last row) and deleted with Ctrl+Del.
// "Aceptar" posts the row being edited, "Cancelar" drops it. The main window opens it after the
// delete password.
class Tdlgcajasaldo : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgcajasaldo(QWidget* parent = nullptr);

    DataGrid* DBGrid1 = nullptr;
};
