/*
 * Shows one collection of a remittance with only the amount enabled, and records the change on OK.
 * The editors work directly on the caller's data source, whose dataset becomes the dialog's table.
 * FormCloseQuery then decides: a cancel is left to TWndDatos, while an OK has to pass the text
 * check and registraImporte before the window may close.
 */
#include "receipts/ui/dlgeditremesa.h"

#include "core/message_service.h"
#include "engine/data_source.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "framework/db_edit.h"
#include "receipts/mantenimiento_remesa.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

DbEdit* edit(engine::DataSource* fuente, const QString& campo, QWidget* padre, bool soloLectura)
{
    auto* e = new DbEdit(fuente, campo, padre);
    e->setObjectName(campo);
    e->setEnabled(!soloLectura);
    return e;
}

} // namespace

Tdlgeditremesa::Tdlgeditremesa(engine::DataSource* cobros, QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Editar recibo remesa CSB"));
    // The cast gives null when the source is not over an engine::Table, and FormCloseQuery
    // dereferences table(), so callers must pass one that is.
    setTable(dynamic_cast<engine::Table*>(cobros->dataSet()));
    remesa = edit(cobros, QStringLiteral("Remesa"), this, true);
    nomcli = edit(cobros, QStringLiteral("nomcli"), this, true);
    importe = edit(cobros, QStringLiteral("Importe"), this, false);
    importe->setDisplayFormat(QStringLiteral("#,0.00"));

    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Remesa"), remesa);
    datos->addRow(QStringLiteral("Nombre"), nomcli);
    body()->addLayout(datos);
    auto* grupo = new QGroupBox(QStringLiteral(" Conceptos "), this);
    auto* lineas = new QVBoxLayout(grupo);
    for (int i = 0; i < 4; ++i) {
        // The first field has no number: the four are Concepto, Concepto1, Concepto2 and
        // Concepto3.
        conceptos[i] = edit(cobros, i == 0 ? QStringLiteral("Concepto") : QStringLiteral("Concepto%1").arg(i), grupo, true);
        lineas->addWidget(conceptos[i]);
    }
    body()->addWidget(grupo);
    auto* cantidad = new QFormLayout();
    cantidad->addRow(QStringLiteral("Importe"), importe);
    body()->addLayout(cantidad);
    setMinimumWidth(420);
}

void Tdlgeditremesa::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    importe->setFocus(Qt::OtherFocusReason);
}

bool Tdlgeditremesa::FormCloseQuery(bool aceptado)
{
    if (!aceptado)
        return TWndDatos::FormCloseQuery(false);
    if (!importe->hasValidText())
        return false;
    try {
        MantenimientoRemesa::registraImporte(*table());
        // Only a recorded amount closes the window. An Abort keeps it open without a word, a
        // DbError after showing its text.
        return true;
    } catch (const engine::Abort&) {
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
    return false;
}

void Tdlgeditremesa::focusAfterRefusal() { importe->setFocus(Qt::OtherFocusReason); }
