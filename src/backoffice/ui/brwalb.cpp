/*
 * Shows the delivery notes in a grid with the lines of the current note below, and starts
 * creating, editing, deleting and printing them. The views share one table, alb of dm1(), and
 * differ only in the index and range set on it: one series by number, all notes by name, or one
 * student's notes. m_alumno tells which view is on: empty means the order combo rules, otherwise
 * that student's range does. Creating, editing and printing may move the cursor or change the
 * range, so they end in vuelveANota, which rebuilds the view and then goes back to the note.
 */
#include "backoffice/ui/brwalb.h"

#include "backoffice/cabeceras_venta.h"
#include "backoffice/ui/dlgalb.h"
#include "backoffice/ui/filtro_alumno_documentos.h"
#include "backoffice/ui/impresion_documentos_venta.h"
#include "backoffice/ui/ventana_documentos_venta.h"
#include "core/message_service.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kImporte = QStringLiteral("#,0.00");
const QString kSerie = QStringLiteral("A");

engine::Table& lalb() { return dm1()->dataset(QStringLiteral("lalb")); }
engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }

// Text that is not wholly a number counts as 0: " 125 " gives 125, while "" and "12a" give 0, so a
// search by number then starts from the lowest numbers of the series.
double numeroTecleado(const QString& texto)
{
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

} // namespace

Tbrwalb::Tbrwalb(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Albaranes alumnos. Horas, libros, comedor, etc."));

    m_filtro = new FiltroAlumnoDocumentos(
        this, QStringLiteral("bcli"), QStringLiteral("Buscar un alumno"), QStringLiteral("TODOS LOS ALUMNOS"),
        QStringLiteral("alumno no existe"),
        {[this](const QString& codigo, const QString&) { filtraAlumno(codigo); }, [this] { btodasClick(); }});
    // The filter object creates these three widgets; the window only keeps pointers to them, to
    // lay them out and set their texts.
    codcli = m_filtro->codigo;
    codcli->setObjectName(QStringLiteral("codcli"));
    bcli = m_filtro->elige;
    nomcli = m_filtro->nombre;
    nomcli->setObjectName(QStringLiteral("nomcli"));
    btodas = new QToolButton(this);
    btodas->setObjectName(QStringLiteral("btodas"));
    btodas->setText(QStringLiteral("Todos"));
    btodas->setToolTip(QStringLiteral("Todos los alumnos"));
    btodas->setFocusPolicy(Qt::NoFocus);
    tipo = new QComboBox(this);
    tipo->setObjectName(QStringLiteral("tipo"));
    // The item's data is the series itself: the range, the search by number and a new note all
    // take it from here.
    tipo->addItem(QStringLiteral("Albaranes"), kSerie);

    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    imprimiralb = accion("imprimiralb", QStringLiteral("Imprimir albarán"), QStyle::SP_FileDialogContentsView);
    barra->addSeparator();
    // alb() goes through dm1(), so a missing data module is answered with a null table instead of
    // being dereferenced.
    anadeNavegador([] { return dm1() ? &alb() : nullptr; });
    barra->addSeparator();
    clave = new QLineEdit(this);
    clave->setObjectName(QStringLiteral("clave"));
    clave->setMaximumWidth(180);
    // Lets eventFilter see clave gaining focus.
    clave->installEventFilter(this);
    indice = new QComboBox(this);
    indice->setObjectName(QStringLiteral("indice"));
    // The positions must match Orden: 0 is PorNumero, 1 PorNombre and 2, the blank item, SinOrden.
    indice->addItems({QStringLiteral("Nº Albaran"), QStringLiteral("Nombre Alumno"), QString()});
    barra->addWidget(clave);
    // A widget placed in a toolbar is shown or hidden through the action addWidget returns, so
    // that action is kept rather than relying on the combo's own visibility.
    m_indiceEnBarra = barra->addWidget(indice);

    configuraRejilla(dm1()->dataSource(QStringLiteral("dsalb")),
                     {{QStringLiteral("Serie"), QStringLiteral("S"), 25, true, {}},
                      {QStringLiteral("Albaran"), QStringLiteral("Albaran"), 70, true, QStringLiteral("0")},
                      {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
                      {QStringLiteral("Cliente"), QStringLiteral("Alumno"), 60, true, {}},
                      {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 200, true, {}},
                      {QStringLiteral("tbase"), QStringLiteral("Base Imp."), 80, true, kImporte},
                      {QStringLiteral("total"), QStringLiteral("Total"), 80, true, kImporte},
                      {QStringLiteral("Factura"), QStringLiteral("Factura"), 60, true, QStringLiteral("0")},
                      {QStringLiteral("Fechafac"), QStringLiteral("Fecha Fra."), 80, true, {}}});
    DBGrid2 = rejillaLineasVenta(this, QStringLiteral("dslalb"), true);

    connect(nuevo, &QAction::triggered, this, &Tbrwalb::nuevoClick);
    connect(borrar, &QAction::triggered, this, &Tbrwalb::borrarClick);
    connect(editar, &QAction::triggered, this, &Tbrwalb::editarClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwalb::cierraVentana);
    connect(imprimiralb, &QAction::triggered, this, &Tbrwalb::imprimiralbClick);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwalb::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwalb::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwalb::borrarClick);
    connect(btodas, &QToolButton::clicked, this, &Tbrwalb::btodasClick);
    // activated comes only from the user's choice, so the setCurrentIndex inside indiceChange does
    // not call it again. Likewise textEdited ignores clave->clear(), which therefore starts no
    // search.
    connect(indice, &QComboBox::activated, this, &Tbrwalb::indiceChange);
    connect(clave, &QLineEdit::textEdited, this, &Tbrwalb::claveChange);
    connect(clave, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::OtherFocusReason); });

    auto* alumno = new QHBoxLayout();
    alumno->addWidget(new QLabel(QStringLiteral("Alumno"), this));
    alumno->addLayout(controlRow({codcli, bcli, btodas, nomcli}, nomcli));
    alumno->addWidget(tipo);
    distribuyeVentanaDocumentos(this, alumno, barra, DBGrid1, DBGrid2);
}

