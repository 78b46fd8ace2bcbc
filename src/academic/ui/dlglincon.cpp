/*
 * Edits one row of `lincon`, a charge with its description, price, discount and total. Typing in
 * the price or the discount runs calculaTotal, which writes the total into the same row; the row
 * has to be in edit or insert state for that.
 */
#include "academic/ui/dlglincon.h"

#include "data/helpers.h"
#include "data/modules.h"
#include "framework/db_edit.h"

#include <QFormLayout>

namespace {
const QString kFuente = QStringLiteral("dslincon");
// Groups thousands and keeps two decimals: 1234.5 shows as 1,234.50, with the separators of the
// locale.
const QString kImporte = QStringLiteral("#,0.00");
} // namespace

Tdlglincon::Tdlglincon(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Otros cargos"));
    setTable(&dm1()->dataset(QStringLiteral("lincon")));
    vdescripcion = edit("vdescripcion", "Descripcion");
    DbEdit* des1 = edit("vdes1", "Des1");
    DbEdit* des2 = edit("vdes2", "Des2");
    DbEdit* articulo = edit("vca", "Ca");
    vpvp = edit("vpvp", "Pvp");
    vdto = edit("vdto", "Dto");
    vtotal = edit("vtotal", "Total");
    for (DbEdit* importe : {vpvp, vdto, vtotal})
        importe->setDisplayFormat(kImporte);
    // The total's own edit is not connected, so a total typed by hand stays until the price or the
    // discount is typed again.
    connect(vpvp, &DbEdit::textEdited, this, &Tdlglincon::calculaTotal);
    connect(vdto, &DbEdit::textEdited, this, &Tdlglincon::calculaTotal);

    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Descripción"), vdescripcion);
    campos->addRow(QString(), des1);
    campos->addRow(QString(), des2);
    campos->addRow(QStringLiteral("Artículo"), articulo);
    campos->addRow(QStringLiteral("Pvp"), vpvp);
    campos->addRow(QStringLiteral("Dto"), vdto);
    campos->addRow(QStringLiteral("Total"), vtotal);
    body()->addLayout(campos);
    resize(480, 260);
}

DbEdit* Tdlglincon::edit(const char* nombre, const char* campo)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), QString::fromLatin1(campo), this);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setUpperCase(true);
    return e;
}

void Tdlglincon::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    vdescripcion->setFocus(Qt::OtherFocusReason);
}

// The discount is an amount, not a percentage: a price of 20 with a discount of 5 gives 15. Both
// are read from the row's fields, not from the text of the edits.
void Tdlglincon::calculaTotal()
{
    engine::Table& lineas = *table();
    if (!lineas.isEditing())
        return;
    const double total = lineas.field(QStringLiteral("Pvp")).asFloat() - lineas.field(QStringLiteral("Dto")).asFloat();
    lineas.field(QStringLiteral("Total")).setValue(redondea(total, 2));
}
