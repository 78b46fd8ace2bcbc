/*
 * Edits a sale document's header through controls bound to the shared tables of dm1(), and runs
 * the operations on its lines. A line button first goes through preparaLineas(), which stores the
 * header with guardaCabecera(). The line is then written by the subclass's dialog or deleted
 * directly, and releeTrasLinea() reads everything back. Between these steps the header is kept in
 * edit state, so the bound controls stay usable. showEvent() sets up what the rest relies on: the
 * proposed number, the tariff and which controls are enabled.
 */
#include "backoffice/ui/dialogo_documento_venta.h"

#include "backoffice/cabeceras_venta.h"
#include "backoffice/ui/lineas_documento.h"
#include "backoffice/ui/ventana_documentos_venta.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_navigator.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/record_rules.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }

} // namespace

DialogoDocumentoVenta::DialogoDocumentoVenta(DocumentoVenta clase, const QString& titulo, QWidget* parent)
    : TWndDatos(parent), m_clase(clase)
{
    setWindowTitle(titulo);
    setTable(&cabecera());
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("ds") + datasetCabecera(clase));
    const auto edit = [&](const char* nombre, const QString& campo) {
        auto* e = new DbEdit(fuente, campo, this);
        e->setObjectName(QString::fromLatin1(nombre));
        return e;
    };
    mserie = edit("mserie", QStringLiteral("Serie"));
    mserie->setEnabled(false);
    mserie->setMaximumWidth(30);
    malb = edit("malb", campoNumero());
    malb->setLengthLimit(8);
    malb->setMaximumWidth(100);
    malb->setDisplayFormat(QStringLiteral("0"));
    malb->installEventFilter(this);
    mfecha = new DbDateEdit(fuente, QStringLiteral("Fecha"), this);
    mfecha->setObjectName(QStringLiteral("mfecha"));
    mcli = edit("mcli", QStringLiteral("Cliente"));
    mcli->setMaximumWidth(80);
    // The last callback runs with the students table on the record that was found. It copies the
    // name into the header and keeps the tariff, which abierto() later passes to the line dialog.
    m_alumno = new CodeLookup(mcli, {&alumnos(), QStringLiteral("Cliente"), QStringLiteral("codigo"), false,
                                     [] {
                                         const QVariant codigo = eleccion::alumno();
                                         sesion().pulsadoenter = false;
                                         return codigo;
                                     },
                                     [this] {
                                         cabecera().field(QStringLiteral("Nombre")).setValue(
                                             alumnos().field(QStringLiteral("Nombre")).value());
                                         m_tarifa = alumnos().field(QStringLiteral("Tarifa")).asString();
                                     }});
    m_alumno->setMessage(QStringLiteral("Cliente no existe"));
    m_alumno->setRefusesEmpty(true);
    bcli = m_alumno->searchButton(this);
    bcli->setObjectName(QStringLiteral("bcli"));
    bcli->setToolTip(QStringLiteral("Buscar un alumno - F2"));
    mnomcli = edit("mnomcli", QStringLiteral("Nombre"));
    mnomcli->setEnabled(false);

    gridlineas = rejillaLineasVenta(this, QStringLiteral("ds") + datasetLineas(clase), true);
    gridlineas->setObjectName(QStringLiteral("gridlineas"));
    gridlineas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Cells cannot be edited in place, so a line changes only through the buttons and their
    // transactions.
    gridlineas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridlineas->installEventFilter(this);
    m_botones = botonesLineas(this, gridlineas, [this] { masClick(); }, [this] { menosClick(); },
                              [this] { editarClick(); });
    mas = m_botones.mas;
    menos = m_botones.menos;
    editar = m_botones.editar;
    // Over the lines, as in the purchase notes: moving to another document would store this one's
    // header as it stands and leave the dialog set for the document it opened with.
    const QString lineasDocumento = datasetLineas(clase);
    navegador = new DbNavigator([lineasDocumento] { return &dm1()->dataset(lineasDocumento); }, this);
    navegador->setObjectName(QStringLiteral("navegador"));

    // This layout belongs to no widget until disponeControles() adds it to the body, so a subclass
    // has to call that once its rows are in.
    m_campos = new QFormLayout();
}

