/*
 * Lets the user choose, create, delete or fix a course, and holds the dialog that asks for a new
 * course's data. Both windows work on the same empresas dataset of dm2, so the grid's current row
 * is the one the buttons act on. To create a course, the selector appends a record and opens the
 * dialog on it; closing the dialog either creates the course or cancels the record. Engine errors
 * are caught here and shown as messages.
 */
#include "shell/ui/cursos_ventanas.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/openers.h"
#include "shell/cursos.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

namespace {

// Looked up at each use; the name leads both windows to one dataset and so to one current record.
engine::Table& empresas() { return dm2()->dataset(QStringLiteral("empresas")); }

void showProgress(QProgressBar* bar, int done, int total)
{
    bar->setVisible(true);
    // A maximum of 0 would turn the bar into Qt's busy indicator, so an empty job counts as 1.
    bar->setMaximum(std::max(total, 1));
    bar->setValue(done);
    // The work runs in the interface thread, so without this the bar would not repaint until it
    // ended.
    QApplication::processEvents();
}

} // namespace

// Expects the dataset to be already on the appended record, which the three edits then fill;
// nuevoClick sees to that.
Tdlgemp::Tdlgemp()
{
    setWindowTitle(QStringLiteral("Crear nuevo curso"));
    engine::DataSource* source = dm2()->dataSource(QStringLiteral("dsempresas"));
    auto* form = new QFormLayout();
    DBEdit1 = new DbEdit(source, QStringLiteral("CODIGO"), this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setUpperCase(true);
    DBEdit2 = new DbEdit(source, QStringLiteral("NOMBRE"), this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setUpperCase(true);
    DBEdit3 = new DbEdit(source, QStringLiteral("YEAR"), this);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    form->addRow(QStringLiteral("Codigo"), DBEdit1);
    form->addRow(QStringLiteral("Descripción"), DBEdit2);
    form->addRow(QStringLiteral("Año"), DBEdit3);
    body()->addLayout(form);
    pbar1 = new QProgressBar(this);
    pbar1->setVisible(false);
    body()->addWidget(pbar1);
    setTable(&empresas());
}

void Tdlgemp::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    DBEdit1->setFocus();
}

// True lets the dialog close and false keeps it open with the record still being edited. An empty
// or blank code counts as giving up, even when the user accepted.
bool Tdlgemp::FormCloseQuery(bool aceptado)
{
    engine::Table& table = empresas();
    const QString code = table.field(QStringLiteral("CODIGO")).asString().trimmed();
    if (!aceptado || code.isEmpty()) {
        // Drops the record that nuevoClick appended, so no blank course stays in the list.
        table.cancel();
        return true;
    }
    const QString error = validaCodigoCurso(code);
    if (!error.isEmpty()) {
        mensajeError(error);
        DBEdit1->setFocus();
        return false;
    }
    // The two failures end differently: an Abort keeps the dialog open so that another code can be
    // typed, while an engine error is shown, cancels the record and closes.
    try {
        creaCurso(table, [this](int done, int total) { showProgress(pbar1, done, total); });
    } catch (const engine::Abort&) {
        DBEdit1->setFocus(); // the course list has said the code exists
        return false;
    } catch (const engine::DbError& e) {
        mensajeError(e.error().displayText());
        table.cancel();
        return true;
    }
    return true;
}

Tbrwemp::Tbrwemp()
{
    setWindowTitle(QStringLiteral("Pumbrel 2014"));
    // These flags give a title bar without a close button, so leaving goes through the window's
    // own commands.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral(" Selección cursos "), this);
    auto* inner = new QVBoxLayout(frame);
    DBGrid1 = new DataGrid(frame);
    auto* model = new TableModel(dm2()->dataSource(QStringLiteral("dsempresas")), DBGrid1);
    model->setLayout({{"CODIGO", QStringLiteral("Código"), 60, true, {}},
                      {"NOMBRE", QStringLiteral("Nombre"), 240, true, {}},
                      {"YEAR", QStringLiteral("Año"), 60, true, {}}});
    DBGrid1->setTableModel(model);
    inner->addWidget(DBGrid1);
    auto* buttons = new QHBoxLayout();
    // Adds each button to the row as it is created, so the order of the calls is the order from
    // left to right.
    const auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(24, 24));
        buttons->addWidget(b);
        return b;
    };
    seleccionar = button("seleccionar", QStringLiteral("Seleccionar empresa"), QStyle::SP_DialogApplyButton);
    nuevo = button("nuevo", QStringLiteral("Crear nueva empresa"), QStyle::SP_FileDialogNewFolder);
    borrar = button("borrar", QStringLiteral("Eliminar empresa"), QStyle::SP_TrashIcon);
    fijar = button("fijar", QStringLiteral("Fijar como empresa de trabajo"), QStyle::SP_DialogSaveButton);
    salir = button("salir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    buttons->addStretch();
    pbar1 = new QProgressBar(this);
    pbar1->setVisible(false);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    layout->addWidget(pbar1);
    connect(seleccionar, &QToolButton::clicked, this, &Tbrwemp::seleccionarClick);
    connect(nuevo, &QToolButton::clicked, this, &Tbrwemp::nuevoClick);
    connect(borrar, &QToolButton::clicked, this, &Tbrwemp::borrarClick);
    connect(fijar, &QToolButton::clicked, this, &Tbrwemp::fijarClick);
    // Ends with Salir, which is 2, and not with QDialog's own 0 for a rejected dialog, so the
    // caller gets a value of Resultado.
    connect(salir, &QToolButton::clicked, this, [this] { done(Salir); });
    // The grid's requests run the same slots as the buttons, so both ways share their checks and
    // messages.
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwemp::seleccionarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwemp::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwemp::borrarClick);
    resize(460, 340);
    DBGrid1->setFocus();
}

