#pragma once

#include "framework/record_dialog.h"

class CodeLookup;
class DataGrid;
class DbCheckBox;
class DbDateEdit;
class DbEdit;
class DbNavigator;
class QToolButton;
class QWidget;

struct ClaveAlbaranCompra;

// The grid of the current purchase note's lines, in the note browser and in the note dialog.
DataGrid* rejillaLineasCompra(QWidget* parent);

// "Albaranes de Compra": one purchase delivery note, its supplier, number, date and whether its
// lines move stock ("Actualizar stock", fixed once a line exists), with its lines, added, edited
// and deleted one by one (each in a transaction of its own), and the totals by VAT rate. A closed
// note (Marca "F") opens read-only.
class Tdlgcom : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgcom(QWidget* parent = nullptr);
    ~Tdlgcom() override;

    DbEdit* mpro = nullptr;
    QToolButton* bpro = nullptr;
    DbEdit* mnompro = nullptr;
    DbEdit* malbaran = nullptr;
    DbDateEdit* mfecha = nullptr;
    DbCheckBox* mstock = nullptr;
    DbCheckBox* mpedidos = nullptr;
    DataGrid* gridlineas = nullptr;
    QToolButton* mas = nullptr;
    QToolButton* menos = nullptr;
    QToolButton* editar = nullptr;
    DbNavigator* navegador = nullptr;

    void masClick();
    void menosClick();
    void editarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool FormCloseQuery(bool aceptado) override;
    void focusAfterRefusal() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panelTotales();
    bool nuevaNota() const;
    bool cerrada() const;
    bool tieneLineas() const;
    // Before the lines are touched: a note number, the header posted and back in edit. False,
    // after telling the user, when the note cannot take lines now.
    bool preparaLineas();
    // After a line's transaction: the articles, the lines and the header read again, the header
    // back in edit.
    void releeTrasLinea();
    ClaveAlbaranCompra clave() const;

    CodeLookup* m_proveedor = nullptr;
};
