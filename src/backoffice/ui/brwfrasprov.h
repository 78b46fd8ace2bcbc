#pragma once

#include "framework/ventana_rejilla.h"

class FiltroCodigo;
class MarginMenu;
class QLineEdit;

namespace engine {
class Table;
}

// "Compras y gastos": the register of purchase and expense invoices, every supplier's or one
// supplier's (typed in "Proveedor", or picked with F2 or the search button; 0 shows them all).
// A new entry belongs to the supplier of the filter. The search box finds an invoice number of
// the supplier shown. New, Edit and Delete check the rights "M", "F" and "B" of the window's
// option.
class Tbrwfrasprov : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Facturas compras - gastos"); }

    explicit Tbrwfrasprov(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwfrasprov() override;

    // "Proveedor": codprov, nomprov and the buttons bproveedor, btodos and bsalir.
    FiltroCodigo* filtro = nullptr;
    QAction* nuevo = nullptr;
    QAction* borrar = nullptr;
    QAction* editar = nullptr;
    QLineEdit* talbaran = nullptr;
    MarginMenu* RxPopupMenu1 = nullptr;

    void talbaranChange(const QString& texto);
    void nuevoClick();
    void editarClick();
    void borrarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void alCerrar() override;                   // FormClose
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FiltroCodigo* panelFiltro();
    static engine::Table& fpro();

    bool m_mostrada = false;
};
