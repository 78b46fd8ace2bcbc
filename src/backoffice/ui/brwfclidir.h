#pragma once

#include "backoffice/ui/impresion_documentos_venta.h"
#include "framework/ventana_rejilla.h"

class DataGrid;
class FiltroAlumnoDocumentos;
struct ClaveDocumento;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace engine {
class Table;
}

// "Facturas": the direct invoices of a series ("A", "B", "C" or "Todas"), newest near the bottom,
// or those of one customer, with the lines of the current one below. A new invoice takes its
// series' next number. Deleting one gives its lines' quantities back to stock in one transaction;
// "Cambiar estado contable" turns Conta "S" into "N" and anything else into "S"; printing prints
// each invoice marked in the grid (or the current one) through the template chosen in "Selección
// plantillas"; "Enviar email" writes the invoice to exportar/<number>.pdf and opens the e-mail
// dialog.
class Tbrwfclidir : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Fras alumnos"); }

    explicit Tbrwfclidir(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwfclidir() override;

    QLineEdit* codcliente = nullptr;
    QToolButton* bcliente = nullptr;
    QToolButton* btodas = nullptr;
    QLineEdit* nomcliente = nullptr;
    QComboBox* series = nullptr;
    QLineEdit* tfactura = nullptr;
    QAction* borrar = nullptr;
    QAction* imprimiralb = nullptr;
    QAction* editar = nullptr;
    QAction* nuevo = nullptr;
    QAction* bsalir = nullptr;
    QAction* bestado = nullptr;
    QAction* ToolbarButton971 = nullptr;
    DataGrid* DBGrid2 = nullptr;

    // Where the invoices printed go; printing::imprimePlantilla unless told otherwise.
    ImprimeDocumento imprimeInforme = printing::imprimePlantilla;

    void seriesClick();
    void tfacturaChange(const QString& texto);
    // The customer typed in codcliente: false, after "Cliente no existe", when there is none.
    bool codclienteExit();
    void bclienteClick();
    void btodasClick();
    void nuevoClick();
    void editarClick();
    void borrarClick();
    void imprimiralbClick();
    void bestadoClick();
    void ToolbarButton971Click();

protected:
    void showEvent(QShowEvent* event) override;
    void alCerrar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static engine::Table& dcli();
    void filtraCliente(const QString& codigo);
    // The invoices as the window shows them (its series or its customer), standing on the invoice.
    void vuelveAFactura(const ClaveDocumento& factura);
    FiltroAlumnoDocumentos* m_filtro = nullptr;
    // The series and numbers of the invoices marked in the grid, in its order; the current one
    // when none is marked.
    QList<std::pair<QString, double>> facturasMarcadas() const;
    bool m_mostrada = false;
    QString m_cliente; // the customer whose invoices are shown; empty: those of the series
};
