/*
 * Edits one entry of the purchases and expenses register on the fpro dataset, in two panels:
 * supplier and invoice data above, amounts by tax rate below. Choosing a supplier copies its name
 * into the row and lets registro_compras::proveedorElegido work on it. Leaving a taxable base or
 * an R.E. rate has calculaCuotas work on that rate's row. On OK, FormCloseQuery completes the row
 * and passes it to grabaApunte. The dialog and the registro_compras functions share the current
 * fpro row, so the order of the steps matters.
 */
#include "backoffice/ui/dlgfraprov.h"

#include "backoffice/registro_compras.h"
#include "data/modules.h"
#include "engine/values.h"
#include "framework/code_lookup.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_lookup_combo.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/record_rules.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace {

const QString kFuente = QStringLiteral("dsfpro");
const QString kImporte = QStringLiteral("#,0.00");

// Both datasets are asked of dm1() on each call, so nothing reaches for the data module while the
// program's static objects are being built.
engine::Table& fpro() { return dm1()->dataset(QStringLiteral("fpro")); }
engine::Table& proveedores() { return dm1()->dataset(QStringLiteral("pro")); }

} // namespace

Tdlgfraprov::Tdlgfraprov(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Registro de compras y gastos"));
    setTable(&fpro());
    body()->addWidget(cabecera());
    body()->addWidget(importes());
}

DbEdit* Tdlgfraprov::edit(QWidget* padre, const QString& campo, const QString& nombre)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), campo, padre);
    e->setObjectName(nombre.isEmpty() ? campo : nombre);
    return e;
}