void DialogoDocumentoVenta::disponeControles(QWidget* bajoLineas)
{
    body()->addLayout(m_campos);
    body()->addWidget(gridlineas, 1);
    body()->addLayout(filaBotonesLineas(m_botones, navegador));
    if (bajoLineas)
        body()->addWidget(bajoLineas);
    setMinimumSize(760, 560);
}

QWidget* DialogoDocumentoVenta::panelTotales(const QString& tituloTotal)
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("totales"));
    auto* rejilla = new QGridLayout(panel);
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("ds") + datasetCabecera(m_clase));
    const auto cifra = [&](const QString& campo, const QString& formato) {
        auto* e = new DbEdit(fuente, campo, panel);
        e->setObjectName(campo);
        e->setDisplayFormat(formato);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    const QString titulos[] = {QStringLiteral(" % "), QStringLiteral("Bases Imp."), QStringLiteral("Cuotas Iva"),
                               QStringLiteral("R.E."), QStringLiteral("TOTALES")};
    const char* const campos[] = {"Iva", "Base", "iiva", "ire", "total"};
    // Field names are built from the column's prefix and the rate number: column 1 with tipo 2
    // gives "Base2", placed at row 2, column 1. Row 0 holds the titles and row 4 the exempt base
    // and the document total. Only the rate column is formatted without decimals.
    for (int columna = 0; columna < 5; ++columna) {
        rejilla->addWidget(new QLabel(titulos[columna], panel), 0, columna);
        for (int tipo = 1; tipo <= 3; ++tipo)
            rejilla->addWidget(cifra(QString::fromLatin1(campos[columna]) + QString::number(tipo),
                                     columna == 0 ? QStringLiteral("#,#0") : QStringLiteral("#,0.00")),
                               tipo, columna);
    }
    rejilla->addWidget(new QLabel(QStringLiteral("B.Exenta"), panel), 4, 0);
    rejilla->addWidget(cifra(QStringLiteral("Base0"), QStringLiteral("#,0.00")), 4, 1);
    rejilla->addWidget(new QLabel(tituloTotal, panel), 4, 3);
    rejilla->addWidget(cifra(QStringLiteral("total"), QStringLiteral("#,0.00")), 4, 4);
    return panel;
}

engine::Table& DialogoDocumentoVenta::cabecera() const { return dm1()->dataset(datasetCabecera(m_clase)); }

engine::Table& DialogoDocumentoVenta::lineas() const { return dm1()->dataset(datasetLineas(m_clase)); }

QString DialogoDocumentoVenta::campoNumero() const
{
    return m_clase == DocumentoVenta::Albaran ? QStringLiteral("Albaran") : QStringLiteral("Factura");
}

QString DialogoDocumentoVenta::numeroNoValido() const
{
    return m_clase == DocumentoVenta::Albaran ? QStringLiteral("Albarán no válido") : QStringLiteral("Factura no válida");
}

// The table's state is the only mark of a new document. Once guardaCabecera() has cancelled the
// insert this turns false, and later calls take the path of an existing document.
bool DialogoDocumentoVenta::nuevo() const { return cabecera().state() == engine::Cursor::State::Insert; }

void DialogoDocumentoVenta::buscaAlumno()
{
    protegido([this] {
        // If the student is not found, m_tarifa stays as it was, which is empty when called from
        // showEvent().
        if (alumnos().locate(QStringLiteral("Codigo"), cabecera().field(QStringLiteral("Cliente")).asString()))
            m_tarifa = alumnos().field(QStringLiteral("Tarifa")).asString();
    });
}

