#pragma once

#include "engine/data_source.h"
#include "engine/table.h"
#include "framework/record_dialog.h"
#include "receipts/remesa_bancaria.h"
#include "receipts/seleccion_remesa.h"

#include <memory>

class DataGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TableModel;

// "Remesa soporte magnético": the pending charges of the students who pay by bank, marked one by
// one ("+", "-") or all at once ("*", "/") for the academy's bank picked above, become a SEPA
// direct-debit file in the remittances folder; with "Marcar" they also move to the collections
// under the next remittance number, and with "Impresión remesa" the remittance is previewed.
class Tremesadlga : public TWndDatos {
    Q_OBJECT
public:
    explicit Tremesadlga(QWidget* parent = nullptr);
    ~Tremesadlga() override;

    QLineEdit* codentidad = nullptr;
    QLineEdit* codoficina = nullptr;
    QLineEdit* coddc = nullptr;
    QLineEdit* codccc = nullptr;
    QLineEdit* nomentidad = nullptr;
    QPushButton* buscarentidad = nullptr;
    QLineEdit* vtitular = nullptr;
    QLineEdit* vsp = nullptr;
    QLineEdit* vordenante = nullptr;
    QLineEdit* vso = nullptr;
    QLineEdit* vnif = nullptr;
    QDateEdit* fechapresenta = nullptr;
    QDateEdit* fechacargo = nullptr;
    QComboBox* tipoproc = nullptr;
    QComboBox* normas = nullptr;
    QCheckBox* impresion = nullptr;
    QCheckBox* marcar = nullptr;
    QLineEdit* nremesa = nullptr;
    QLineEdit* fichero = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QLabel* mensaje = nullptr;
    QLabel* totalremesa = nullptr;
    QPlainTextEdit* detalle = nullptr;

    void buscarentidadClick();
    void nuevoClick();   // "Seleccionar", "+"
    void borrarClick();  // "No seleccionar", "-"
    void todosClick();   // "Seleccionar todos", "*"
    void ningunoClick(); // "Anular selección", "/"

    // The pending bank charges listed.
    engine::Table& cargos() { return m_pd; }
    const SeleccionRemesa& seleccion() const { return m_seleccion; }
    // The file the last run wrote.
    const QString& ficheroEscrito() const { return m_ficheroEscrito; }

protected:
    bool FormCloseQuery(bool aceptado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panelEntidad();
    QWidget* panelOpciones();
    QWidget* panelCargos();
    // The whole run; true when the dialog may close.
    bool actualizar();
    void imprimir(double numero);
    bool datosBancariosCompletos() const;
    // Marks the current charge; the reason when it cannot be marked (empty when it was).
    QString eligeActual();
    void muestraTotal();
    void muestraDetalle();

    std::unique_ptr<RemesaBancaria> m_remesa;
    engine::Table m_pd;
    engine::DataSource m_fuente;
    TableModel* m_modelo = nullptr;
    SeleccionRemesa m_seleccion;
    BancoRemesa m_banco;
    bool m_bancoElegido = false;
    QString m_ficheroEscrito;
};

// Settles the files that interrupted remittance runs of the active course left in the remittances
// folder and tells the office what was done: at every start of the program or of a course, and of
// the remittance window.
void recuperaFicherosRemesa();

// The report of a remittance ("Remesa Emitida"): its collections, their total and count; previewed,
// or written to a PDF file when one is named. True when it was shown or written.
bool imprimeRemesa(double numero, const QString& ficheroPdf = {});
