#pragma once

#include "framework/ventana_rejilla.h"

#include <QDate>

class QAction;
class QDateEdit;

namespace engine {
class Table;
}

// "Movimientos de caja": the cash-book movements of the day picked in "Fecha". The office adds,
// edits and deletes movements (rights "M", "F", "B" of the window's option) and flags them as
// posted to the accounting package or not ("Cambiar estado contable", right "F"). Money in shows
// on a green-grey background, money out on a light blue one.
class Tbrwcaixa : public VentanaRejilla {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Movimientos caja"); }

    explicit Tbrwcaixa(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwcaixa() override;

    QDateEdit* mfecha = nullptr;
    QAction* nuevo = nullptr;
    QAction* borrar = nullptr;
    QAction* editar = nullptr;
    QAction* bestado = nullptr;
    QAction* bsalir = nullptr;

    void mfechaChange(const QDate& dia);
    void nuevoClick();
    void editarClick();
    void borrarClick();
    void bestadoClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void alCerrar() override;                   // FormClose

private:
    static engine::Table& caixa();
    void abreFicha();
};
