/*
 * Runs the report designer window around one document, `m_documento`, which the canvas, the
 * inspector and the actions share. Actions change the document, and its signals come back to
 * `actualizaTitulo` and `actualizaAcciones`, which refresh the title and what is enabled. Leaving,
 * starting or opening a report first passes through `puedeDescartar`, which may save. Both save
 * commands end in `guardaEn`, where the document gets its name and is marked as saved.
 * Construction has a fixed order: actions, layout, menus, tool box and finally an empty template.
 */
#include "printing/diseno/disenador_plantillas.h"

#include "core/message_service.h"
#include "data/rutas.h"
#include "printing/diseno/dialogos_diseno.h"
#include "printing/diseno/inspector_diseno.h"
#include "printing/diseno/lienzo_diseno.h"
#include "printing/imprime_plantilla.h"
#include "printing/informe.h"
#include "printing/preview_window.h"
#include "printing/template_file.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace printing::diseno {

namespace {
const QString kExtension = QStringLiteral(".qr2");
constexpr double kEscalaNormal = 4; // pixels per millimetre at 100 %
}

DisenadorPlantillas::DisenadorPlantillas(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(1200, 800);

    // Neither widget has a parent here; the scroll areas become their owners in `setWidget`.
    m_lienzo = new LienzoDiseno(m_documento);
    m_inspector = new InspectorDiseno(m_documento);
    creaAcciones();

    // The layout has to exist before `creaMenus`, which reaches it through `layout()` to add the
    // menu bar and the toolbars above the body.
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    creaMenus();

    auto* cuerpo = new QSplitter(Qt::Horizontal);
    auto* desplazaLienzo = new QScrollArea;
    desplazaLienzo->setWidget(m_lienzo);
    desplazaLienzo->setWidgetResizable(true);
    desplazaLienzo->setBackgroundRole(QPalette::Dark);
    auto* desplazaInspector = new QScrollArea;
    desplazaInspector->setWidget(m_inspector);
    desplazaInspector->setWidgetResizable(true);
    desplazaInspector->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazaInspector->setMinimumWidth(340);
    cuerpo->addWidget(creaCaja());
    cuerpo->addWidget(desplazaLienzo);
    cuerpo->addWidget(desplazaInspector);
    // Only the canvas, at index 1, takes the extra width when the window grows.
    cuerpo->setStretchFactor(1, 1);
    cuerpo->setCollapsible(0, false);
    cuerpo->setSizes({110, 800, 360});
    capa->addWidget(cuerpo, 1);

    // Undoing back to the saved state, or leaving it, changes whether the report counts as
    // modified, so the title's asterisk follows the undo stack too.
    connect(&m_documento.historial(), &QUndoStack::cleanChanged, this, &DisenadorPlantillas::actualizaTitulo);
    connect(&m_documento, &DocumentoDiseno::cambiado, this, &DisenadorPlantillas::actualizaTitulo);
    connect(&m_documento, &DocumentoDiseno::seleccionCambiada, this, &DisenadorPlantillas::actualizaAcciones);
    // A tool serves for one placement. Unchecking its button fires the `toggled` handler of
    // `creaCaja`, which takes the tool away from the canvas.
    connect(m_lienzo, &LienzoDiseno::herramientaUsada, this, [this] {
        if (QAction* marcada = m_herramientas->checkedAction())
            marcada->setChecked(false);
    });
    connect(m_lienzo, &LienzoDiseno::editaComponente, this, [this](RefComponente) { m_inspector->editaOrigen(); });
    // Comes last because it refreshes the title and the actions, and so needs `m_pegar`,
    // `m_borraBanda` and the action lists already filled.
    nueva(QString());
    m_lienzo->setFocus();
}

// The name given is the one `creaMenus` searches for. With a null `metodo` the caller makes the
// connection itself. Adding the action to the window keeps its shortcut working wherever the focus
// is inside it.
QAction* DisenadorPlantillas::accion(const QString& nombre, const QString& texto, const QKeySequence& tecla,
                                     void (DisenadorPlantillas::*metodo)())
{
    auto* a = new QAction(texto, this);
    a->setObjectName(nombre);
    a->setShortcut(tecla);
    if (metodo)
        connect(a, &QAction::triggered, this, metodo);
    addAction(a);
    return a;
}