Tbrwemp::~Tbrwemp() = default;

bool Tbrwemp::activarempresa()
{
    engine::Table& table = empresas();
    // Without a current row there is no code to read; this returns false with no message.
    if (table.isEmpty() || table.eof())
        return false;
    const QString code = table.field(QStringLiteral("CODIGO")).asString();
    // The leading :: in the call below is needed: inside the class the plain name finds this
    // method, which takes no argument, and hides the free function.
    try {
        ::activarempresa(code);
    } catch (const engine::DbError& e) {
        // One damaged course must not lock the office out: the selector stays for another choice.
        mensajeError(e.error().displayText());
        return false;
    } catch (const std::exception&) {
        // Other standard exceptions get this fixed text; their own is not shown.
        mensajeError(QStringLiteral("Fallo de excepción general"));
        return false;
    }
    return true;
}

void Tbrwemp::seleccionarClick()
{
    // After a failure the selector stays open, so that another course can be chosen.
    if (activarempresa())
        done(Seleccionado);
}

void Tbrwemp::nuevoClick()
{
    try {
        // The append comes before the dialog because its edits show the dataset's current record.
        // If it fails, the dialog does not open.
        empresas().append();
    } catch (const engine::DbError& e) {
        mensajeError(e.error().displayText());
        return;
    }
    abrirficha<Tdlgemp>();
    DBGrid1->setFocus();
}

void Tbrwemp::borrarClick()
{
    engine::Table& table = empresas();
    if (table.isEmpty())
        return;
    // Both questions need a yes; a no to the first skips the second.
    if (!pregunta(QStringLiteral("¿Seguro que quiere eliminar la empresa?"), QStringLiteral("Atención"), MessageButton::No) ||
        !pregunta(QStringLiteral("No será posible recuperar la empresa eliminada, ¿Desea continuar?"),
                  QStringLiteral("Atención"), MessageButton::No))
        return;
    try {
        borraCurso(table, [this](int done, int total) { showProgress(pbar1, done, total); });
    } catch (const engine::DbError& e) {
        // The reason, when there is one beyond the box's own words.
        const QString titulo = QStringLiteral("Error al borrar empresa");
        // When the engine's text equals the title it is shown once, not twice.
        const QString motivo = e.error().displayText();
        MessageService::instance().show(MessageRequest{motivo == titulo ? titulo : titulo + QLatin1Char('\n') + motivo,
                                                       QStringLiteral("Información"), MessageIcon::Information,
                                                       MessageButton::Ok, MessageButton::Ok});
    }
    // Reached after a deletion and after a reported engine error alike, because showProgress
    // leaves the bar visible.
    pbar1->setVisible(false);
}

void Tbrwemp::fijarClick()
{
    engine::Table& table = empresas();
    // Only records the choice: the course is not activated and the selector stays open.
    if (!table.isEmpty())
        fijaEmpresaDeTrabajo(table.field(QStringLiteral("CODIGO")).asString());
}

void Tbrwemp::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape with reject() and the result 0, which is not a value of
    // Resultado.
    if (event->key() == Qt::Key_Escape) {
        done(Salir);
        return;
    }
    QDialog::keyPressEvent(event);
}
