/*
 * Builds the main window around an MDI area: menus, ribbon and status bar, the first two generated
 * from the command table. Each menu action and ribbon button is stored with a pointer to its
 * command, and a single refresh enables or disables them by asking whether that command is
 * available. A timer keeps the date and the database locks up to date. Closing the window needs
 * the user's consent and that of the open windows, while the end of the system session is refused.
 */
#include "shell/ui/main_window.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/session.h"
#include "framework/key_conventions.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "shell/comandos.h"
#include "shell/enlaces.h"
#include "shell/estilos.h"
#include "shell/ui/area_fondo.h"
#include "shell/ui/barra_estado.h"
#include "shell/ui/cinta.h"
#include "shell/ui/dispodlg.h"
#include "shell/ui/hoja_estilo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QSessionManager>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// The form's colour: red 240, green 202, blue 166.
const QColor kColorFormulario(240, 202, 166);

// The colour of each ribbon page's icons.
QColor colorDePagina(int pagina)
{
    static const QColor colores[] = {QColor(52, 101, 164), QColor(78, 154, 6), QColor(206, 92, 0), QColor(117, 80, 123),
                                     QColor(85, 87, 83)};
    // The five colours repeat on further pages: page 5 takes the colour of page 0 again.
    return colores[pagina % 5];
}

// Gives the items of a menu hot keys the way the menus of the original did: the first letter of
// the caption not yet taken in that menu.
void ponTeclasRapidas(QMenu* menu)
{
    QSet<QChar> tomadas;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QString text = action->text();
        // In a menu with "Archivo" and then "Alumnos", the first becomes "&Archivo" and the second
        // "A&lumnos", since the a is taken. Case is ignored. A caption whose letters are all taken
        // keeps its text and gets no hot key.
        for (int i = 0; i < text.size(); ++i) {
            const QChar letra = text[i].toLower();
            if (text[i].isLetter() && !tomadas.contains(letra)) {
                tomadas.insert(letra);
                text.insert(i, QLatin1Char('&'));
                break;
            }
        }
        action->setText(text);
    }
}

} // namespace

