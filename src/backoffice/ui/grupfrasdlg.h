#pragma once

#include "backoffice/ui/dialogo_listado_facturas.h"

// "Gastos por grupos": the invoices of a range of dates and expense groups (report Tfragrurep).
class Tgrupfrasdlg : public DialogoListadoFacturas {
    Q_OBJECT
public:
    explicit Tgrupfrasdlg(QWidget* parent = nullptr);
};
