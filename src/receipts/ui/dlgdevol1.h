#pragma once

#include "engine/data_source.h"
#include "engine/table.h"
#include "printing/imprime_plantilla.h"
#include "receipts/devolucion_recibos.h"

#include <QDialog>

#include <functional>

class DataGrid;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TableModel;

// "Devolución de remesas": the returns of a bank's returns file, read into the work table
// tmpdevol; the office selects those to process, and each one processed puts the returned amount
// back as a pending charge of series "F" in place of the remitted collection, and prints, when
// asked, the return letter ("CARTADEVOL.QR2") and the returned receipt (the company's receipt
// template) for the student. "Listado" prints every return of the file.
class Tdlgdevol1 : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgdevol1(QWidget* parent = nullptr);
    ~Tdlgdevol1() override;

    QLineEdit* mfic = nullptr;
    QPushButton* bcaja = nullptr;
    QDateEdit* mfecha = nullptr;  // the return date
    QDateEdit* mfechac = nullptr; // the date the letter gives as that of the notice
    QCheckBox* mcarta = nullptr;
    QCheckBox* mrecibo = nullptr;
    QCheckBox* mpre = nullptr;
    QGroupBox* norma = nullptr;
    QRadioButton* norma19 = nullptr;
    QRadioButton* norma58 = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QPushButton* nuevo = nullptr;
    QPushButton* borrar = nullptr;
    QPushButton* todos = nullptr;
    QPushButton* ninguno = nullptr;
    QPushButton* Button1 = nullptr; // "Cerrar"
    QPushButton* Button2 = nullptr; // "Procesar fichero"
    QPushButton* Button3 = nullptr; // "Listado"

    void bcajaClick();
    void nuevoClick();   // "Seleccionar"
    void borrarClick();  // "No seleccionar"
    void todosClick();   // "Seleccionar todos"
    void ningunoClick(); // "Anular selección"
    void Button2Click();
    void Button3Click();

    // The returns read (tmpdevol) and those selected, by Clave in the order selected.
    engine::Table& devoluciones() { return m_dev; }
    const QList<double>& seleccion() const { return m_seleccion; }

    // The returns file chosen; empty: none.
    std::function<QString(QWidget* parent)> abrir;
    // Where the letter and the receipt go (templates of "REPORT"), and the list (a report the
    // program carries).
    std::function<bool(const printing::ImpresionPlantilla&)> imprimePlantilla = printing::imprimePlantilla;
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme =
        printing::imprimeInforme;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* panelFichero();
    QWidget* panelDevoluciones();
    double claveActual();
    void muestraSeleccion();
    void imprimeCarta(const Devolucion& devolucion, const DevolucionRecibos::Resultado& cobro);
    void imprimeRecibo(const DevolucionRecibos::Resultado& cobro);
    printing::SalidaInforme salida() const;

    engine::Table m_dev;
    engine::DataSource m_fuente;
    TableModel* m_modelo = nullptr;
    QList<double> m_seleccion;
};
