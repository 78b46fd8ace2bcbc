#pragma once

#include "backoffice/ui/dialogo_listado_facturas.h"

// "Facturas de proveedores": the invoices of a range of dates and suppliers (report Tfraprorep).
class Tprovfras : public DialogoListadoFacturas {
    Q_OBJECT
public:
    explicit Tprovfras(QWidget* parent = nullptr);
};
