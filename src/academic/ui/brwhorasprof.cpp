/*
 * Lists the hours in hprof, for one teacher or for all, and opens the card to add or edit a row.
 * The filter hands its number to the aplica callback, which turns it into a range on the table,
 * and nuevoClick reads the same number back for the new row. Table work runs inside ejecuta, which
 * stops aborts and database errors at this window. The first show clears the filter; closing saves
 * the window's layout and leaves the table without a range.
 */
#include "academic/ui/brwhorasprof.h"

#include "academic/filtro_profesor.h"
#include "academic/ui/dlghorasprof.h"
#include "academic/ui/selecciones.h"
#include "core/message_service.h"
#include "data/derechos.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "engine/values.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/filtro_codigo.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "framework/window_settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Key for saving and loading both the geometry and the grid columns; with another text, layouts
// saved so far would no longer be found.
const QString kVentana = QStringLiteral("Tbrwhorasprof");

const GridLayout& columnas()
{
    // The designed columns, built once and handed to loadGrid together with the window's key.
    static const GridLayout disenadas = {{QStringLiteral("Prof"), QStringLiteral("Profesor"), 60, true, {}},
                                         {QStringLiteral("nombre"), QStringLiteral("Nombre"), 200, true, {}},
                                         {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
                                         {QStringLiteral("Horas"), QStringLiteral("Horas"), 60, true, {}},
                                         {QStringLiteral("Grupo"), QStringLiteral("Grupo"), 60, true, {}},
                                         {QStringLiteral("nomgrupo"), QStringLiteral("Descripción"), 200, true, {}}};
    return disenadas;
}


} // namespace

Tbrwhorasprof::Tbrwhorasprof(const OpcionesVentana& opciones, QWidget* parent)
    : QWidget(parent), m_opciones(opciones)
{
    // Closing also destroys the window, so restauraTabla is reached twice, from closeEvent and
    // from the destructor; m_cerrada makes the second call do nothing.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Control horas profesorado"));

    barra = new QToolBar(this);
    barra->setIconSize(QSize(20, 20));
    const auto accion = [this](const char* nombre, const QString& pista, QStyle::StandardPixmap icono) {
        QAction* a = barra->addAction(style()->standardIcon(icono), pista);
        a->setObjectName(QString::fromLatin1(nombre));
        a->setToolTip(pista);
        return a;
    };
    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    barra->addSeparator();
    // Makes a slot from a Cursor method, so the four navigation buttons share one body. The table
    // is looked up when the button is pressed, and errors go through ejecuta.
    const auto mueve = [this](void (engine::Cursor::*paso)()) {
        return [this, paso] { ejecuta([&] { (horas().*paso)(); }); };
    };
    connect(accion("primero", QStringLiteral("Principio"), QStyle::SP_MediaSkipBackward), &QAction::triggered,
            this, mueve(&engine::Cursor::first));
    connect(accion("anterior", QStringLiteral("Registro anterior"), QStyle::SP_MediaSeekBackward),
            &QAction::triggered, this, mueve(&engine::Cursor::prior));
    connect(accion("siguiente", QStringLiteral("Siguiente registro"), QStyle::SP_MediaSeekForward),
            &QAction::triggered, this, mueve(&engine::Cursor::next));
    connect(accion("ultimo", QStringLiteral("Final"), QStyle::SP_MediaSkipForward), &QAction::triggered, this,
            mueve(&engine::Cursor::last));
    connect(nuevo, &QAction::triggered, this, &Tbrwhorasprof::nuevoClick);
    connect(borrar, &QAction::triggered, this, &Tbrwhorasprof::borrarClick);
    connect(editar, &QAction::triggered, this, &Tbrwhorasprof::editarClick);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    auto* modelo = new TableModel(dm1()->dataSource(QStringLiteral("dshprof")), this);
    modelo->setLayout(window_settings::loadGrid(kVentana, columnas()));
    DBGrid1->setTableModel(modelo);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwhorasprof::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwhorasprof::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwhorasprof::borrarClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // panelFiltro adds the filter to barra, so the toolbar must exist before this call.
    layout->addWidget(panelFiltro());
    layout->addWidget(DBGrid1, 1);
    resize(640, 420);
    // An empty result means nothing was saved, and the size set just above stays.
    const QByteArray lugar = window_settings::loadGeometry(kVentana);
    if (!lugar.isEmpty())
        restoreGeometry(lugar);
}

