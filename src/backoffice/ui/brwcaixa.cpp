/*
 * Shows the cash movements of one day by setting a date range on the shared "caixa" table, and
 * changes them through that table's current row. The constructor picks the primary order, which
 * the range relies on, and then calls mfechaChange by hand for the first day. Adding, editing,
 * deleting and changing the accounting state check a right before touching the table. New and edit
 * both end in abreFicha, which expects the table to be already prepared. Closing undoes any
 * pending edit, the range and the order.
 */
#include "backoffice/ui/brwcaixa.h"

#include "backoffice/movimientos_caja.h"
#include "backoffice/ui/dlgcaixa.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/form_rows.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QColor kFondoDebe(0xC0, 0xDC, 0xC0);  // green-grey: money in
const QColor kFondoHaber(0xA6, 0xCA, 0xF0); // light blue: money out

// The cells of one column on a background of their own.
class FondoColumna : public QStyledItemDelegate {
public:
    FondoColumna(const QColor& fondo, QObject* parent) : QStyledItemDelegate(parent), m_fondo(fondo) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, which fills the option from the model, background included, and
        // would overwrite the colour.
        option->backgroundBrush = m_fondo;
    }

private:
    QColor m_fondo;
};

// Built on the first call and shared from then on. Columns are told apart by field, as the title
// "Cuenta" appears twice.
const GridLayout& columnas()
{
    static const GridLayout disenadas = {
        {QStringLiteral("Cuenta"), QStringLiteral("Cuenta"), 90, true, {}},
        {QStringLiteral("Concept"), QStringLiteral("Concepto"), 260, true, {}},
        {QStringLiteral("Debe"), QStringLiteral("Debe"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Haber"), QStringLiteral("Haber"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Fpago"), QStringLiteral("Fpago"), 45, true, QStringLiteral("0")},
        {QStringLiteral("Contabil"), QStringLiteral("Conta"), 40, true, {}},
        {QStringLiteral("nomcta"), QStringLiteral("Cuenta"), 200, true, {}},
        {QStringLiteral("nprof"), QStringLiteral("Profesor"), 160, true, {}}};
    return disenadas;
}

} // namespace

Tbrwcaixa::Tbrwcaixa(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Movimientos de caja"));
    mfecha = fechaConCalendario(this, "mfecha");

    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    bestado = accion("bestado", QStringLiteral("Cambiar estado contable"), QStyle::SP_DialogApplyButton);
    barra->addSeparator();
    // The navigator gets a function and not a table, so the table is looked up when needed and is
    // null if the data module is gone.
    anadeNavegador([] { return dm1() ? &caixa() : nullptr; });
    barra->addSeparator();
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);

    configuraRejilla(dm1()->dataSource(QStringLiteral("dscaixa")), columnas());
    // Delegates are attached by column number, so the positions come from the layout the grid
    // really holds. With the layout as in columnas(), "Debe" is column 2 and "Haber" column 3. The
    // grid does not take ownership of a column delegate; having DBGrid1 as parent is what frees
    // it.
    const GridLayout& visibles = DBGrid1->tableModel()->gridLayout();
    for (int i = 0; i < visibles.size(); ++i) {
        if (visibles[i].field == QLatin1String("Debe"))
            DBGrid1->setItemDelegateForColumn(i, new FondoColumna(kFondoDebe, DBGrid1));
        else if (visibles[i].field == QLatin1String("Haber"))
            DBGrid1->setItemDelegateForColumn(i, new FondoColumna(kFondoHaber, DBGrid1));
    }

    connect(mfecha, &QDateEdit::dateChanged, this, &Tbrwcaixa::mfechaChange);
    // Also fires when the edit loses the focus, not just on Enter.
    connect(mfecha, &QDateEdit::editingFinished, this, [this] { DBGrid1->setFocus(Qt::OtherFocusReason); });
    connect(nuevo, &QAction::triggered, this, &Tbrwcaixa::nuevoClick);
    connect(borrar, &QAction::triggered, this, &Tbrwcaixa::borrarClick);
    connect(editar, &QAction::triggered, this, &Tbrwcaixa::editarClick);
    connect(bestado, &QAction::triggered, this, &Tbrwcaixa::bestadoClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwcaixa::cierraVentana);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwcaixa::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwcaixa::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwcaixa::borrarClick);

    auto* cabecera = new QHBoxLayout();
    cabecera->addWidget(new QLabel(QStringLiteral("Fecha"), this));
    cabecera->addWidget(mfecha);
    cabecera->addWidget(barra, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(cabecera);
    layout->addWidget(DBGrid1, 1);

    // FormCreate: the day of today, from the primary order.
    ejecuta([] { caixa().setIndexName(QString()); });
    // The date edit was filled before its signal was connected, so nothing has set the range yet.
    // Without this call the grid would open on whatever range the table had.
    mfechaChange(mfecha->date());
}

// Called here and not left to the base destructor, where a virtual call would no longer reach this
// class's alCerrar.
Tbrwcaixa::~Tbrwcaixa() { cierraUnaVez(); }

// Needs a live data module. Code that may run without one, such as alCerrar, uses findDataset
// instead.
engine::Table& Tbrwcaixa::caixa() { return dm1()->dataset(QStringLiteral("caixa")); }

// Both ends of the range are the same date, so the list holds that day alone; a day without
// movements gives an empty list. The range applies to the leading field of the primary order.
void Tbrwcaixa::mfechaChange(const QDate& dia)
{
    ejecuta([&] {
        caixa().setRange({dia}, {dia});
        caixa().first();
    });
}

// Opens the dialog on the shared table as it stands, so the caller must have started the new
// movement or the edit beforehand.
void Tbrwcaixa::abreFicha()
{
    abrirficha<Tdlgcaixa>();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwcaixa::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    ejecuta([this] {
        // The new movement takes the date on screen, not today's, and so falls inside the range
        // being shown.
        nuevoMovimientoCaja(caixa(), mfecha->date());
        abreFicha();
    });
}

void Tbrwcaixa::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ejecuta([this] {
        ajustafinal(caixa());
        // An empty day ends here, before edit() and the dialog.
        if (caixa().isEmpty())
            return;
        caixa().edit();
        abreFicha();
    });
}

void Tbrwcaixa::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(caixa());
        // The question is asked just when there is a row to delete, because the empty test comes
        // first.
        if (!caixa().isEmpty() && confirmaborrado())
            caixa().deleteRecord();
    });
}

void Tbrwcaixa::bestadoClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ejecuta([] {
        ajustafinal(caixa());
        if (!caixa().isEmpty())
            cambiaEstadoContable(caixa());
    });
}

void Tbrwcaixa::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwcaixa::alCerrar()
{
    // The table is looked up again, allowing for null, because the window may close after the data
    // module. A pending edit is cancelled before range and order are reset, and the next user of
    // the table finds all days in the primary order.
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("caixa")) : nullptr;
    if (tabla && tabla->isOpen()) {
        if (tabla->isEditing())
            tabla->cancel();
        tabla->cancelRange();
        tabla->setIndexName(QString());
    }
}