void DialogoDocumentoVenta::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    m_tarifa.clear();
    if (nuevo()) {
        // The proposed number is remembered before the user can type over it, so that
        // guardaCabecera() can tell a kept number from a chosen one.
        m_numeroPropuesto = cabecera().field(campoNumero()).asFloat();
        malb->setFocus(Qt::OtherFocusReason);
        return;
    }
    buscaAlumno();
    // The number of a stored document cannot be changed, as its lines are written and deleted by
    // series and number.
    malb->setEnabled(false);
    if (soloLectura()) {
        QList<QWidget*> controles = {mcli, bcli, malb, mfecha, mas, menos, editar};
        controles += controlesEditables();
        for (QWidget* w : std::as_const(controles))
            w->setEnabled(false);
    }
    // The reason given here matters: eventFilter() ignores OtherFocusReason, so opening the dialog
    // does not store the header.
    gridlineas->setFocus(Qt::OtherFocusReason);
}

bool DialogoDocumentoVenta::guardaCabecera()
{
    return protegido([this] {
        engine::Table& c = cabecera();
        if (!nuevo()) {
            // Posting ends the edit state, so the record is put back in edit at once. If nothing
            // was being edited there is nothing to post.
            if (c.isEditing())
                c.post();
            c.edit();
            return;
        }
        // A new header is not posted through the table. Its values are copied out first, because
        // the cancel below discards the pending record.
        CabeceraVenta nueva;
        nueva.serie = c.field(QStringLiteral("Serie")).asString();
        nueva.numero = c.field(campoNumero()).asFloat();
        // With 120 proposed, leaving 120 gives true and typing 125 gives false. A proposal of 0
        // means there was none, so the number then counts as typed.
        nueva.numeroPropuesto = m_numeroPropuesto != 0 && nueva.numero == m_numeroPropuesto;
        nueva.fecha = c.field(QStringLiteral("Fecha")).asDate();
        nueva.cliente = c.field(QStringLiteral("Cliente")).asString();
        nueva.nombre = c.field(QStringLiteral("Nombre")).asString();
        nueva.otrosCampos = otrosCampos();
        // The number returned is the one stored and may differ from the one typed, so the search
        // below uses it and not nueva.numero.
        const double numero = grabaCabeceraNueva(c.database(), m_clase, nueva);
        // The pending insert is dropped before the refresh, since the document has already been
        // written through the database and posting it as well would store it twice.
        c.cancel();
        c.refresh();
        // The browser's order or range may leave the new document out: the dialog follows it.
        if (!c.locate({QStringLiteral("Serie"), campoNumero()}, {nueva.serie, numero})) {
            c.cancelRange();
            c.setIndexName(QString());
            c.findKey({nueva.serie, numero});
        }
        c.edit();
    });
}

// If the header is still in insert the number can be corrected, so it gets the focus. Otherwise
// malb is disabled and the date is the first field that can take it.
void DialogoDocumentoVenta::focoTrasFallo()
{
    (nuevo() ? static_cast<QWidget*>(malb) : mfecha)->setFocus(Qt::OtherFocusReason);
}

