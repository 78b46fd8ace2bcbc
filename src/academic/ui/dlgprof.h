#pragma once

#include "framework/record_dialog.h"

class DbEdit;
class DbImage;
class DbMemo;
class QPushButton;
class QTabWidget;

// A teacher: number and name above two pages, "Datos generales" (address, tax number, contact,
// price per hour, qualification, telephones) and "Observaciones" (notes and a picture).
class Tdlgprof : public TWndDatos {
    Q_OBJECT
public:
    explicit Tdlgprof(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    QTabWidget* pc1 = nullptr;
    QWidget* p1 = nullptr;
    DbEdit* vnif = nullptr;
    DbEdit* vdomicilio = nullptr;
    DbEdit* vprovincia = nullptr;
    DbEdit* vcpostal = nullptr;
    DbEdit* vpoblacion = nullptr;
    DbEdit* vemail = nullptr;
    DbEdit* vprech = nullptr;
    DbEdit* vtitul = nullptr;
    DbEdit* vtelefono = nullptr;
    DbEdit* vtelefono1 = nullptr;
    DbEdit* vfax = nullptr;
    QWidget* p3 = nullptr;
    DbMemo* observ = nullptr;
    DbImage* DBImage1 = nullptr;
    QPushButton* bborrar = nullptr;
    QPushButton* babrir = nullptr;
    QPushButton* bpegar = nullptr;

    // Asks for a picture file and stores it; a file that cannot be read says "Error al cargar
    // imagen" and changes nothing.
    void babrirClick();
    void bborrarClick();
    // The clipboard's picture in place of the stored one; nothing when the clipboard holds none.
    void bpegarClick();
    // Entering a page focuses its first field: the tax number, or the notes.
    void pc1Enter();

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void focusAfterRefusal() override;

private:
    QWidget* paginaDatos();
    QWidget* paginaObservaciones();
    DbEdit* edit(const char* nombre, const char* campo, bool mayusculas);
};
