#pragma once

#include "receipts/ui/dialogo_listado_recibos.h"

class CodigoConNombre;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Recibos - Alumnos": the receipts of a range of dates (of issue or of maturity), of every payer
// or of bank payers only, collected by a range of teachers.
class Tdlgrecicli : public DialogoListadoRecibos {
    Q_OBJECT
public:
    explicit Tdlgrecicli(QWidget* parent = nullptr);

    QRadioButton* fechaEmision = nullptr;     // "Fecha emisión" of the group fechas
    QRadioButton* fechaVencimiento = nullptr; // "Fecha vencimiento"
    // One of the two is always ticked: ticking one unticks the other.
    QCheckBox* todos = nullptr;
    QCheckBox* domiciliados = nullptr;
    QLineEdit* profe1 = nullptr;
    QLineEdit* profe2 = nullptr;
    QLineEdit* nprofe1 = nullptr;
    QLineEdit* nprofe2 = nullptr;
    QPushButton* bprof1 = nullptr;
    QPushButton* bprof2 = nullptr;

protected:
    std::optional<ConsultaListado> consulta() override;

private:
    void FormCreate();

    QButtonGroup* m_formaPago = nullptr;
    CodigoConNombre* m_profesor1 = nullptr;
    CodigoConNombre* m_profesor2 = nullptr;
};