// Closing is run from here because a virtual call still reaches this class's alCerrar; from the
// base destructor it no longer would.
Tbrwalb::~Tbrwalb() { cierraUnaVez(); }

engine::Table& Tbrwalb::alb() { return dm1()->dataset(QStringLiteral("alb")); }

void Tbrwalb::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    // A window gets a show event each time it is shown again; only the first one chooses the order
    // and the starting note, so later ones keep the user's place.
    if (m_mostrada)
        return;
    m_mostrada = true;
    // The range comes first, since last() must mean the last note of the series. Focus goes to the
    // grid at the end because indiceChange leaves it in clave.
    indiceChange(PorNumero);
    ejecuta([] { alb().last(); });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool Tbrwalb::ordenVisible() const { return m_indiceEnBarra->isVisible(); }

// Sets the index, range and search controls for an order. Values outside Orden are ignored, and
// SinOrden changes only the combo, leaving the table's index and range as they were.
void Tbrwalb::indiceChange(int orden)
{
    if (orden < PorNumero || orden > SinOrden)
        return;
    indice->setCurrentIndex(orden);
    if (orden == SinOrden)
        return;
    const bool porNumero = orden == PorNumero;
    const QString serie = tipo->currentData().toString();
    ejecuta([&] {
        if (porNumero) {
            alb().setIndexName(QString());
            // The default index starts with the series, so giving only that value at both ends
            // keeps every number of it.
            alb().setRange({serie}, {serie});
        } else {
            // The range by series belongs to the other index; by name the notes of every series
            // are listed, which is also why tipo is hidden below.
            alb().cancelRange();
            alb().setIndexName(QStringLiteral("INOMBRE"));
        }
    });
    DBGrid1->tableModel()->setHighlightedField(porNumero ? QStringLiteral("Albaran") : QStringLiteral("Nombre"));
    indice->setToolTip(porNumero ? QStringLiteral("Introduzca nº de albaran") : QStringLiteral("Introduzca nombre de cliente"));
    tipo->setVisible(porNumero);
    // filtraAlumno disables clave, and a disabled field cannot take focus, so it is enabled first.
    clave->setEnabled(true);
    clave->setFocus(Qt::OtherFocusReason);
}

// Moves to the nearest note as the user types. By number the key has two parts, as in the index:
// typing 125 with series A looks for {"A", 125}.
void Tbrwalb::claveChange(const QString& texto)
{
    ejecuta([&] {
        if (indice->currentIndex() == PorNombre)
            alb().findNearest({texto});
        else
            alb().findNearest({tipo->currentData().toString(), numeroTecleado(texto)});
    });
}

bool Tbrwalb::codcliExit() { return m_filtro->sale(); }