// Builds the filter and copies its widget pointers into this window's fields. codprov, nomprov and
// the buttons are therefore the filter's own widgets under a second name, not separate ones.
FiltroCodigo* Tbrwhorasprof::panelFiltro()
{
    FiltroCodigo::Opciones opciones;
    opciones.etiqueta = QStringLiteral("Profesor");
    opciones.pistaElegir = QStringLiteral("Buscar profesor");
    opciones.pistaTodos = QStringLiteral("Todos los profesores");
    opciones.todos = QStringLiteral("TODOS LOS PROFESORES");
    opciones.inexistente = QStringLiteral("Profesor inexistente");
    opciones.lee = profesorDelFiltro;
    opciones.nombre = FiltroCodigo::nombreEn(QStringLiteral("prof"));
    opciones.elige = eligeProfesor;
    // Called with the teacher number to show. The order is set first and the range laid on it: 7
    // gives the range 7 to 7, while 0 removes the range and every teacher's rows appear.
    opciones.aplica = [this](double profesor) {
        ejecuta([&] {
            horas().setIndexName(QString());
            if (profesor == 0)
                horas().cancelRange();
            else
                horas().setRange({profesor}, {profesor});
        });
    };
    filtro = new FiltroCodigo(std::move(opciones), this);
    codprov = filtro->codprov;
    nomprov = filtro->nomprov;
    bproveedor = filtro->bproveedor;
    btodos = filtro->btodos;
    bsalir = filtro->bsalir;
    filtro->anade(barra);
    connect(filtro, &FiltroCodigo::haciaLista, this, [this] { DBGrid1->setFocus(Qt::TabFocusReason); });
    connect(filtro, &FiltroCodigo::salir, this, [this] {
        // Inside an MDI area the surrounding frame has to be closed, or it would be left behind
        // empty; without a frame the window closes itself.
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
            marco->close();
        else
            close();
    });
    return filtro;
}

Tbrwhorasprof::~Tbrwhorasprof() { restauraTabla(); }

engine::Table& Tbrwhorasprof::horas() const { return dm1()->dataset(QStringLiteral("hprof")); }

// Runs a table operation and ends its failures here: an Abort passes in silence, a DbError is
// shown to the user, and other exceptions go on to the caller. Code after the call runs even when
// the operation failed, so steps that depend on its success belong inside the lambda.
void Tbrwhorasprof::ejecuta(const std::function<void()>& orden)
{
    try {
        orden();
    } catch (const engine::Abort&) {
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
}

bool Tbrwhorasprof::derecho(const QString& letra) const
{
    // A window opened without an option name has no right to check, so the command is allowed.
    return m_opciones.opcion.isEmpty() || tienederecho(sesion().usuarioactual, m_opciones.opcion, letra);
}

double Tbrwhorasprof::profesorFiltrado() const { return filtro->codigo(); }

void Tbrwhorasprof::btodosClick() { filtro->btodosClick(); }

bool Tbrwhorasprof::codprovExit() { return filtro->codprovExit(); }

void Tbrwhorasprof::bproveedorClick() { filtro->bproveedorClick(); }

void Tbrwhorasprof::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    // What the filter shows is what a new row gets, even when the number was typed and not yet left.
    if (!codprovExit()) {
        // An unknown number adds no row; the focus goes back to the field so it can be corrected.
        devuelveFoco(codprov);
        return;
    }
    if (profesorFiltrado() == 0) // a teacher must be chosen first
        return;
    ejecuta([this] {
        // The row must exist before its fields can be set, and both values are set before the card
        // opens so that it shows them. If append fails, ejecuta leaves the lambda and no card
        // appears.
        horas().append();
        horas().field(QStringLiteral("Prof")).setValue(profesorFiltrado());
        horas().field(QStringLiteral("Fecha")).setValue(QDate::currentDate());
        abrirficha<Tdlghorasprof>();
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwhorasprof::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ejecuta([this] {
        ajustafinal(horas());
        // This return leaves just the lambda; with no row there is nothing to put in edit mode.
        if (horas().isEmpty())
            return;
        horas().edit();
        abrirficha<Tdlghorasprof>();
    });
}

void Tbrwhorasprof::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([this] {
        ajustafinal(horas());
        // The order of the tests matters: on an empty list the confirmation is not asked.
        if (!horas().isEmpty() && confirmaborrado())
            horas().deleteRecord();
    });
}

void Tbrwhorasprof::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events can come again, for instance after hiding the window; later ones must not reset
    // the teacher chosen or move the row.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // The filter is cleared before moving to the end, so the row reached is the last of all
    // teachers, not of a range left on the table.
    btodosClick();
    ejecuta([this] { horas().last(); });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwhorasprof::restauraTabla()
{
    if (m_cerrada)
        return;
    m_cerrada = true;
    // Geometry and columns are read from live widgets, so this runs while the window and its grid
    // still exist.
    window_settings::saveGeometry(kVentana, saveGeometry());
    window_settings::saveGrid(kVentana, DBGrid1->currentLayout());
    // The destructor can run after the data module has gone, so dm1() is tested and the table is
    // searched for instead of being taken through horas().
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("hprof")) : nullptr;
    if (tabla && tabla->isOpen())
        ejecuta([tabla] {
            // hprof belongs to the data module and outlives this window; a teacher's range left on
            // it would hide rows from its next user.
            tabla->setIndexName(QString());
            tabla->cancelRange();
        });
}

void Tbrwhorasprof::closeEvent(QCloseEvent* event)
{
    restauraTabla();
    QWidget::closeEvent(event);
}