bool DialogoDocumentoVenta::preparaLineas()
{
    if (cabecera().field(campoNumero()).asFloat() == 0) {
        mensajeError(numeroNoValido());
        malb->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A read-only document passes without being stored, which lets its grid take the focus. Its
    // line buttons are already disabled by showEvent().
    if (soloLectura())
        return true;
    if (!guardaCabecera()) {
        focoTrasFallo();
        return false;
    }
    // From here the document exists under this number and lines may refer to it, so the number is
    // locked even though the dialog opened on a new document.
    malb->setEnabled(false);
    return true;
}

void DialogoDocumentoVenta::releeTrasLinea()
{
    protegido([this] {
        engine::Table& c = cabecera();
        // The header's edit is cancelled because a line's transaction may have changed the stored
        // header, and refreshing under a pending edit would keep old values. Nothing typed is
        // lost, as preparaLineas() stored the header just before.
        if (c.isEditing())
            c.cancel();
        dm1()->dataset(QStringLiteral("art")).refresh();
        c.refresh();
        lineas().refresh();
        c.edit();
    });
}

DocumentoVentaAbierto DialogoDocumentoVenta::abierto() const
{
    engine::Table& c = cabecera();
    DocumentoVentaAbierto d;
    d.clase = m_clase;
    d.serie = c.field(QStringLiteral("Serie")).asString();
    d.numero = c.field(campoNumero()).asFloat();
    d.tarifa = m_tarifa;
    // The fields are numbered from 1 and the array from 0: i = 0 reads "Iva1" into tipos[0].
    for (int i = 0; i < 3; ++i)
        d.tipos[static_cast<size_t>(i)] = c.field(QStringLiteral("Iva%1").arg(i + 1)).asFloat();
    return d;
}

void DialogoDocumentoVenta::abreLineaSi(const std::function<bool(engine::Table&)>& situaLinea)
{
    if (!preparaLineas())
        return;
    protegido([&] {
        if (situaLinea(lineas()))
            abreLinea(abierto());
    });
    // The reread also runs when no line was opened or the operation failed, so the header always
    // gets the chance to return to edit. Only a refusal by preparaLineas() skips it, because then
    // no line was touched.
    releeTrasLinea();
    gridlineas->setFocus(Qt::OtherFocusReason);
}

void DialogoDocumentoVenta::masClick()
{
    abreLineaSi([this](engine::Table& l) {
        // A new line starts with the document's first VAT rate, until an article brings its own.
        anadeLineaNueva(l, cabecera().field(QStringLiteral("Iva1")).value());
        return true;
    });
}

void DialogoDocumentoVenta::editarClick()
{
    abreLineaSi([](engine::Table& l) {
        ajustafinal(l);
        // With no lines there is nothing to put in edit, and returning false keeps the line dialog
        // from opening.
        if (l.isEmpty())
            return false;
        l.edit();
        return true;
    });
}

void DialogoDocumentoVenta::menosClick()
{
    if (!preparaLineas())
        return;
    protegido([this] {
        // No value means no line is to be deleted. Otherwise the deletion goes straight to the
        // database by series, number and line number, so the grid shows it only after the reread
        // below.
        if (const std::optional<double> numlin = lineaConfirmadaParaBorrar(lineas())) {
            const DocumentoVentaAbierto d = abierto();
            LineasVenta(lineas().database(), m_clase).borraLinea(d.serie, d.numero, *numlin);
        }
    });
    releeTrasLinea();
}

bool DialogoDocumentoVenta::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == gridlineas && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
        // Entering the grid by mouse or keyboard stores the header first. Focus set by this code,
        // or regained when the window becomes active again after a line dialog or a message, is
        // left out so that it does not store the header again.
        if (razon != Qt::OtherFocusReason && razon != Qt::ActiveWindowFocusReason)
            preparaLineas();
    }
    // Leaving the number at zero brings the user back to it. The event still goes on to the base
    // class, so the control handles its own loss of focus.
    if (watched == malb && event->type() == QEvent::FocusOut && salidaQueComprueba(event) &&
        cabecera().field(campoNumero()).asFloat() == 0) {
        mensajeError(numeroNoValido());
        devuelveFoco(malb);
    }
    return TWndDatos::eventFilter(watched, event);
}

bool DialogoDocumentoVenta::aceptaCabecera()
{
    // An existing document skips these checks and goes directly to being stored.
    if (nuevo()) {
        if (!m_alumno->check())
            return false;
        if (cabecera().field(campoNumero()).asFloat() == 0) {
            mensajeError(numeroNoValido());
            return false;
        }
    }
    return guardaCabecera();
}

bool DialogoDocumentoVenta::FormCloseQuery(bool aceptado)
{
    // Cancelling and read-only documents bypass storing. A refusal here keeps the dialog open, and
    // focusAfterRefusal() then chooses the field.
    if (aceptado && !soloLectura() && !aceptaCabecera())
        return false;
    return TWndDatos::FormCloseQuery(aceptado);
}

void DialogoDocumentoVenta::focusAfterRefusal() { focoTrasFallo(); }