void DisenadorPlantillas::creaAcciones()
{
    accion(QStringLiteral("nuevo"), QStringLiteral("&Nuevo"), QKeySequence::New, &DisenadorPlantillas::nuevoInforme);
    accion(QStringLiteral("abrir"), QStringLiteral("&Abrir..."), QKeySequence::Open, &DisenadorPlantillas::abreInforme);
    // `guarda` and `guardaComo` return bool, so they don't fit the void method pointer of `accion`
    // and are connected through lambdas.
    connect(accion(QStringLiteral("guardar"), QStringLiteral("&Guardar"), QKeySequence::Save, nullptr),
            &QAction::triggered, this, [this] { guarda(); });
    connect(accion(QStringLiteral("guardarComo"), QStringLiteral("Guardar &como..."), QKeySequence::SaveAs, nullptr),
            &QAction::triggered, this, [this] { guardaComo(); });
    accion(QStringLiteral("vistaPrevia"), QStringLiteral("&Vista previa"), QKeySequence(Qt::Key_F9),
           &DisenadorPlantillas::vistaPrevia);
    accion(QStringLiteral("pagina"), QStringLiteral("Configurar &página..."), {}, &DisenadorPlantillas::configuraPagina);
    accion(QStringLiteral("consultas"), QStringLiteral("C&onsultas..."), {}, &DisenadorPlantillas::editaConsultas);
    connect(accion(QStringLiteral("cerrar"), QStringLiteral("&Cerrar"), {}, nullptr), &QAction::triggered, this,
            &DisenadorPlantillas::reject);

    // Actions made by the undo stack enable and disable themselves as the stack changes, so
    // `actualizaAcciones` leaves them alone.
    QAction* deshacer = m_documento.historial().createUndoAction(this, QStringLiteral("&Deshacer"));
    deshacer->setObjectName(QStringLiteral("deshacer"));
    deshacer->setShortcut(QKeySequence::Undo);
    QAction* rehacer = m_documento.historial().createRedoAction(this, QStringLiteral("&Rehacer"));
    rehacer->setObjectName(QStringLiteral("rehacer"));
    // Ctrl+Y goes first when the platform's keys lack it, since the first shortcut is the one
    // menus show; the platform's own keys stay valid.
    QList<QKeySequence> teclasRehacer = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!teclasRehacer.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        teclasRehacer.prepend(QKeySequence(Qt::CTRL | Qt::Key_Y));
    rehacer->setShortcuts(teclasRehacer);
    addAction(deshacer);
    addAction(rehacer);

    auto* cortar = accion(QStringLiteral("cortar"), QStringLiteral("Cor&tar"), QKeySequence::Cut, nullptr);
    // The copy has to come first, because it needs the selection that the deletion takes away.
    connect(cortar, &QAction::triggered, this, [this] {
        m_documento.copia();
        m_documento.borraSeleccion();
    });
    auto* copiar = accion(QStringLiteral("copiar"), QStringLiteral("&Copiar"), QKeySequence::Copy, nullptr);
    connect(copiar, &QAction::triggered, &m_documento, &DocumentoDiseno::copia);
    m_pegar = accion(QStringLiteral("pegar"), QStringLiteral("&Pegar"), QKeySequence::Paste, nullptr);
    connect(m_pegar, &QAction::triggered, &m_documento, &DocumentoDiseno::pega);
    auto* borrar = accion(QStringLiteral("eliminar"), QStringLiteral("&Eliminar"), QKeySequence::Delete, nullptr);
    connect(borrar, &QAction::triggered, &m_documento, &DocumentoDiseno::borraSeleccion);
    // Paste is left out of this list: it depends on the clipboard and the current band, not on a
    // selection.
    m_deSeleccion = {cortar, copiar, borrar};

    const std::pair<Alineacion, QString> alineaciones[] = {
        {Alineacion::Izquierda, QStringLiteral("Alinear a la izquierda")},
        {Alineacion::Derecha, QStringLiteral("Alinear a la derecha")},
        {Alineacion::Arriba, QStringLiteral("Alinear arriba")},
        {Alineacion::Abajo, QStringLiteral("Alinear abajo")},
        {Alineacion::MismoAncho, QStringLiteral("Mismo ancho")},
        {Alineacion::MismoAlto, QStringLiteral("Mismo alto")}};
    for (const auto& [como, texto] : alineaciones) {
        // The enum's number makes the object name unique for each alignment. `como` is captured by
        // copy for use after the loop.
        auto* a = accion(QStringLiteral("alinea%1").arg(static_cast<int>(como)), texto, {}, nullptr);
        a->setToolTip(texto + QStringLiteral(" (como el primero seleccionado)"));
        connect(a, &QAction::triggered, this, [this, como] { m_documento.alinea(como); });
        m_deVarios.push_back(a);
    }

    m_borraBanda = accion(QStringLiteral("eliminaBanda"), QStringLiteral("Eliminar la banda"), {}, nullptr);
    // Without a current band the pointer is null and nothing is asked.
    connect(m_borraBanda, &QAction::triggered, this, [this] {
        const Band* banda = m_documento.banda(m_documento.bandaActual());
        if (banda && pregunta(QStringLiteral("¿ Desea eliminar la banda %1 ?").arg(banda->name)))
            m_documento.borraBanda(m_documento.bandaActual());
    });

    m_ayuda = accion(QStringLiteral("ayuda"), QStringLiteral("Ayuda Generador Informes"), QKeySequence::HelpContents, nullptr);
    connect(m_ayuda, &QAction::triggered, this, [this] {
        if (m_abreAyuda)
            m_abreAyuda();
    });
    // Help stays disabled until `ponAyuda` receives a function to call.
    m_ayuda->setEnabled(false);
}

