#pragma once

#include "framework/ventana_rejilla.h"

#include <QDate>

class DbDateEdit;
class QAction;

// "Presencia alumnos": the students recorded for the day of the date picker on top (today when
// it opens). New rows take that day; each row is edited in Tdlgpresen.
class Tbrwpresen : public VentanaRejilla {
    Q_OBJECT
public:
    explicit Tbrwpresen(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwpresen() override;

    DbDateEdit* mfecha = nullptr;
    QAction* nuevo = nullptr;
    QAction* borrar = nullptr;
    QAction* editar = nullptr;
    QAction* bsalir = nullptr;

    // The day whose rows show.
    QDate dia() const { return m_dia; }
    void mfechaChange();
    void mfechaAcabada();
    void nuevoClick();
    void editarClick();
    void borrarClick();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void alCerrar() override;

private:
    void muestraDia(const QDate& dia);
    QDate m_dia;
};
