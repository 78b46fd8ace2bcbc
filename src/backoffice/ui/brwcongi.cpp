/*
 * Sets up the list of expense groups over dscongi and leaves the browsing to Twndbrowers: the
 * constructor hands over columns and orders, and the two overrides open the form and store the
 * chosen code.
 */
#include "backoffice/ui/brwcongi.h"

#include "backoffice/ui/dlgcongi.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

namespace {
const QString kCodigo = QStringLiteral("Codigo");
}

Tbrwcongi::Tbrwcongi(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Conceptos Grupos de gastos "));
    configura(dm1()->dataSource(QStringLiteral("dscongi")),
              {{kCodigo, QStringLiteral("Código"), 60, true, QStringLiteral("#,0")},
               {QStringLiteral("Des"), QStringLiteral("Descripción"), 280, true, {}}},
              {{QStringLiteral("Código"), QString(), true, kCodigo},
               {QStringLiteral("Descripción"), QStringLiteral("nom"), false, QStringLiteral("Des")}});
    // New codes follow siguientecodigo: the invoices of a deleted group never pass to a new one.
    setCampoCodigo(kCodigo);
    preparaApertura();
    // Outside pick mode the list starts on its first row; in pick mode this constructor moves no
    // row after preparaApertura.
    if (!modoSeleccion())
        ejecuta([this] { table()->first(); });
}

void Tbrwcongi::abreFicha()
{
    abrirficha<Tdlgcongi>();
    DBGrid1->setFocus();
}

// Reads the current row, so the table must already stand on the chosen group.
void Tbrwcongi::guardaSeleccion() { sesion().conceptoseleccionado = table()->field(kCodigo).asFloat(); }