void DisenadorPlantillas::creaMenus()
{
    auto* barra = new QMenuBar(this);
    // Actions are fetched by object name, so `creaAcciones` must have run before and the names
    // must match exactly; an unknown one yields nullptr.
    auto a = [this](const char* nombre) { return findChild<QAction*>(QString::fromLatin1(nombre)); };

    QMenu* archivo = barra->addMenu(QStringLiteral("&Archivo"));
    archivo->addActions({a("nuevo"), a("abrir"), a("guardar"), a("guardarComo")});
    archivo->addSeparator();
    archivo->addActions({a("vistaPrevia"), a("pagina"), a("consultas")});
    archivo->addSeparator();
    archivo->addAction(a("cerrar"));

    QMenu* edicion = barra->addMenu(QStringLiteral("&Edición"));
    edicion->addActions({a("deshacer"), a("rehacer")});
    edicion->addSeparator();
    edicion->addActions({a("cortar"), a("copiar"), a("pegar"), a("eliminar")});
    QMenu* alinear = edicion->addMenu(QStringLiteral("&Alinear"));
    for (QAction* alineacion : m_deVarios)
        alinear->addAction(alineacion);

    QMenu* bandas = barra->addMenu(QStringLiteral("&Bandas"));
    QMenu* anade = bandas->addMenu(QStringLiteral("&Añadir banda"));
    // The menu has one entry for each kind in `tiposBanda()`, so a kind added to that list appears
    // here without further changes.
    for (BandKind tipo : tiposBanda()) {
        QAction* banda = anade->addAction(nombreTipoBanda(tipo));
        banda->setObjectName(QStringLiteral("anadeBanda%1").arg(static_cast<int>(tipo)));
        connect(banda, &QAction::triggered, this, [this, tipo] { m_documento.anadeBanda(tipo); });
    }
    bandas->addAction(m_borraBanda);

    QMenu* ayuda = barra->addMenu(QStringLiteral("A&yuda"));
    ayuda->addAction(m_ayuda);
    layout()->setMenuBar(barra);

    auto* herramientas = new QToolBar;
    herramientas->setObjectName(QStringLiteral("barraHerramientas"));
    herramientas->addActions({a("nuevo"), a("abrir"), a("guardar"), a("guardarComo")});
    herramientas->addSeparator();
    herramientas->addActions({a("deshacer"), a("rehacer"), a("cortar"), a("copiar"), a("pegar"), a("eliminar")});
    herramientas->addSeparator();
    herramientas->addActions({a("vistaPrevia"), a("pagina"), a("consultas")});
    // The cast relies on the constructor having installed a QVBoxLayout. The toolbars end up above
    // the body because they are added before it.
    static_cast<QVBoxLayout*>(layout())->addWidget(herramientas);

    auto* alineacion = new QToolBar;
    alineacion->setObjectName(QStringLiteral("barraAlineacion"));
    for (QAction* accionAlinear : m_deVarios)
        alineacion->addAction(accionAlinear);
    alineacion->addSeparator();
    auto* rejilla = new QDoubleSpinBox;
    rejilla->setObjectName(QStringLiteral("rejilla"));
    rejilla->setRange(0.5, 20);
    rejilla->setSingleStep(0.5);
    rejilla->setDecimals(1);
    rejilla->setSuffix(QStringLiteral(" mm"));
    rejilla->setValue(m_documento.rejilla());
    // Connected after the initial value is set, so filling the box does not write back to the
    // document. The canvas is repainted at once to reflect the new step.
    connect(rejilla, &QDoubleSpinBox::valueChanged, this, [this](double mm) {
        m_documento.ponRejilla(mm);
        m_lienzo->update();
    });
    alineacion->addWidget(new QLabel(QStringLiteral(" Rejilla ")));
    alineacion->addWidget(rejilla);
    auto* ajustar = new QCheckBox(QStringLiteral("Ajustar a la rejilla"));
    ajustar->setObjectName(QStringLiteral("ajustar"));
    ajustar->setChecked(m_documento.ajustar());
    connect(ajustar, &QCheckBox::toggled, this, [this](bool si) { m_documento.ponAjustar(si); });
    alineacion->addWidget(ajustar);
    alineacion->addSeparator();
    auto* zoom = new QSpinBox;
    zoom->setObjectName(QStringLiteral("zoom"));
    zoom->setRange(50, 400);
    zoom->setSingleStep(25);
    zoom->setSuffix(QStringLiteral(" %"));
    zoom->setValue(100);
    // The percentage scales the normal 4 pixels per millimetre: 150 % gives 4 * 150 / 100 = 6.
    // With the box's range of 50 to 400 the scale runs from 2 to 16.
    connect(zoom, &QSpinBox::valueChanged, this,
            [this](int porcentaje) { m_lienzo->ponEscala(kEscalaNormal * porcentaje / 100.0); });
    alineacion->addWidget(new QLabel(QStringLiteral(" Zoom ")));
    alineacion->addWidget(zoom);
    static_cast<QVBoxLayout*>(layout())->addWidget(alineacion);
}

