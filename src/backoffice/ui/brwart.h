#pragma once

#include "framework/browse_window.h"

class QLineEdit;
class QToolButton;

// "Articulos": the articles by reference, description, bar code or family. The family order shows
// a family edit that ranges the list to one family; "Solo articulos en stock" filters the shared
// article table to the articles with stock; "Busquedas atípicas" finds articles by fragments of
// their description. Closing the window leaves the shared table unfiltered, on the row it stood
// on. A pick gives the reference in articuloseleccionado and the description in
// nombrearticuloseleccionado.
class Tbrwart : public Twndbrowers {
    Q_OBJECT
public:
    static QString tituloOpcion() { return QStringLiteral("Articulos"); }
    static constexpr int kOrdenFamilias = 3;

    explicit Tbrwart(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Tbrwart() override;

    QWidget* pfamilia = nullptr;
    QLineEdit* mcfam = nullptr;
    QLineEdit* mnfam = nullptr;
    QToolButton* bfam = nullptr;
    QAction* bfiltro = nullptr;
    QAction* bsql = nullptr;

    void seleccionaIndice(int entry) override;
    void siguienteIndice() override;
    // Leaving the family edit; false when the family typed does not exist.
    bool mcfamExit();
    void bfamClick();
    void bfiltroClick(bool down);
    void bsqlClick();

protected:
    void haceBorrar() override;
    void abreFicha() override;
    void guardaSeleccion() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Ranges the list to one family, whose name shows beside its code.
    void aplicaFamilia(const QString& codigo, const QString& nombre);
    // What the window did to the shared table, undone on the row it stands on.
    void dejaTablaSinFiltro();
};
