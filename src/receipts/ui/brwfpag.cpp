/*
 * Lists the payment methods by code or name, with new rows prepared by nuevaFormaPago before the
 * dialog opens on them. Codes are numbers here, so the search text is converted before a search in
 * code order.
 */
#include "receipts/ui/brwfpag.h"

#include "data/globales.h"
#include "data/modules.h"
#include "framework/openers.h"
#include "receipts/formas_pago.h"
#include "receipts/ui/dlgfpago.h"

#include <QComboBox>

Tbrwfpag::Tbrwfpag(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Formas de pago"));
    configura(dm1()->dataSource(QStringLiteral("dsfpago")),
              {{QStringLiteral("Codigo"), QStringLiteral("Código"), 60, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, true, {}}},
              {{QStringLiteral("Código "), QString(), true, QStringLiteral("Codigo")},
               {QStringLiteral("Nombre"), QStringLiteral("nom"), false, QStringLiteral("Nombre")}});
    preparaApertura();
}

void Tbrwfpag::haceNuevo()
{
    nuevaFormaPago(*table());
    abreFicha();
}

void Tbrwfpag::abreFicha() { abrirficha<Tdlgfpago>(); }

void Tbrwfpag::guardaSeleccion() { sesion().formapagoseleccionada = table()->field(QStringLiteral("Codigo")).asFloat(); }

void Tbrwfpag::claveChange(const QString& texto)
{
    // Position 0 is the code order, the first one given to configura; reordering that list would
    // break this test. Name order and an empty text keep the base search.
    if (indice->currentIndex() != 0 || texto.isEmpty()) {
        Twndbrowers::claveChange(texto);
        return;
    }
    // In code order a text that is no number searches code 0, the nearest being the first row.
    bool numero = false;
    // "12" searches 12.0 and "abc" searches 0. The conversion expects a decimal point, so "1,5"
    // also counts as no number.
    const double codigo = texto.toDouble(&numero);
    ejecuta([&] { table()->findNearest({numero ? codigo : 0.0}); });
}