QWidget* DisenadorPlantillas::creaCaja()
{
    auto* caja = new QToolBar;
    caja->setObjectName(QStringLiteral("cajaComponentes"));
    caja->setOrientation(Qt::Vertical);
    caja->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_herramientas = new QActionGroup(this);
    // At most one tool is checked, and the checked one can be unchecked again, which plain
    // exclusion would not allow.
    m_herramientas->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (ComponentKind tipo : tiposComponente()) {
        QAction* herramienta = caja->addAction(nombreTipoComponente(tipo));
        herramienta->setObjectName(QStringLiteral("herramienta%1").arg(static_cast<int>(tipo)));
        herramienta->setToolTip(QStringLiteral("Pulse y haga clic en una banda para colocar: %1")
                                    .arg(nombreTipoComponente(tipo).toLower()));
        herramienta->setCheckable(true);
        m_herramientas->addAction(herramienta);
        // Moving from one tool to another fires two signals, one for each button. The unchecked
        // one clears the canvas only if its own tool is still set there, so it can't drop the tool
        // just chosen, whichever signal comes first.
        connect(herramienta, &QAction::toggled, this, [this, tipo](bool marcada) {
            if (marcada)
                m_lienzo->ponHerramienta(tipo);
            else if (m_lienzo->herramienta() == tipo)
                m_lienzo->ponHerramienta(std::nullopt);
        });
    }
    return caja;
}

// An empty function is accepted and disables the action again.
void DisenadorPlantillas::ponAyuda(std::function<void()> ayuda)
{
    m_abreAyuda = std::move(ayuda);
    m_ayuda->setEnabled(static_cast<bool>(m_abreAyuda));
}

// The flag is cleared after `abre`, which sets it. False means that the name was only proposed and
// may belong to another report's file, so `guarda` asks before replacing it.
void DisenadorPlantillas::nueva(const QString& nombre)
{
    abre(ReportTemplate{}, nombre);
    m_nombreEsSuyo = false;
}