QWidget* Tdlgfraprov::cabecera()
{
    auto* grupo = new QGroupBox(this);
    vproveedor = edit(grupo, QStringLiteral("PROVEEDOR"), QStringLiteral("vproveedor"));
    vproveedor->setMaximumWidth(80);
    bcli = searchToolButton(grupo, QStringLiteral("bcli"), QStringLiteral("Buscar proveedor"));
    vnompro = edit(grupo, QStringLiteral("Nompro"), QStringLiteral("vnompro"));
    // The name is filled in from the supplier, by eligeProveedor or by the lookup's callback, and
    // is not typed.
    vnompro->setEnabled(false);
    mgrupo = new DbLookupCombo(dm1()->dataSource(kFuente), QStringLiteral("Grupo"), &dm1()->dataset(QStringLiteral("congi")),
                               QStringLiteral("Codigo"), QStringLiteral("Des"), grupo);
    mgrupo->setObjectName(QStringLiteral("mgrupo"));
    vfactura = edit(grupo, QStringLiteral("FACTURA"), QStringLiteral("vfactura"));
    vfactura->setUpperCase(true);
    fechafra = new DbDateEdit(dm1()->dataSource(kFuente), QStringLiteral("Fechafra"), grupo);
    fechafra->setObjectName(QStringLiteral("fechafra"));
    vdes = edit(grupo, QStringLiteral("Des"), QStringLiteral("vdes"));
    vdes->setUpperCase(true);
    vorden = edit(grupo, QStringLiteral("Orden"), QStringLiteral("vorden"));
    vorden->setEnabled(false);
    vfecha = new DbDateEdit(dm1()->dataSource(kFuente), QStringLiteral("FECHA"), grupo);
    vfecha->setObjectName(QStringLiteral("vfecha"));

    // The last function copies the name from the current row of proveedores(), so it relies on
    // that table standing on the accepted supplier. The name is written before proveedorElegido
    // receives the entry.
    CodeLookup::Options opciones{&proveedores(), QString(), QStringLiteral("CODIGO"), true,
                                 [this] { return eligeProveedor(); }, [] {
                                     fpro().field(QStringLiteral("Nompro")).setValue(
                                         proveedores().field(QStringLiteral("NOMBRE")).value());
                                     registro_compras::proveedorElegido(fpro());
                                 }};
    m_proveedor = new CodeLookup(vproveedor, std::move(opciones));
    m_proveedor->setMessage(QStringLiteral("Proveedor no existe"));
    m_proveedor->setRefusesEmpty(true);
    // The button opens the lookup's own picker, so a choice made with the mouse also goes through
    // eligeProveedor.
    connect(bcli, &QToolButton::clicked, m_proveedor, &CodeLookup::openPicker);

    auto* campos = new QGridLayout(grupo);
    campos->addWidget(new QLabel(QStringLiteral("Proveedor"), grupo), 0, 0);
    campos->addLayout(controlRow({vproveedor, bcli, vnompro}, vnompro), 0, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Grupo de\nGastos"), grupo), 1, 0);
    campos->addWidget(mgrupo, 1, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Nº Factura"), grupo), 2, 0);
    campos->addWidget(vfactura, 2, 1);
    campos->addWidget(new QLabel(QStringLiteral("Fecha Fra"), grupo), 2, 2);
    campos->addWidget(fechafra, 2, 3);
    campos->addWidget(new QLabel(QStringLiteral("Descripción"), grupo), 3, 0);
    campos->addWidget(vdes, 3, 1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Apunte Nº"), grupo), 4, 0);
    campos->addWidget(vorden, 4, 1);
    campos->addWidget(new QLabel(QStringLiteral("Fecha Apunte"), grupo), 4, 2);
    campos->addWidget(vfecha, 4, 3);
    return grupo;
}

QWidget* Tdlgfraprov::importes()
{
    auto* grupo = new QGroupBox(this);
    auto* rejilla = new QGridLayout(grupo);
    const QString titulos[] = {QStringLiteral("% Iva"), QStringLiteral("Base Imponible"), QStringLiteral("Cuota Iva"),
                               QStringLiteral("% Re"), QStringLiteral("Cuota Re")};
    // Column 0 is left free beside the rates; the captions of the lower rows begin there.
    for (int columna = 0; columna < 5; ++columna)
        rejilla->addWidget(new QLabel(titulos[columna], grupo), 0, columna + 1);
    const auto importe = [&](const QString& campo, const QString& nombre, const QString& formato) {
        DbEdit* e = edit(grupo, campo, nombre);
        e->setDisplayFormat(formato);
        return e;
    };
    // Field names count from 1 and the arrays from 0. With i = 1 the edits are bound to Iva2,
    // Base2, Cuotai2, Re2 and Cuotar2 and sit in grid row 2, under the headings of row 0.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        viva[i] = importe(QStringLiteral("Iva") + n, QStringLiteral("viva") + n, QStringLiteral("0.00"));
        // The tax rate is shown but cannot be typed, unlike the R.E. rate.
        viva[i]->setEnabled(false);
        vbase[i] = importe(QStringLiteral("Base") + n, QStringLiteral("vbase") + n, kImporte);
        vcuotai[i] = importe(QStringLiteral("Cuotai") + n, QStringLiteral("vcuotai") + n, kImporte);
        vporre[i] = importe(QStringLiteral("Re") + n, QStringLiteral("vporre") + n, QStringLiteral("0.00"));
        vcuotar[i] = importe(QStringLiteral("Cuotar") + n, QStringLiteral("vcuotar") + n, kImporte);
        // Only the base and the R.E. rate are watched. The two tax amounts can be corrected by
        // hand, and leaving them does not start a calculation here.
        vbase[i]->installEventFilter(this);
        vporre[i]->installEventFilter(this);
        DbEdit* fila[] = {viva[i], vbase[i], vcuotai[i], vporre[i], vcuotar[i]};
        for (int columna = 0; columna < 5; ++columna)
            rejilla->addWidget(fila[columna], i + 1, columna + 1);
    }
    vbaseexe = importe(QStringLiteral("Baseexe"), QStringLiteral("vbaseexe"), kImporte);
    vpreten = importe(QStringLiteral("Retencion"), QStringLiteral("vpreten"), QStringLiteral("0.00"));
    viretencion = importe(QStringLiteral("iretencion"), QStringLiteral("viretencion"), kImporte);
    // The retention's percentage is typed, but its amount is only shown.
    viretencion->setEnabled(false);
    vtotb = importe(QStringLiteral("totb"), QStringLiteral("vtotb"), kImporte);
    vtoti = importe(QStringLiteral("toti"), QStringLiteral("vtoti"), kImporte);
    vtotr = importe(QStringLiteral("totr"), QStringLiteral("vtotr"), kImporte);
    for (DbEdit* total : {vtotb, vtoti, vtotr})
        total->setEnabled(false);
    vtotalfra = importe(QStringLiteral("totalfra"), QStringLiteral("vtotalfra"), kImporte);
    // Read-only without focus keeps the invoice total in normal colours, where a disabled edit
    // like the other totals would be greyed.
    vtotalfra->setReadOnly(true);
    vtotalfra->setFocusPolicy(Qt::NoFocus);

    // The three rates fill rows 1 to 3, so the rest starts at row 4. Captions span columns 0 and
    // 1, which leaves their values in column 2, under the taxable bases.
    rejilla->addWidget(new QLabel(QStringLiteral("Base exenta"), grupo), 4, 0, 1, 2, Qt::AlignRight);
    rejilla->addWidget(vbaseexe, 4, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Retención"), grupo), 5, 0, 1, 2, Qt::AlignRight);
    rejilla->addLayout(controlRow({vpreten, new QLabel(QStringLiteral("%"), grupo)}), 5, 2);
    rejilla->addWidget(viretencion, 5, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("TOTAL BASES"), grupo), 6, 0, 1, 2, Qt::AlignRight);
    rejilla->addWidget(vtotb, 6, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("TOTAL IVA"), grupo), 6, 3, Qt::AlignRight);
    rejilla->addWidget(vtoti, 6, 4);
    rejilla->addWidget(new QLabel(QStringLiteral("TOTAL R.E."), grupo), 7, 3, Qt::AlignRight);
    rejilla->addWidget(vtotr, 7, 4);
    rejilla->addWidget(new QLabel(QStringLiteral("TOTAL FACTURA"), grupo), 8, 3, Qt::AlignRight);
    rejilla->addWidget(vtotalfra, 8, 4);
    return grupo;
}

// True while the row is being inserted, that is, until it is stored or abandoned.
bool Tdlgfraprov::nuevo() const { return table()->state() == engine::Cursor::State::Insert; }

QVariant Tdlgfraprov::eligeProveedor()
{
    const QVariant codigo = eleccion::proveedor();
    // A null code is taken as nothing chosen, and the name already in the entry is kept. Otherwise
    // the name is shown at once, without waiting for the code to be checked.
    if (!codigo.isNull()) {
        const QVariant nombre = proveedores().lookup({QStringLiteral("CODIGO")}, {codigo}, QStringLiteral("NOMBRE"));
        fpro().field(QStringLiteral("Nompro")).setValue(nombre);
    }
    return codigo;
}

void Tdlgfraprov::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Typing starts at the entry's own date, although the supplier comes first in the panel.
    vfecha->setFocus(Qt::OtherFocusReason);
}

