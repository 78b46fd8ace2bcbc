#pragma once

#include "framework/ventana_rejilla.h"

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace engine {
class Table;
}

// "Albaranes de Compra": the purchase delivery notes with the lines of the current one below. The
// notes show by date (from the nearest to today), by number (where a supplier may be picked to see
// only its notes) or by supplier name; the search box finds the nearest note of the order. Adding,
// editing and deleting check the rights "M", "F" and "B" of the window's option; a note with an
// invoice is not deleted, and deleting one gives back what its lines moved on the articles.
class Tbrwcom : public VentanaRejilla {
    Q_OBJECT
public:
    enum Orden { PorNumero, PorNombre, PorFecha };

    static QString tituloOpcion() { return QStringLiteral("Albaranes de compra"); }

    explicit Tbrwcom(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwcom() override;

    QLineEdit* codpro = nullptr;
    QToolButton* bpro = nullptr;
    QToolButton* btodas = nullptr;
    QLineEdit* nompro = nullptr;
    QAction* nuevo = nullptr;
    QAction* borrar = nullptr;
    QAction* editar = nullptr;
    QAction* bsalir = nullptr;
    QLineEdit* clave = nullptr;
    QComboBox* indice = nullptr;
    DataGrid* gridlineas = nullptr;

    void indiceChange(int orden);
    void claveChange(const QString& texto);
    // The supplier typed in codpro: false, after "Proveedor no existe", when there is none.
    bool codproExit();
    void bproClick();
    void btodasClick();
    void nuevoClick();
    void editarClick();
    void borrarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void alCerrar() override; // FormClose

private:
    static engine::Table& com();
    // Every supplier's notes, the filter disabled or enabled.
    void todosLosProveedores(bool habilitado);
    void filtraProveedor(double codigo, const QString& nombre);
    void refrescaTodo();
};
