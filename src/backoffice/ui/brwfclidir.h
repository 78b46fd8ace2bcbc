#pragma once

#include "framework/ventana_rejilla.h"

class DataGrid;
class QComboBox;
class QLineEdit;

namespace engine {
class Table;
}

// "Facturas": the direct invoices of a series ("A", "B", "C" or "Todas"), newest near the bottom,
// with the lines of the current one below. Deleting one gives its lines' quantities back to stock
// in one transaction; "Cambiar estado contable" turns Conta "S" into "N" and anything else into
// "S"; "Enviar email" writes the invoice to exportar/<number>.pdf and opens the e-mail dialog.
class Tbrwfclidir : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Fras alumnos"); }

    explicit Tbrwfclidir(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwfclidir() override;

    QComboBox* series = nullptr;
    QLineEdit* tfactura = nullptr;
    QAction* borrar = nullptr;
    QAction* bestado = nullptr;
    QAction* ToolbarButton971 = nullptr;
    DataGrid* DBGrid2 = nullptr;

    void seriesClick();
    void tfacturaChange(const QString& texto);
    void borrarClick();
    void bestadoClick();
    void ToolbarButton971Click();

protected:
    void showEvent(QShowEvent* event) override;
    void alCerrar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static engine::Table& dcli();
    bool m_mostrada = false;
};
