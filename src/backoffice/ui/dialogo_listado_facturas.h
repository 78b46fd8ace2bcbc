#pragma once

#include "backoffice/listados_facturas_proveedor.h"
#include "printing/imprime_plantilla.h"

#include <QDialog>

#include <functional>
#include <memory>

class CodigoConNombre;
class DbDateEdit;
class QAction;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolBar;

// What the two listings of the purchase register share: the toolbar ("Salir", "Imprimir
// informe"), "Desde fecha" (empty: from the first invoice) and "Hasta fecha" (today; empty: to the
// last), the range of suppliers (expense groups) with their pickers, which opens on the first and
// the last code, and the check box that groups the listing. Printing reads the rows behind the wait
// box and previews the report, or says "No hay información".
class DialogoListadoFacturas : public QDialog {
    Q_OBJECT
public:
    QToolBar* barra = nullptr;
    QAction* salir = nullptr;
    QAction* imprimir = nullptr;
    DbDateEdit* desdefecha = nullptr;
    DbDateEdit* hastafecha = nullptr;
    QLineEdit* mcli1 = nullptr;
    QLineEdit* mcli2 = nullptr;
    QLineEdit* nombre1 = nullptr; // the names beside the range edits
    QLineEdit* nombre2 = nullptr;
    QPushButton* bcli1 = nullptr;
    QPushButton* bcli2 = nullptr;
    QCheckBox* agrupar = nullptr;

    ~DialogoListadoFacturas() override;

    void imprimirClick();
    engine::Query& filas() { return m_filas.filas(); }

    // How the report goes out (tests write it to a PDF instead).
    std::function<bool(printing::Informe&, const printing::ImpresionPlantilla&)> imprimeInforme = printing::imprimeInforme;

protected:
    struct Opciones {
        ListadoFacturas listado;
        QString titulo;      // "Facturas de proveedores"
        QString entidad;     // "proveedor": the range's labels "Desde proveedor", "Hasta proveedor"
        QString noExiste;    // "Proveedor inexistente"
        QString dataset;     // the data module's dataset of the codes: "pro"
        QString campoCodigo; // "CODIGO"
        QString campoNombre; // "NOMBRE"
        QString browser;     // the picker's class: "Tbrwprov"
        std::function<QVariant()> elige;
        QString textoAgrupar; // "Agrupar por proveedor"
    };
    DialogoListadoFacturas(const Opciones& opciones, QWidget* parent);

private:
    void FormShow();
    std::optional<FiltroListadoFacturas> filtro();
    void muestraInforme(const FiltroListadoFacturas& filtro);

    Opciones m_opciones;
    FilasListadoFacturas m_filas;
    CodigoConNombre* m_codigo1 = nullptr;
    CodigoConNombre* m_codigo2 = nullptr;
};
