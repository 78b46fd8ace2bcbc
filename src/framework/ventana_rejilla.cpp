/*
 * Builds a toolbar-and-grid window over one dataset and keeps its placement and columns from one
 * opening to the next. A subclass calls configuraRejilla to attach the dataset and adds its
 * buttons with accion and anadeNavegador. Closing and destruction both lead to cierraUnaVez, which
 * runs alCerrar and then saves the settings. The moves and alCerrar run inside ejecuta, so engine
 * errors are shown instead of leaving the window.
 */
#include "framework/ventana_rejilla.h"

#include "data/derechos.h"
#include "data/globales.h"
#include "engine/cursor.h"
#include "framework/record_rules.h"
#include "framework/window_settings.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QToolBar>

namespace {

// The name is that of the object's class at the moment of the call; while a base destructor runs
// it is already the base's, so a subclass must store its settings from its own destructor.
QString claveAjustes(const QWidget* ventana) { return QString::fromLatin1(ventana->metaObject()->className()); }

} // namespace

VentanaRejilla::VentanaRejilla(const OpcionesVentana& opciones, QWidget* parent)
    : QWidget(parent), m_opciones(opciones)
{
    setAttribute(Qt::WA_DeleteOnClose);
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setIconSize(QSize(20, 20));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    resize(720, 440);
}

VentanaRejilla::~VentanaRejilla() { cierraUnaVez(); }

void VentanaRejilla::configuraRejilla(engine::DataSource* fuente, const GridLayout& columnas)
{
    auto* modelo = new TableModel(fuente, this);
    modelo->setLayout(window_settings::loadGrid(claveAjustes(this), columnas));
    DBGrid1->setTableModel(modelo);
    const QByteArray lugar = window_settings::loadGeometry(claveAjustes(this));
    if (!lugar.isEmpty())
        restoreGeometry(lugar);
}

QAction* VentanaRejilla::accion(const char* nombre, const QString& pista, QStyle::StandardPixmap icono)
{
    QAction* a = barra->addAction(style()->standardIcon(icono), pista);
    a->setObjectName(QString::fromLatin1(nombre));
    a->setToolTip(pista);
    return a;
}

void VentanaRejilla::anadeNavegador(std::function<engine::Cursor*()> dataset)
{
    // Makes the slot for one move. The getter is asked at each click, so the dataset may change or
    // be missing; with none, the click does nothing.
    const auto mueve = [this, dataset](void (engine::Cursor::*paso)()) {
        return [this, dataset, paso] {
            ejecuta([&] {
                if (engine::Cursor* cursor = dataset())
                    (cursor->*paso)();
            });
        };
    };
    const struct {
        const char* nombre;
        const char* pista;
        QStyle::StandardPixmap icono;
        void (engine::Cursor::*paso)();
    } pasos[] = {{"primero", "Principio", QStyle::SP_MediaSkipBackward, &engine::Cursor::first},
                 {"anterior", "Registro anterior", QStyle::SP_MediaSeekBackward, &engine::Cursor::prior},
                 {"siguiente", "Siguiente registro", QStyle::SP_MediaSeekForward, &engine::Cursor::next},
                 {"ultimo", "Final", QStyle::SP_MediaSkipForward, &engine::Cursor::last}};
    for (const auto& p : pasos) {
        QAction* a = barra->addAction(style()->standardIcon(p.icono), QString());
        a->setObjectName(QString::fromLatin1(p.nombre));
        a->setToolTip(QString::fromUtf8(p.pista));
        connect(a, &QAction::triggered, this, mueve(p.paso));
    }
}

bool VentanaRejilla::derecho(const QString& letra) const
{
    return m_opciones.opcion.isEmpty() || tienederecho(sesion().usuarioactual, m_opciones.opcion, letra);
}

void VentanaRejilla::ejecuta(const std::function<void()>& operacion) { protegido(operacion); }

void VentanaRejilla::cierraVentana()
{
    // The frame passes its close on to the widget inside it, so closeEvent still runs.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget()))
        marco->close();
    else
        close();
}

void VentanaRejilla::cierraUnaVez()
{
    if (m_cerrada)
        return;
    // Set before the work, so a close that comes in while alCerrar runs does nothing.
    m_cerrada = true;
    // An engine failure here is shown and does not stop the settings from being saved.
    ejecuta([this] { alCerrar(); });
    window_settings::saveGeometry(claveAjustes(this), saveGeometry());
    if (DBGrid1->tableModel())
        window_settings::saveGrid(claveAjustes(this), DBGrid1->currentLayout());
}

void VentanaRejilla::closeEvent(QCloseEvent* event)
{
    cierraUnaVez();
    QWidget::closeEvent(event);
}