// Every template enters the window here, new or loaded. The title and the actions are refreshed
// explicitly after the name and the flag are set.
void DisenadorPlantillas::abre(ReportTemplate plantilla, const QString& nombre)
{
    m_documento.abre(std::move(plantilla), nombre);
    m_nombreEsSuyo = true;
    actualizaTitulo();
    actualizaAcciones();
}

void DisenadorPlantillas::actualizaTitulo()
{
    const QString nombre = m_documento.nombre().isEmpty() ? QStringLiteral("Sin nombre") : m_documento.nombre();
    setWindowTitle(QStringLiteral("Diseñador de informes - %1%2").arg(nombre, m_documento.modificado() ? "*" : ""));
    // Paste is worked out here as well as in `actualizaAcciones`, because the document's
    // `cambiado` signal leads only to this method.
    m_pegar->setEnabled(m_documento.puedePegar() && m_documento.bandaActual() >= 0);
}

// With one component selected, cut, copy and delete are enabled; aligning needs at least two, as
// it takes the first one as the model.
void DisenadorPlantillas::actualizaAcciones()
{
    const size_t seleccionados = m_documento.seleccion().size();
    for (QAction* a : m_deSeleccion)
        a->setEnabled(seleccionados > 0);
    for (QAction* a : m_deVarios)
        a->setEnabled(seleccionados > 1);
    m_borraBanda->setEnabled(m_documento.bandaActual() >= 0);
    m_pegar->setEnabled(m_documento.puedePegar() && m_documento.bandaActual() >= 0);
}

// True only when the report has been written, which `puedeDescartar` relies on. A report without a
// name, or a refusal to replace an existing one, goes on to `guardaComo` so that another name can
// be given.
bool DisenadorPlantillas::guarda()
{
    const QString& nombre = m_documento.nombre();
    if (nombre.isEmpty())
        return guardaComo();
    // A new template never goes silently over another one that has its name ("Nuevo.QR2").
    if (!m_nombreEsSuyo && !ficheroPlantilla(nombre).isEmpty() &&
        !pregunta(QStringLiteral("El informe %1 ya existe. ¿ Desea reemplazarlo ?").arg(nombre)))
        return guardaComo();
    return guardaEn(nombre);
}

bool DisenadorPlantillas::guardaComo()
{
    const QString propuesto = m_documento.nombre().isEmpty() ? QStringLiteral("Nuevo") + kExtension : m_documento.nombre();
    const PromptAnswer respuesta =
        pideTexto(QStringLiteral("Guardar como"), QStringLiteral("Nombre del informe en la carpeta de informes:"), propuesto);
    if (!respuesta.accepted)
        return false;
    QString nombre = respuesta.text.trimmed();
    // The extension is added only when the name has none: "Ventas" becomes "Ventas.qr2", while
    // "Ventas.QR2" is kept as typed.
    if (QFileInfo(nombre).suffix().isEmpty())
        nombre += kExtension;
    const QString existente = ficheroPlantilla(nombre);
    if (!existente.isEmpty() && QFileInfo(existente).fileName().compare(m_documento.nombre(), Qt::CaseInsensitive) != 0 &&
        !pregunta(QStringLiteral("El informe %1 ya existe. ¿ Desea reemplazarlo ?").arg(nombre)))
        return false;
    return guardaEn(nombre);
}

// Writes the document and, only after that succeeds, updates its state. On a failure the user is
// told and false is returned with the name and the modified mark unchanged, so the changes still
// count as unsaved.
bool DisenadorPlantillas::guardaEn(const QString& nombre)
{
    const QString fichero = ficheroParaGuardar(nombre);
    if (fichero.isEmpty()) {
        mensajeError(QStringLiteral("Escriba solo el nombre del informe, sin carpeta: \"%1\" no vale.").arg(nombre));
        return false;
    }
    // The reports folder is created if it is missing, before the file is written into it.
    QDir().mkpath(QFileInfo(fichero).absolutePath());
    if (!saveTemplate(m_documento.plantilla(), fichero)) {
        mensajeError(QStringLiteral("No se ha podido guardar el informe %1; el fichero anterior sigue como estaba.")
                         .arg(nombre));
        return false;
    }
    // The document takes the file name from the path written, not from the text typed, and the
    // callback gets the same name.
    const QString guardado = QFileInfo(fichero).fileName();
    m_documento.ponNombre(guardado);
    // Marked as saved before the title is refreshed, so the asterisk goes. The flag makes later
    // saves under this name go ahead without a question.
    m_documento.marcaGuardado();
    m_nombreEsSuyo = true;
    actualizaTitulo();
    if (alGuardar)
        alGuardar(guardado);
    return true;
}

