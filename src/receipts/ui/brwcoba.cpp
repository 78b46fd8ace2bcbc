/*
 * Lists the collections in whatever index and range the shared "coba" table already has, and acts
 * on its current row. The toolbar and the grid's delete request lead to the same slots, which run
 * their table work inside ejecuta. On closing, the index and range are dropped so that the next
 * user of the table does not inherit one student's view.
 */
#include "receipts/ui/brwcoba.h"

#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Looked up again on each call, so no reference is kept that could outlive the data module.
engine::Table& cobros() { return dm1()->dataset(QStringLiteral("coba")); }

const GridLayout& columnas()
{
    static const GridLayout disenadas = {
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
        {QStringLiteral("Factura"), QStringLiteral("Recibo"), 70, true, QStringLiteral("0")},
        {QStringLiteral("Comentario"), QStringLiteral("Comentario"), 230, true, {}},
        {QStringLiteral("Importe"), QStringLiteral("Importe"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Fpago"), QStringLiteral("Fpago"), 45, true, QStringLiteral("0")}};
    return disenadas;
}

} // namespace

Tbrwcoba::Tbrwcoba(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Histórico de cobros de alumnos"));
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    irecibo = accion("irecibo", QStringLiteral("Imprimir Recibo"), QStyle::SP_FileDialogDetailedView);
    barra->addSeparator();
    // The navigator calls this later, when the data module may be gone, hence the null test.
    anadeNavegador([] { return dm1() ? &cobros() : nullptr; });
    barra->addSeparator();
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);

    connect(borrar, &QAction::triggered, this, &Tbrwcoba::borrarClick);
    connect(irecibo, &QAction::triggered, this, &Tbrwcoba::ireciboClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwcoba::cierraVentana);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwcoba::borrarClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(barra);
    layout->addWidget(Edit1);
    layout->addWidget(DBGrid1, 1);
    resize(560, 360);
    configuraRejilla(dm1()->dataSource(QStringLiteral("dscoba")), columnas());
}

// Called from this destructor because alCerrar can still be reached here as a virtual; once the
// base destructor runs, this class's override is out of play.
Tbrwcoba::~Tbrwcoba() { cierraUnaVez(); }

void Tbrwcoba::setTitulo(const QString& titulo) { Edit1->setText(titulo); }

void Tbrwcoba::borrarClick()
{
    // The right is tested in the slot itself, so it covers both the button and the grid's delete
    // request.
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(cobros());
        // Emptiness is tested first, so the user is not asked to confirm a deletion when there is
        // no row.
        if (!cobros().isEmpty() && confirmaborrado())
            cobros().deleteRecord();
    });
}

void Tbrwcoba::ireciboClick()
{
    ejecuta([] {
        ajustafinal(cobros());
        if (cobros().isEmpty())
            return;
        engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
        // The students' table is shared too: its index is reset before the search and it stays on
        // the student found after this slot ends.
        alumnos.setIndexName(QString());
        alumnos.locate(QStringLiteral("Codigo"), cobros().field(QStringLiteral("Cliente")).asString());
    });
}

void Tbrwcoba::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwcoba::alCerrar()
{
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("coba")) : nullptr;
    // A table that is closed or in the middle of an edit keeps its index and range.
    if (tabla && tabla->isOpen() && !tabla->isEditing()) {
        tabla->setIndexName(QString());
        tabla->cancelRange();
    }
}