// Narrows the table to one student and remembers the code, so that vuelveANota can rebuild this
// view. Hiding the order combo also turns off F5, which asks ordenVisible, and the search field is
// disabled because its searches need the other indexes.
void Tbrwalb::filtraAlumno(const QString& codigo)
{
    m_alumno = codigo;
    ejecuta([&] {
        alb().cancelRange();
        alb().setIndexName(QStringLiteral("icliente"));
        alb().setRange({codigo}, {codigo});
        alb().first();
    });
    m_indiceEnBarra->setVisible(false);
    tipo->hide();
    clave->clear();
    clave->setEnabled(false);
    DBGrid1->tableModel()->setHighlightedField(QString());
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwalb::bcliClick() { m_filtro->eligeAlumno(); }

void Tbrwalb::btodasClick()
{
    // Cleared before anything else, so that a later vuelveANota follows the order combo and not
    // the former student.
    m_alumno.clear();
    m_indiceEnBarra->setVisible(true);
    indiceChange(PorNumero);
    m_filtro->limpia();
    // Written after limpia, so this text is the one that stays.
    nomcli->setText(QStringLiteral("TODOS LOS CLIENTES"));
}

// Rebuilds the view before looking for the note, because setting the index and range moves the
// cursor. With no order chosen, the notes come back by number.
void Tbrwalb::vuelveANota(const ClaveDocumento& nota)
{
    if (m_alumno.isEmpty()) {
        const int orden = indice->currentIndex() == SinOrden ? PorNumero : indice->currentIndex();
        indiceChange(orden);
    } else {
        filtraAlumno(m_alumno);
    }
    ejecuta([&] { releeDocumentos(DocumentoVenta::Albaran, nota); });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwalb::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    // Drops any student filter and returns to the series by number, so the new note falls within
    // the range whoever its student is.
    btodasClick();
    ClaveDocumento nota;
    ejecuta([&] {
        nota = nuevoDocumento(alb(), DocumentoVenta::Albaran, tipo->currentData().toString(),
                              [] { abrirficha<Tdlgalb>(); });
    });
    vuelveANota(nota);
}

void Tbrwalb::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ClaveDocumento nota;
    // The view is left as it is; vuelveANota sets up the same student or order again afterwards.
    ejecuta([&] { nota = editaDocumento(alb(), DocumentoVenta::Albaran, [] { abrirficha<Tdlgalb>(); }); });
    vuelveANota(nota);
}

void Tbrwalb::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(alb());
        // Tested before the field is read, as an empty table has no current note. The invoice test
        // then comes before the question, so the user is not asked about a note that will be
        // refused: Factura 0 goes on, 57 stops here.
        if (alb().isEmpty())
            return;
        if (alb().field(QStringLiteral("Factura")).asFloat() != 0) {
            avisoDocumento(QStringLiteral("Albaran ya está facturado"));
            return;
        }
        if (!confirmaborrado())
            return;
        borraDocumentoActual(alb(), QStringLiteral("lalb"), DocumentoVenta::Albaran);
    });
}

void Tbrwalb::imprimiralbClick()
{
    if (!derecho(QStringLiteral("I")))
        return;
    ejecuta([] {
        ajustafinal(alb());
        if (alb().isEmpty())
            return;
        // A missing student only brings a warning; the printing goes on.
        if (!alumnos().locate(QStringLiteral("Codigo"), alb().field(QStringLiteral("Cliente")).asString()))
            avisoDocumento(QStringLiteral("Alumno no existe"));
        const QString plantilla =
            dm1()->dataset(QStringLiteral("params")).field(QStringLiteral("Palbaran")).asString().trimmed();
        // Checked before the index and range are touched, so leaving here needs no restoring.
        if (plantilla.isEmpty()) {
            avisoDocumento(QStringLiteral("No hay plantilla definida"));
            return;
        }
        // The key is copied before the index changes, since the cursor may then stand on another
        // note.
        const QString serie = alb().field(QStringLiteral("Serie")).asString();
        const double numero = alb().field(QStringLiteral("Albaran")).asFloat();
        const QString indiceAntes = alb().indexName();
        // Puts back the index but not the view's range by series or student; the vuelveANota at
        // the end sets that one.
        const auto restaura = [&] {
            alb().setIndexName(indiceAntes);
            alb().cancelRange();
        };
        // The template walks the notes: only the current one.
        alb().setIndexName(QString());
        // Equal ends on the full key leave a single note, for example {"A", 125} to {"A", 125}.
        alb().setRange({serie, numero}, {serie, numero});
        printing::ImpresionPlantilla peticion = peticionDocumentoVenta(plantilla, lalb());
        peticion.salida = printing::SalidaInforme::VistaPrevia;
        try {
            printing::imprimePlantilla(peticion);
        } catch (...) {
            // Restored on failure too, or the grid would stay limited to the one printed note; the
            // error then goes on to the caller.
            restaura();
            throw;
        }
        restaura();
    });
    // Also reached after the early returns above, hence the test for an empty table before reading
    // the key.
    if (!alb().isEmpty())
        vuelveANota({alb().field(QStringLiteral("Serie")).asString(), alb().field(QStringLiteral("Albaran")).asFloat()});
}

void Tbrwalb::keyPressEvent(QKeyEvent* event)
{
    // F5 goes round the three orders, 0 to 1 to 2 and back to 0, and is left to the base class
    // while one student's notes are shown.
    if (event->key() == Qt::Key_F5 && ordenVisible()) {
        clave->clear();
        indiceChange((indice->currentIndex() + 1) % indice->count());
        return;
    }
    VentanaRejilla::keyPressEvent(event);
}

bool Tbrwalb::eventFilter(QObject* watched, QEvent* event)
{
    // Each search starts from an empty field. The event is still passed on, so the field takes
    // focus as usual.
    if (watched == clave && event->type() == QEvent::FocusIn)
        clave->clear();
    return VentanaRejilla::eventFilter(watched, event);
}

void Tbrwalb::alCerrar()
{
    // The table belongs to dm1() and outlives the window, so the index and range set here must not
    // be left on it for its next user.
    restableceDataset(QStringLiteral("alb"));
}
