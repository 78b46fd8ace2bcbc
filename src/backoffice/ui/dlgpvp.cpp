/*
 * Shows an article's figures before and after a purchase line and lets the user accept, alter or
 * refuse the new sale price. The constructor copies the figures of the CambioPvp into labels and
 * one spin box, and keeps no reference to it. Nothing is stored here: the caller runs the dialog,
 * looks at its result and then reads nuevoPvp.
 */
#include "backoffice/ui/dlgpvp.h"

#include "backoffice/albaranes_compra.h"
#include "engine/schema.h"
#include "framework/display_format.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A right-aligned label with two decimals, so that the figures of a column line up under its
// heading.
QLabel* cifra(double valor, QWidget* padre)
{
    auto* l = new QLabel(formatValue(valor, engine::FieldKind::Number, QStringLiteral("#,0.00")), padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

Tdlgpvp::Tdlgpvp(const CambioPvp& cambio, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Cambiar pvp"));
    setObjectName(QStringLiteral("dlgpvp"));

    npvp = new QDoubleSpinBox(this);
    npvp->setObjectName(QStringLiteral("npvp"));
    npvp->setDecimals(2);
    // The range must come before the value: a QDoubleSpinBox starts with 0 to 99.99, and a price
    // of 150.00 set earlier would be cut to 99.99.
    npvp->setRange(-99999999, 99999999);
    npvp->setButtonSymbols(QAbstractSpinBox::NoButtons);
    npvp->setAlignment(Qt::AlignRight);
    npvp->setValue(cambio.npvp);

    auto* rejilla = new QGridLayout();
    rejilla->addWidget(new QLabel(QStringLiteral("Actual"), this), 0, 1, Qt::AlignRight);
    rejilla->addWidget(new QLabel(QStringLiteral("Nuevo"), this), 0, 2, Qt::AlignRight);
    // Adds one row: title, present figure and, unless nuevo is null, the widget for the new one.
    // The sale price passes the spin box and is the only figure that can be edited.
    const auto fila = [&](int n, const QString& titulo, double actual, QWidget* nuevo) {
        rejilla->addWidget(new QLabel(titulo, this), n, 0);
        rejilla->addWidget(cifra(actual, this), n, 1);
        if (nuevo)
            rejilla->addWidget(nuevo, n, 2);
    };
    fila(1, QStringLiteral("Pvp Actual"), cambio.pventa, npvp);
    fila(2, QStringLiteral("Precio de coste medio"), cambio.pcostem, cifra(cambio.ncostem, this));
    fila(3, QStringLiteral("Ultimo precio de coste"), cambio.upcoste, cifra(cambio.nupcoste, this));
    fila(4, QStringLiteral("Stock"), cambio.stock, cifra(cambio.nstock, this));
    // Customer orders have no new figure, so the third column stays empty.
    fila(5, QStringLiteral("Pedidos cliente"), cambio.pedicl, nullptr);

    cambiar = new QPushButton(QStringLiteral("Cambiar"), this);
    cambiar->setObjectName(QStringLiteral("cambiar"));
    // Enter in the price box presses this button, so a typed price is accepted without the mouse.
    cambiar->setDefault(true);
    nocambiar = new QPushButton(QStringLiteral("No cambiar"), this);
    nocambiar->setObjectName(QStringLiteral("nocambiar"));
    connect(cambiar, &QPushButton::clicked, this, &QDialog::accept);
    connect(nocambiar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    botones->addWidget(cambiar);
    botones->addWidget(nocambiar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("El precio de este artículo ha cambiado"), this));
    layout->addWidget(new QLabel(cambio.ref + QStringLiteral("  ") + cambio.nombre, this));
    layout->addLayout(rejilla);
    layout->addLayout(botones);
    npvp->setFocus(Qt::OtherFocusReason);
}

// Gives what stands in the box even after "No cambiar", so the dialog's result has to be checked
// first.
double Tdlgpvp::nuevoPvp() const { return npvp->value(); }
