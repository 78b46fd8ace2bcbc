/*
 * Binds six edits to the "cuentas" dataset and has its row in edit while the dialog is up. The
 * constructor hands the table to the base dialog and builds the form; showEvent then opens the row
 * through editaCuentasContables, run inside the base's protegido. The edits share one data source,
 * so they follow whichever row the table stands on.
 */
#include "backoffice/ui/dlgparamconta.h"

#include "data/modules.h"
#include "framework/db_edit.h"
#include "framework/record_rules.h"

#include <QFormLayout>
#include <QShowEvent>

void editaCuentasContables(engine::Table& cuentas)
{
    // A table already in edit keeps its row and its pending values: neither append nor first runs.
    if (cuentas.isEditing())
        return;
    if (cuentas.isEmpty()) {
        cuentas.append();
        return;
    }
    cuentas.first();
    cuentas.edit();
}

Tdlgparamconta::Tdlgparamconta(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Parametros contables"));
    setTable(&dm1()->dataset(QStringLiteral("cuentas")));
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("dscuentas"));
    const auto edit = [&](const char* nombre, const char* campo, int ancho) {
        auto* e = new DbEdit(fuente, QLatin1String(campo), this);
        e->setObjectName(QLatin1String(nombre));
        e->setMinimumWidth(ancho);
        return e;
    };
    vsocio = edit("vsocio", "Socio", 60);
    vcaja = edit("vcaja", "Caja", 110);
    vingreso = edit("vingreso", "Ingresos", 110);
    vpro = edit("vpro", "Proy", 60);
    vdpto = edit("vdpto", "Depar", 60);
    vbanco = edit("vbanco", "Cbanco", 110);

    auto* campos = new QFormLayout();
    campos->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    campos->addRow(QStringLiteral("Cuenta de socios"), vsocio);
    campos->addRow(QStringLiteral("Caja"), vcaja);
    campos->addRow(QStringLiteral("Ingresos"), vingreso);
    campos->addRow(QStringLiteral("Banco"), vbanco);
    campos->addRow(QStringLiteral("Proyecto"), vpro);
    campos->addRow(QStringLiteral("Dpto"), vdpto);
    body()->addLayout(campos);
    // Tab follows the rows of the form. Without these calls it would follow the order of creation,
    // where vbanco comes last.
    setTabOrder(vsocio, vcaja);
    setTabOrder(vcaja, vingreso);
    setTabOrder(vingreso, vbanco);
    setTabOrder(vbanco, vpro);
    setTabOrder(vpro, vdpto);
}

void Tdlgparamconta::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the row is opened and the focus moved only when the program shows the dialog.
    if (event->spontaneous())
        return;
    protegido([this] { editaCuentasContables(*table()); });
    vsocio->setFocus(Qt::OtherFocusReason);
}

void Tdlgparamconta::focusAfterRefusal() { vsocio->setFocus(Qt::OtherFocusReason); }
