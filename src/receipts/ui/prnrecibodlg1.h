#pragma once

#include "printing/imprime_plantilla.h"
#include "receipts/seleccion_impresion_recibos.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Impresión de recibos": every receipt of one issue date, of cash payers, bank payers or both,
// monthly or daily, printed (or previewed) through a template the user chooses, by default
// "recibo_actividades_diarias.qr2" of the template folder. Each receipt prints with its student's
// data, and the template's label "formapago" says how that receipt is paid.
class Tprnrecibodlg1 : public QDialog {
    Q_OBJECT
public:
    explicit Tprnrecibodlg1(QWidget* parent = nullptr);

    QDateEdit* mfecha = nullptr;
    QGroupBox* mtipo = nullptr;
    QRadioButton* tipoCaja = nullptr;
    QRadioButton* tipoBanco = nullptr;
    QRadioButton* tipoTodos = nullptr;
    QGroupBox* vsistema = nullptr;
    QRadioButton* sistemaMensual = nullptr;
    QRadioButton* sistemaDiario = nullptr;
    QCheckBox* vistaprevia = nullptr;
    QPushButton* imprimir = nullptr;
    QPushButton* cancelar = nullptr;

    // The template file chosen from the folder proposed, with the name proposed; empty: none.
    std::function<QString(QWidget* parent, const QString& carpeta, const QString& propuesto)> abrir;
    // Where the receipts go, through the template loaded from the file chosen;
    // printing::imprimeInforme unless told otherwise.
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme =
        printing::imprimeInforme;

    // The receipts the choices stand for.
    SeleccionImpresionRecibos seleccion() const;
    void imprimirClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow

private:
    bool m_mostrado = false;
};
