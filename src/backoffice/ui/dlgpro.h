#pragma once

#include "framework/ficha_maestra.h"

class CodeLookup;
class DbEdit;
class DbMemo;
class QTabWidget;
class QToolButton;

// "Proveedores": a supplier's code, name and company name above three pages: "Datos generales"
// (address, tax number, e-mail, usual payment method, telephones), "Datos bancarios" (ledger
// account and bank account) and "Observaciones". The payment method must exist once its edit
// was entered ("Forma de pago no válida", also for an empty one); F2 or the button picks one.
class Tdlgpro : public FichaMaestra {
    Q_OBJECT
public:
    explicit Tdlgpro(QWidget* parent = nullptr);

    DbEdit* vcodigo = nullptr;
    DbEdit* vnombre = nullptr;
    DbEdit* vrazon = nullptr;
    QTabWidget* pc1 = nullptr;
    QWidget* p1 = nullptr;
    QWidget* p2 = nullptr;
    QWidget* p3 = nullptr;
    DbEdit* vnif = nullptr;
    DbEdit* vdomicilio = nullptr;
    DbEdit* vpoblacion = nullptr;
    DbEdit* vcpostal = nullptr;
    DbEdit* vprovincia = nullptr;
    DbEdit* vemail = nullptr;
    DbEdit* vfpago = nullptr;
    QToolButton* bfpag = nullptr;
    DbEdit* vnomfpago = nullptr;
    DbEdit* vtel1 = nullptr;
    DbEdit* vtel2 = nullptr;
    DbEdit* vfax = nullptr;
    DbEdit* vcuentacon = nullptr;
    DbEdit* ventidad = nullptr;
    DbEdit* voficina = nullptr;
    DbEdit* vdc = nullptr;
    DbEdit* vcuenta = nullptr;
    DbEdit* vnombanco = nullptr;
    DbEdit* vdombanco = nullptr;
    DbEdit* vpobbanco = nullptr;
    DbEdit* vprobanco = nullptr;
    DbMemo* observ = nullptr;

    // Entering a page focuses its first field.
    void pc1Enter();

private:
    QWidget* paginaDatos();
    QWidget* paginaBanco();
    QWidget* paginaObservaciones();
    DbEdit* edit(QWidget* pagina, const char* nombre, const char* campo, bool mayusculas = true);

    CodeLookup* m_fpago = nullptr;
};
