#pragma once

#include "receipts/ui/dialogo_listado_recibos.h"

// "Recibos - Alumnos - Actividades": the receipts of a range of issue dates, grouped by their
// first monthly activity.
class Tdlgrecialuacti : public DialogoListadoRecibos {
    Q_OBJECT
public:
    explicit Tdlgrecialuacti(QWidget* parent = nullptr);

protected:
    std::optional<ConsultaListado> consulta() override;
};
