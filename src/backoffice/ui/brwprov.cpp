/*
 * Sets up the list of suppliers over dspro, with Twndbrowers doing the browsing. What it adds is
 * its own search for the code order, where keys are numbers and typed text has to be turned into
 * one.
 */
#include "backoffice/ui/brwprov.h"

#include "backoffice/ui/dlgpro.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"

#include <QComboBox>

namespace {
const QString kCodigo = QStringLiteral("CODIGO");
}

Tbrwprov::Tbrwprov(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Proveedores"));
    configura(dm1()->dataSource(QStringLiteral("dspro")),
              {{kCodigo, QStringLiteral("Código"), 60, true, QStringLiteral("#,0")},
               {QStringLiteral("NOMBRE"), QStringLiteral("Nombre"), 220, true, {}},
               {QStringLiteral("TELEFONO"), QStringLiteral("Tel #1"), 90, true, {}},
               {QStringLiteral("TELEFONO1"), QStringLiteral("Tel #2"), 90, true, {}},
               {QStringLiteral("FAX"), QStringLiteral("Fax"), 90, true, {}},
               {QStringLiteral("EMAIL"), QStringLiteral("E mail"), 160, true, {}}},
              {{QStringLiteral("Código "), QString(), true, kCodigo},
               {QStringLiteral("Nombre"), QStringLiteral("INOMBRE"), false, QStringLiteral("NOMBRE")}});
    // New codes follow siguientecodigo: never one given before, so that the invoices, delivery
    // notes and prices of a deleted supplier never pass to a new one.
    setCampoCodigo(kCodigo);
    preparaApertura();
}

void Tbrwprov::abreFicha()
{
    abrirficha<Tdlgpro>();
    DBGrid1->setFocus();
}

// The code is taken from the current row and stored as a number, as the search by code also treats
// it.
void Tbrwprov::guardaSeleccion() { sesion().proveedorseleccionado = table()->field(kCodigo).asFloat(); }

void Tbrwprov::claveChange(const QString& texto)
{
    // Position 0 is the code order, the first one given to configura; moving it there would break
    // this test.
    if (indice->currentIndex() != 0) {
        Twndbrowers::claveChange(texto);
        return;
    }
    // Characters that are not digits are skipped: "12-3" searches 123, and text without digits
    // leaves the list where it is.
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    if (!digitos.isEmpty())
        ejecuta([&] { table()->findNearest({digitos.toDouble()}); });
}