bool Tdlgfraprov::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Opening a popup menu or switching to another window also takes the focus away, but the
        // user has not finished with the field, so those reasons are left out.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // At most one rate matches the field being left. Its text must be valid, so a half-typed
        // number is not used, and i + 1 turns the array index into the rate's number: leaving
        // vbase[2] calculates rate 3.
        for (int i = 0; i < 3; ++i)
            if ((watched == vbase[i] || watched == vporre[i]) && motivo != Qt::PopupFocusReason &&
                motivo != Qt::ActiveWindowFocusReason && static_cast<DbEdit*>(watched)->hasValidText())
                protegido([i] { registro_compras::calculaCuotas(fpro(), i + 1); });
    }
    return TWndDatos::eventFilter(watched, event);
}

bool Tdlgfraprov::FormCloseQuery(bool aceptado)
{
    if (!aceptado)
        return TWndDatos::FormCloseQuery(false);
    // The three steps share one guard, so an error in any of them keeps the dialog open with the
    // entry still on screen.
    return protegido([this] {
        // The group's description is copied from the combo into the row before grabaApunte, so
        // that it is there when the entry is stored.
        fpro().field(QStringLiteral("Nomgrupo")).setValue(mgrupo->currentText());
        // nuevo() depends on the table's state, so it is asked before grabaApunte works on the
        // row. Changing an existing entry does not call recuerda.
        if (nuevo())
            registro_compras::recuerda(fpro());
        registro_compras::grabaApunte(fpro());
    });
}

// Goes back to where showEvent started, the entry's date.
void Tdlgfraprov::focusAfterRefusal() { vfecha->setFocus(Qt::OtherFocusReason); }
