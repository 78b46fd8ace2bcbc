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
#include "framework/data_grid.h"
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

const QString kVentana = QStringLiteral("Tbrwhorasprof");
const QString kTodos = QStringLiteral("TODOS LOS PROFESORES");

const GridLayout& columnas()
{
    static const GridLayout disenadas = {{QStringLiteral("Prof"), QStringLiteral("Profesor"), 60, true, {}},
                                         {QStringLiteral("nombre"), QStringLiteral("Nombre"), 200, true, {}},
                                         {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
                                         {QStringLiteral("Horas"), QStringLiteral("Horas"), 60, true, {}},
                                         {QStringLiteral("Grupo"), QStringLiteral("Grupo"), 60, true, {}},
                                         {QStringLiteral("nomgrupo"), QStringLiteral("Descripción"), 200, true, {}}};
    return disenadas;
}

QString numero(double valor) { return engine::variantToText(valor); }

} // namespace

Tbrwhorasprof::Tbrwhorasprof(const OpcionesVentana& opciones, QWidget* parent)
    : QWidget(parent), m_opciones(opciones)
{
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
    layout->addWidget(panelFiltro());
    layout->addWidget(DBGrid1, 1);
    resize(640, 420);
    const QByteArray lugar = window_settings::loadGeometry(kVentana);
    if (!lugar.isEmpty())
        restoreGeometry(lugar);
}

QWidget* Tbrwhorasprof::panelFiltro()
{
    auto* panel = new QWidget(this);
    codprov = new QLineEdit(panel);
    codprov->setObjectName(QStringLiteral("codprov"));
    codprov->setMaxLength(7);
    codprov->setMaximumWidth(80);
    codprov->installEventFilter(this);
    nomprov = new QLineEdit(panel);
    nomprov->setObjectName(QStringLiteral("nomprov"));
    nomprov->setReadOnly(true);
    nomprov->setFocusPolicy(Qt::NoFocus);
    // The buttons take no focus: pressing one does not count as leaving the filter.
    const auto boton = [&](const char* nombre, const QString& pista, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(pista);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    bproveedor = boton("bproveedor", QStringLiteral("Buscar profesor"), QStyle::SP_FileDialogContentsView);
    btodos = boton("btodos", QStringLiteral("Todos los profesores"), QStyle::SP_DialogResetButton);
    bsalir = boton("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    connect(bproveedor, &QToolButton::clicked, this, &Tbrwhorasprof::bproveedorClick);
    connect(btodos, &QToolButton::clicked, this, &Tbrwhorasprof::btodosClick);
    connect(bsalir, &QToolButton::clicked, this, [this] {
        if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
            marco->close();
        else
            close();
    });
    connect(codprov, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::TabFocusReason); });

    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(new QLabel(QStringLiteral("Profesor"), panel));
    fila->addWidget(codprov);
    fila->addWidget(bproveedor);
    fila->addWidget(nomprov, 1);
    fila->addWidget(btodos);
    fila->addWidget(barra);
    fila->addWidget(bsalir);
    return panel;
}

Tbrwhorasprof::~Tbrwhorasprof() { restauraTabla(); }

engine::Table& Tbrwhorasprof::horas() const { return dm1()->dataset(QStringLiteral("hprof")); }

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
    return m_opciones.opcion.isEmpty() || tienederecho(sesion().usuarioactual, m_opciones.opcion, letra);
}

void Tbrwhorasprof::btodosClick()
{
    ejecuta([this] {
        horas().setIndexName(QString());
        horas().cancelRange();
    });
    m_profesor = 0;
    codprov->setText(QStringLiteral("0"));
    nomprov->setText(kTodos);
}

void Tbrwhorasprof::filtra(double profesor, const QString& nombre)
{
    ejecuta([&] {
        horas().setIndexName(QString());
        horas().setRange({profesor}, {profesor});
    });
    m_profesor = profesor;
    codprov->setText(numero(profesor));
    nomprov->setText(nombre);
}

bool Tbrwhorasprof::codprovExit()
{
    const double profesor = profesorDelFiltro(codprov->text());
    if (profesor == 0) {
        btodosClick();
        return true;
    }
    if (profesor == m_profesor) { // already showing: the list keeps its place
        codprov->setText(numero(profesor));
        return true;
    }
    engine::Table& profesores = dm1()->dataset(QStringLiteral("prof"));
    bool existe = false;
    ejecuta([&] { existe = profesores.locate(QStringLiteral("CODIGO"), profesor); });
    if (!existe) {
        mensajeError(QStringLiteral("Profesor inexistente"));
        return false;
    }
    filtra(profesor, profesores.field(QStringLiteral("NOMBRE")).asString());
    return true;
}

void Tbrwhorasprof::devuelveFoco()
{
    QPointer<QLineEdit> edit = codprov;
    QTimer::singleShot(0, edit, [edit] {
        if (edit)
            edit->setFocus(Qt::OtherFocusReason);
    });
}

void Tbrwhorasprof::bproveedorClick()
{
    const QVariant elegido = eligeProfesor();
    if (elegido.isNull()) {
        codprov->setFocus(Qt::OtherFocusReason);
        return;
    }
    filtra(engine::variantToDouble(elegido),
           dm1()->dataset(QStringLiteral("prof")).field(QStringLiteral("NOMBRE")).asString());
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwhorasprof::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    // What the filter shows is what a new row gets, even when the number was typed and not yet left.
    if (!codprovExit()) {
        devuelveFoco();
        return;
    }
    if (m_profesor == 0) // a teacher must be chosen first
        return;
    ejecuta([this] {
        horas().append();
        horas().field(QStringLiteral("Prof")).setValue(m_profesor);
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
        if (!horas().isEmpty() && confirmaborrado())
            horas().deleteRecord();
    });
}

void Tbrwhorasprof::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    btodosClick();
    ejecuta([this] { horas().last(); });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwhorasprof::restauraTabla()
{
    if (m_cerrada)
        return;
    m_cerrada = true;
    window_settings::saveGeometry(kVentana, saveGeometry());
    window_settings::saveGrid(kVentana, DBGrid1->currentLayout());
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("hprof")) : nullptr;
    if (tabla && tabla->isOpen())
        ejecuta([tabla] {
            tabla->setIndexName(QString());
            tabla->cancelRange();
        });
}

void Tbrwhorasprof::closeEvent(QCloseEvent* event)
{
    restauraTabla();
    QWidget::closeEvent(event);
}

bool Tbrwhorasprof::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != codprov)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        bproveedorClick();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // A popup or another window taking the focus is not leaving the filter.
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason && !codprovExit())
            devuelveFoco();
    }
    return QWidget::eventFilter(watched, event);
}