// Tells whether the current report may be replaced or closed. An unmodified one may, without
// asking. "Yes" counts only if the save works, so a failed or cancelled save keeps the report
// open; "No" gives the changes up, and any other answer stays.
bool DisenadorPlantillas::puedeDescartar()
{
    if (!m_documento.modificado())
        return true;
    const MessageButton respuesta = MessageService::instance().show(MessageRequest{
        QStringLiteral("¿ Desea guardar los cambios del informe ?"), QStringLiteral("Atención"), MessageIcon::Question,
        MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Yes});
    if (respuesta == MessageButton::Yes)
        return guarda();
    return respuesta == MessageButton::No;
}

// QDialog brings Escape and the window's close button here too, so they ask about unsaved changes
// just as the menu entry does.
void DisenadorPlantillas::reject()
{
    if (puedeDescartar())
        QDialog::reject();
}

void DisenadorPlantillas::nuevoInforme()
{
    if (puedeDescartar())
        nueva(QString());
}

// Unsaved changes are settled before the list is shown. The document is replaced only in the last
// step, so cancelling the list or failing to load leaves the current report in place.
void DisenadorPlantillas::abreInforme()
{
    if (!puedeDescartar())
        return;
    // QDir's name filters ignore case unless told otherwise, so files ending in ".QR2" are listed
    // as well.
    const QStringList nombres =
        QDir(rutas().dirinformes).entryList({QStringLiteral("*") + kExtension}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (nombres.isEmpty()) {
        mensajeInformacion(QStringLiteral("No hay informes en la carpeta de informes."));
        return;
    }
    bool elegido = false;
    // The list is not editable, so the answer is one of the names offered; `elegido` tells an
    // accepted choice from a cancelled one.
    const QString nombre =
        QInputDialog::getItem(this, QStringLiteral("Abrir informe"), QStringLiteral("Informe:"), nombres, 0, false, &elegido);
    if (!elegido)
        return;
    QString error;
    std::optional<ReportTemplate> plantilla = loadTemplate(ficheroPlantilla(nombre), &error);
    if (!plantilla) {
        mensajeError(QStringLiteral("No se puede abrir el informe %1: %2.").arg(nombre, error));
        return;
    }
    abre(std::move(*plantilla), nombre);
}

void DisenadorPlantillas::vistaPrevia()
{
    // The preview is made from the template in memory, so it shows changes not yet saved.
    Informe informe(m_documento.plantilla());
    const std::shared_ptr<const RenderedDocument> paginas = informe.prepara();
    // No pages is not always an error: without an error text the user is told that there is
    // nothing to show.
    if (!paginas || paginas->isEmpty()) {
        mensajeAviso(informe.error().isEmpty() ? QStringLiteral("El informe no tiene nada que mostrar.")
                                               : QStringLiteral("No se puede mostrar el informe: %1.").arg(informe.error()));
        return;
    }
    // A window of the designer's own, so that the modal designer does not block it.
    auto* ventana = new PreviewWindow(paginas, informe.impresora(), this);
    // `show` returns at once and `informe` is destroyed on leaving, while the pages are held by a
    // shared pointer that can outlive it.
    ventana->show();
}

void DisenadorPlantillas::configuraPagina()
{
    // The dialog edits a copy, and the document changes only through `cambiaPlantilla` after
    // acceptance, with a text that describes the change.
    ReportTemplate copia = m_documento.plantilla();
    if (editaPagina(copia, this))
        m_documento.cambiaPlantilla([&](ReportTemplate& r) { r = copia; }, QStringLiteral("Configurar página"));
}

void DisenadorPlantillas::editaConsultas()
{
    std::vector<QuerySpec> consultas = m_documento.plantilla().queries;
    std::vector<std::pair<QString, QString>> renombres;
    // The `diseno::` prefix is needed because this method has the same name and hides the free
    // function. The renames travel with the queries so that the document learns which old name
    // each renamed one had.
    if (diseno::editaConsultas(consultas, this, &renombres))
        m_documento.cambiaConsultas(std::move(consultas), renombres);
}

} // namespace printing::diseno
