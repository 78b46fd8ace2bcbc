/*
 * Shows the students noted as present on one day and lets the user add, edit and delete them. The
 * date field drives the list: its text is turned into a date, muestraDia stores it in m_dia and
 * asks the presencia functions for that day's rows. New rows take m_dia too, so they join the day
 * on screen.
 */
#include "academic/ui/brwpresen.h"

#include "academic/presencia.h"
#include "academic/ui/dlgpresen.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "engine/values.h"
#include "framework/db_date_edit.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

engine::Table& presencias() { return dm1()->dataset(QStringLiteral("pres")); }

const GridLayout& columnas()
{
    static const GridLayout disenadas = {{QStringLiteral("Codigo"), QStringLiteral("Codigo"), 70, true, {}},
                                         {QStringLiteral("nombre"), QStringLiteral("Nombre"), 260, true, {}}};
    return disenadas;
}

} // namespace

Tbrwpresen::Tbrwpresen(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Presencia alumnos"));
    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    barra->addSeparator();
    // Passed as a function so the table is looked up at the time of use; it yields null once the
    // data module is gone.
    anadeNavegador([] { return dm1() ? &presencias() : nullptr; });
    barra->addSeparator();
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);

    mfecha = DbDateEdit::unbound(QStringLiteral("mfecha"), this);
    auto* panel = new QHBoxLayout();
    panel->addWidget(new QLabel(QStringLiteral("Fecha"), this));
    panel->addWidget(mfecha);
    panel->addStretch(1);

    connect(nuevo, &QAction::triggered, this, &Tbrwpresen::nuevoClick);
    connect(borrar, &QAction::triggered, this, &Tbrwpresen::borrarClick);
    connect(editar, &QAction::triggered, this, &Tbrwpresen::editarClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwpresen::cierraVentana);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwpresen::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwpresen::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwpresen::borrarClick);
    connect(mfecha, &QLineEdit::textChanged, this, &Tbrwpresen::mfechaChange);
    connect(mfecha, &QLineEdit::editingFinished, this, &Tbrwpresen::mfechaAcabada);
    connect(mfecha, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::TabFocusReason); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(panel);
    layout->addWidget(barra);
    layout->addWidget(DBGrid1, 1);
    resize(480, 400);
    configuraRejilla(dm1()->dataSource(QStringLiteral("dspres")), columnas());
    // The order is set before the first day is shown, which happens at the end of this
    // constructor.
    ejecuta([] { presencias().setIndexName(QString()); });

    // This must follow the connections: setText emits textChanged, and mfechaChange then loads
    // today's rows. Set earlier, the text would appear but m_dia would stay invalid and the list
    // would not follow it.
    mfecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

Tbrwpresen::~Tbrwpresen() { cierraUnaVez(); }

void Tbrwpresen::mfechaChange()
{
    // Typing passes through texts that are no date yet ("17/12/20" on the way to "17/12/2026"):
    // the list follows only dates with their whole year while typing; a two-digit year is read
    // when the typing ends.
    muestraDia(engine::variantToDate(mfecha->text().trimmed()));
}

// After a full date such as 17/12/2026 the list has already moved while typing, and muestraDia
// ignores the repeat. After 17/12/26 this is the step that moves it.
void Tbrwpresen::mfechaAcabada() { muestraDia(DbDateEdit::dateOfText(mfecha->text())); }

void Tbrwpresen::muestraDia(const QDate& dia)
{
    // Text that is no date leaves both the list and m_dia on the last valid day; an unchanged day
    // is not loaded again, which keeps the current row.
    if (!dia.isValid() || dia == m_dia)
        return;
    m_dia = dia;
    ejecuta([this] { presencia::muestraDia(presencias(), m_dia); });
}

void Tbrwpresen::nuevoClick()
{
    ejecuta([this] {
        // Uses m_dia rather than the text of mfecha, which may be half typed. If noting the day
        // fails, the exception skips the card as well.
        presencia::anotaDia(presencias(), m_dia);
        abrirficha<Tdlgpresen>();
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwpresen::editarClick()
{
    ejecuta([] {
        ajustafinal(presencias());
        // Without a row no card opens; edit() needs a record to work on.
        if (presencias().isEmpty())
            return;
        presencias().edit();
        abrirficha<Tdlgpresen>();
    });
}

void Tbrwpresen::borrarClick()
{
    ejecuta([] {
        ajustafinal(presencias());
        // Confirmation comes second, so an empty day raises no question.
        if (!presencias().isEmpty() && confirmaborrado())
            presencias().deleteRecord();
    });
}

void Tbrwpresen::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    // Focus goes to the grid instead of the date field, so its open, insert and delete requests
    // work from the keyboard at once.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwpresen::alCerrar()
{
    // The window may close after the data module has gone or the table was closed; in either case
    // there is no range to remove. Otherwise pres, which other code can reach through dm1(), is
    // left showing more than this one day.
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("pres")) : nullptr;
    if (tabla && tabla->isOpen())
        ejecuta([tabla] { tabla->cancelRange(); });
}