// Opening addresses and starting programs go through two callable members, which begin with Qt's
// own functions. The rest of the constructor depends on order: the style is applied after the
// ribbon and the status bar exist, and the commands are refreshed once their actions and buttons
// have been made.
Twndprincipal::Twndprincipal()
    : dirAplicacion(QCoreApplication::applicationDirPath())
    , abreDireccion([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , iniciaPrograma([](const QString& programa, const QStringList& argumentos) {
        return QProcess::startDetached(programa, argumentos);
    })
    , m_area(new AreaFondo(this))
    , m_dispodlg(new Tdispodlg(this))
{
    setObjectName(QStringLiteral("wndprincipal"));
    setWindowTitle(captionBase());
    m_area->setBackground(kColorFormulario);
    setCentralWidget(m_area);
    // Registers the area for code outside this class; the destructor takes it back.
    setAreaMdi(m_area);
    if (!rutas().dirprograma.isEmpty())
        m_area->cargaFondo(rutas().dirprograma + QStringLiteral("/bmp/fondo800x600.bmp"));
    connect(m_area, &QMdiArea::subWindowActivated, m_area, &AreaFondo::organizaIconos);

    registraPropios();
    creaMenus();
    creaCinta();
    creaBarra();
    // aplicaEstilo touches the ribbon's tool bar, the style button and the status bar, so it
    // cannot run before creaCinta and creaBarra. With no saved style the widgets keep their
    // default look.
    if (const std::optional<int> estilo = estiloGuardado())
        aplicaEstilo(*estilo);
    actualizaComandos();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kIntervaloTimer1);
    connect(Timer1, &QTimer::timeout, this, &Twndprincipal::Timer1Timer);
    Timer1->start();

    KeyConventions::install().setF1Handler([] { ventanas::abre(QStringLiteral("Tfeuro")); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Twndprincipal::finDeSesion);
    resize(1024, 700);
}

// Clears the registered area only if it is still this window's, so that no pointer to a dying
// widget remains and an area registered since then by someone else is left alone.
Twndprincipal::~Twndprincipal()
{
    if (areaMdi() == m_area)
        setAreaMdi(nullptr);
}

QMdiArea* Twndprincipal::area() const { return m_area; }

// Makes one menu per title and fills it with the commands that name it and have a menu caption.
// The last title is reserved for the window menu, which is built apart.
void Twndprincipal::creaMenus()
{
    const QStringList& menus = menusPrincipales();
    for (const QString& titulo : menus) {
        if (titulo == menus.last()) {
            creaMenuVentana();
            continue;
        }
        QMenu* menu = menuBar()->addMenu(QLatin1Char('&') + titulo);
        menu->setObjectName(titulo);
        for (const Comando& comando : comandos()) {
            if (comando.menuPrincipal != titulo || comando.menu.isEmpty())
                continue;
            // A separator is skipped while the menu is empty, so a menu does not start with a line
            // even if its first command asks for one.
            if (comando.separado && !menu->isEmpty())
                menu->addSeparator();
            QAction* action = menu->addAction(comando.menu);
            // The caption is read when the action is triggered, after ponTeclasRapidas has run, so
            // haceClick receives it with the & in place.
            connect(action, &QAction::triggered, this, [this, action, titulo] { haceClick(titulo, action->text()); });
            // Keeps the address of the command, so the table behind comandos() must stay in place
            // while this window lives. The same holds for the ribbon buttons.
            m_acciones.append({action, &comando});
        }
        ponTeclasRapidas(menu);
        // Availability may have changed since the menu was last open, so it is worked out again
        // just before showing.
        connect(menu, &QMenu::aboutToShow, this, &Twndprincipal::actualizaComandos);
    }
}

void Twndprincipal::creaMenuVentana()
{
    m_ventana = menuBar()->addMenu(QStringLiteral("&Ventana"));
    m_ventana->setObjectName(QStringLiteral("Ventana1"));
    m_ventana->addAction(QStringLiteral("Mosaico vertical"), this, [this] { m_area->mosaico(Qt::Vertical); });
    m_ventana->addAction(QStringLiteral("Mosaico horizontal"), this, [this] { m_area->mosaico(Qt::Horizontal); });
    m_ventana->addAction(QStringLiteral("Cascada"), m_area, &QMdiArea::cascadeSubWindows);
    m_ventana->addAction(QStringLiteral("Organizar"), m_area, &AreaFondo::organizaIconos);
    m_ventana->addAction(QStringLiteral("Minimizar todas"), this, [this] {
        // Noted before the loop, because minimising windows can move the activation to another
        // one.
        QMdiSubWindow* activa = m_area->activeSubWindow();
        for (QMdiSubWindow* w : m_area->subWindowList())
            w->showMinimized();
        if (activa)
            activa->showMinimized();
    });
    m_ventana->addAction(QStringLiteral("Maximizar todas"), this, [this] {
        for (QMdiSubWindow* w : m_area->subWindowList())
            w->showNormal();
    });
    m_ventana->addAction(QStringLiteral("Cerrar todas"), m_area, &QMdiArea::closeAllSubWindows);
    QAction* lista = m_ventana->addSeparator();
    // The open windows, listed after the separator each time the menu opens.
    connect(m_ventana, &QMenu::aboutToShow, this, [this, lista] {
        // The loop walks a copy of the action list, so deleting does not disturb its indexes.
        // Deleting an action also takes it out of the menu, which clears the entries of the
        // previous opening.
        const QList<QAction*> actions = m_ventana->actions();
        for (qsizetype i = actions.indexOf(lista) + 1; i < actions.size(); ++i)
            delete actions[i];
        int n = 0;
        for (QMdiSubWindow* w : m_area->subWindowList()) {
            // The number comes first and carries the hot key: the second window reads "&2" and its
            // title. From the tenth on only the first digit is marked, so 10 shares its key with
            // 1.
            QAction* action = m_ventana->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
            action->setCheckable(true);
            action->setChecked(w == m_area->activeSubWindow());
            connect(action, &QAction::triggered, m_area, [this, w] {
                // A minimised window is restored first; activating it alone would leave it as an
                // icon.
                if (w->isMinimized())
                    w->showNormal();
                m_area->setActiveSubWindow(w);
            });
        }
    });
}

// Walks pages, then groups, then commands, and puts a button in a group for each command that
// names it and has a button caption. The tool bar that holds the ribbon is added at the end and is
// fixed in place.
void Twndprincipal::creaCinta()
{
    m_cinta = new Cinta(this);
    const QVector<PaginaCinta>& paginas = paginasCinta();
    for (int p = 0; p < paginas.size(); ++p) {
        const int pagina = m_cinta->addPagina(paginas[p].titulo);
        for (const QString& titulo : paginas[p].grupos) {
            QWidget* grupo = m_cinta->addGrupo(pagina, titulo);
            for (const Comando& comando : comandos()) {
                if (comando.grupo != titulo || comando.boton.isEmpty())
                    continue;
                QToolButton* boton = m_cinta->addBoton(grupo, comando.boton, colorDePagina(p));
                boton->setProperty("tag", comando.tag);
                boton->setProperty("comando", comando.boton);
                // Commands with a tag share aceClick, which tells them apart by the number stored
                // on the button. Those with tag 0 have nothing to tell them apart, so their click
                // carries a pointer to the command itself and runs it directly.
                if (comando.tag != 0)
                    connect(boton, &QToolButton::clicked, this, [this, boton] { aceClick(boton->property("tag").toInt()); });
                else
                    connect(boton, &QToolButton::clicked, this, [this, c = &comando] { ejecuta(*c); });
                m_botones.append({boton, &comando});
            }
            // The style button has a menu of its own, so it is added by hand to the group with
            // this title.
            if (titulo == QLatin1String("Estilo"))
                creaBotonEstilo(grupo, colorDePagina(p));
        }
    }
    connect(m_cinta->pestanas(), &QTabBar::currentChanged, this, &Twndprincipal::actualizaComandos);
    m_barraCinta = addToolBar(QStringLiteral("Cinta"));
    m_barraCinta->setObjectName(QStringLiteral("barraCinta"));
    m_barraCinta->setMovable(false);
    m_barraCinta->setFloatable(false);
    m_barraCinta->setContextMenuPolicy(Qt::PreventContextMenu); // the ribbon cannot be hidden
    m_barraCinta->setContentsMargins(0, 0, 0, 0);
    m_barraCinta->addWidget(m_cinta);
}

void Twndprincipal::creaBotonEstilo(QWidget* grupo, const QColor& color)
{
    m_botonEstilo = m_cinta->addBoton(grupo, QStringLiteral("Estilo"), color);
    m_botonEstilo->setObjectName(QStringLiteral("AdvGlowMenuButton1"));
    m_botonEstilo->setMinimumWidth(120); // the longest style name on one line
    m_menuEstilos = new QMenu(m_botonEstilo);
    m_menuEstilos->setObjectName(QStringLiteral("AdvPreviewMenu1"));
    const QVector<EstiloVisual>& estilos = estilosVisuales();
    // The position in estilosVisuales() is the style's number, and file1Click saves that same
    // number. Reordering the styles would make a saved choice point to another one.
    for (int numero = 0; numero < estilos.size(); ++numero) {
        QAction* action = m_menuEstilos->addAction(estilos[numero].nombre);
        action->setData(numero);
        connect(action, &QAction::triggered, this, [this, numero] { file1Click(numero); });
    }
    m_botonEstilo->setMenu(m_menuEstilos);
    // A click opens the menu at once, so the button needs no action of its own.
    m_botonEstilo->setPopupMode(QToolButton::InstantPopup);
}

void Twndprincipal::creaBarra()
{
    m_barra = new BarraEstado(this);
    setStatusBar(m_barra);
    m_barra->ponEnlaces(QStringLiteral("Página de Pumbrel"), QStringLiteral("Soporte"));
    // The address is worked out at the click, from the value dirAplicacion has then.
    connect(m_barra, &BarraEstado::lwebClick, this, [this] { PopupURL(paginaProducto(dirAplicacion)); });
    connect(m_barra, &BarraEstado::lsoporteClick, this, [this] { PopupURL(paginaSoporte(dirAplicacion)); });
}

// Runs at start, when the window is shown, when a menu built from the command table opens and when
// the ribbon changes page, so a change in availability shows up at the next of these moments.
void Twndprincipal::actualizaComandos()
{
    for (const auto& [action, comando] : m_acciones)
        action->setEnabled(disponible(*comando));
    for (const auto& [boton, comando] : m_botones)
        boton->setEnabled(disponible(*comando));
}

void Twndprincipal::showEvent(QShowEvent* event)
{
    actualizaComandos();
    QMainWindow::showEvent(event);
}

// Shows the course in the title and the status bar, and the user in the status bar. With code "07"
// and name "Tarde" the title gains " [07 Tarde]" and the bar reads "Curso: 07 Tarde". An empty
// code brings back the plain title and clears the course, whatever the name is.
void Twndprincipal::ponCaption(const QString& codigo, const QString& nombre)
{
    if (codigo.isEmpty())
        setWindowTitle(captionBase());
    else
        setWindowTitle(captionBase() + QStringLiteral(" [") + codigo + QLatin1Char(' ') + nombre + QLatin1Char(']'));
    m_barra->ponCurso(codigo.isEmpty() ? QString() : QStringLiteral("Curso: %1 %2").arg(codigo, nombre));
    QString usuario;
    // Without the data module the name stays empty and the user label is cleared; otherwise the
    // name is looked up by the code of the session's current user.
    if (Tdm3* module = dm3())
        usuario = engine::variantToText(module->dataset(QStringLiteral("usuarios"))
                                            .lookup({QStringLiteral("Codigo")}, {sesion().usuarioactual}, QStringLiteral("Usuario")));
    m_barra->ponUsuario(usuario.isEmpty() ? QString() : QStringLiteral("Usuario: ") + usuario);
}

// The number must be a valid index of estilosVisuales(), as at() requires. The sheet is set on the
// menu bar, the ribbon's tool bar and the status bar one by one, not on the window, so it does not
// cascade into the MDI area and its windows.
void Twndprincipal::aplicaEstilo(int numero)
{
    const EstiloVisual& estilo = estilosVisuales().at(numero);
    m_estilo = numero;
    const QString hoja = hojaEstilo(estilo);
    menuBar()->setStyleSheet(hoja);
    m_barraCinta->setStyleSheet(hoja);
    m_barra->setStyleSheet(hoja);
    m_barra->ponColorEnlaces(QColor(estilo.texto));
    m_botonEstilo->setText(estilo.nombre);
}

// Used for a choice from the menu: unlike the start-up path, which only applies the saved style,
// it also saves the number.
void Twndprincipal::file1Click(int numero)
{
    aplicaEstilo(numero);
    guardaEstilo(numero);
    m_cinta->marcaPestana(1, Qt::yellow);
    update();
}

// Refreshes the date at each tick, so it changes after midnight without a restart, and then renews
// the locks of the open databases. With no current session only the date is updated.
void Twndprincipal::Timer1Timer()
{
    m_barra->ponFecha(QDate::currentDate());
    engine::Session* session = engine::Session::current();
    if (!session)
        return;
    // The try surrounds the whole loop: a DbError is shown and ends this round, and the next tick
    // starts again from the first database.
    try {
        for (engine::Database* database : session->openDatabases())
            database->locks().heartbeat();
    } catch (const engine::DbError& e) {
        mensajeError(e.error().displayText());
    }
}

bool Twndprincipal::aceptaFinDeSesion()
{
    mensajeAviso(QStringLiteral(" Debe salir de Dornak antes de apagar el sistema "));
    return false;
}

void Twndprincipal::finDeSesion(QSessionManager& manager)
{
    // The message needs the session manager's leave to interact; without it the refusal stands alone.
    if (manager.allowsInteraction()) {
        // The answer is not used, because the cancel below runs on both paths; the call is made
        // for its message.
        aceptaFinDeSesion();
        // Ends the interaction that allowsInteraction granted, so the session manager can let
        // other programs have their turn.
        manager.release();
    }
    manager.cancel();
}

// Asks first, with No as the preset answer, and only then closes the inner windows, so a refusal
// leaves them untouched. The main window closes only if both steps succeed.
void Twndprincipal::closeEvent(QCloseEvent* event)
{
    if (!pregunta(QStringLiteral("¿Terminar ahora la ejecución de la aplicación?"), QStringLiteral("Atención"),
                  MessageButton::No)) {
        event->ignore();
        return;
    }
    if (!cierraVentanas()) {
        event->ignore(); // a window refused to close (its record is being edited)
        return;
    }
    event->accept();
}
