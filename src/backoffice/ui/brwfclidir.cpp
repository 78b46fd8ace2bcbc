/*
 * Lists the direct invoices with their lines and edits, prints or mails them. The dcli table is
 * shown in one of two ways, ranged by series on its default index or by customer on CLIFEC, and
 * m_cliente tells which one holds. Work that may move or re-range dcli keeps the key of an invoice
 * and ends in vuelveAFactura, which rebuilds the same view around it. On closing, dcli is handed
 * back through restableceDataset.
 */
#include "backoffice/ui/brwfclidir.h"

#include "backoffice/cabeceras_venta.h"
#include "backoffice/ui/dlgfdir.h"
#include "backoffice/ui/dlgprnsel.h"
#include "backoffice/ui/filtro_alumno_documentos.h"
#include "backoffice/ui/impresion_documentos_venta.h"
#include "backoffice/ui/ventana_documentos_venta.h"
#include "core/message_service.h"
#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "reports/envio_correo.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kImporte = QStringLiteral("#,0.00");
const QString kTodas = QStringLiteral("Todas");
const QString kTodos = QStringLiteral("TODOS LOS CLIENTES");

engine::Table& ldcli() { return dm1()->dataset(QStringLiteral("ldcli")); }
engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }
engine::Table& params() { return dm1()->dataset(QStringLiteral("params")); }

// The invoice's customer in the student table, for the templates; "Cliente no existe" when missing.
// Whether the invoice's student is found (the students' table then stands on him).
bool buscaCliente()
{
    // locate moves alumnos as a side effect, and printing calls this function just for that,
    // dropping the result; the e-mail does use it, to decide whether there is an address to read.
    if (alumnos().locate(QStringLiteral("Codigo"), dm1()->dataset(QStringLiteral("dcli")).field(QStringLiteral("Cliente")).asString()))
        return true;
    avisoDocumento(QStringLiteral("Cliente no existe"));
    return false;
}

} // namespace

Tbrwfclidir::Tbrwfclidir(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Facturas"));
    // The filter reports back through two callbacks: a code it accepts narrows the list to that
    // customer, and the other one returns to the series view.
    m_filtro = new FiltroAlumnoDocumentos(
        this, QStringLiteral("bcliente"), QStringLiteral("Buscar un cliente"), kTodos, QStringLiteral("Cliente no existe"),
        {[this](const QString& codigo, const QString&) { filtraCliente(codigo); }, [this] { btodasClick(); }});
    // codcliente, bcliente and nomcliente point at the filter's own widgets, so the filter and
    // this window work on the same controls.
    codcliente = m_filtro->codigo;
    codcliente->setObjectName(QStringLiteral("codcliente"));
    codcliente->setMaxLength(7);
    bcliente = m_filtro->elige;
    nomcliente = m_filtro->nombre;
    nomcliente->setObjectName(QStringLiteral("nomcliente"));
    btodas = new QToolButton(this);
    btodas->setObjectName(QStringLiteral("btodas"));
    btodas->setText(QStringLiteral("Todos"));
    btodas->setToolTip(QStringLiteral("Todos los clientes"));
    btodas->setFocusPolicy(Qt::NoFocus);
    series = new QComboBox(this);
    series->setObjectName(QStringLiteral("series"));
    // Other methods select an entry by position, such as 0 for "A", so the order of this list must
    // stay in step with them.
    series->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), kTodas});

    borrar = accion("borrar", QStringLiteral("Suprimir factura en curso"), QStyle::SP_TrashIcon);
    imprimiralb = accion("imprimiralb", QStringLiteral("Imprimir factura en curso"), QStyle::SP_FileDialogContentsView);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    bestado = accion("bestado", QStringLiteral("Cambiar estado contable"), QStyle::SP_BrowserReload);
    ToolbarButton971 = accion("ToolbarButton971", QStringLiteral("Enviar email"), QStyle::SP_DialogApplyButton);
    barra->addSeparator();
    // The navigator asks for the table through a function, which gives null once there is no data
    // module.
    anadeNavegador([] { return dm1() ? &dcli() : nullptr; });
    tfactura = new QLineEdit(this);
    tfactura->setObjectName(QStringLiteral("tfactura"));
    tfactura->setMaximumWidth(120);
    tfactura->installEventFilter(this);
    barra->addWidget(tfactura);

    configuraRejilla(dm1()->dataSource(QStringLiteral("dsdcli")),
                     {{QStringLiteral("Serie"), QStringLiteral("Serie"), 30, true, {}},
                      {QStringLiteral("Factura"), QStringLiteral("Factura"), 70, true, QStringLiteral("0")},
                      {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
                      {QStringLiteral("Cliente"), QStringLiteral("Cliente"), 60, true, {}},
                      {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 200, true, {}},
                      {QStringLiteral("tbase"), QStringLiteral("Base Imp."), 80, true, kImporte},
                      {QStringLiteral("total"), QStringLiteral("Total"), 80, true, kImporte},
                      {QStringLiteral("Conta"), QStringLiteral("Conta"), 40, true, {}}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // facturasMarcadas relies on these two settings: selectedRows returns just the rows selected
    // across all their columns, and several may be marked for printing.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGrid2 = rejillaLineasVenta(this, QStringLiteral("dsldcli"), false);

    // activated is emitted when the user chooses an entry and not by setCurrentIndex, so code that
    // changes the series must call seriesClick itself.
    connect(series, &QComboBox::activated, this, &Tbrwfclidir::seriesClick);
    // textEdited is likewise silent for clear(), so emptying the box starts no search.
    connect(tfactura, &QLineEdit::textEdited, this, &Tbrwfclidir::tfacturaChange);
    connect(btodas, &QToolButton::clicked, this, &Tbrwfclidir::btodasClick);
    connect(borrar, &QAction::triggered, this, &Tbrwfclidir::borrarClick);
    connect(imprimiralb, &QAction::triggered, this, &Tbrwfclidir::imprimiralbClick);
    connect(editar, &QAction::triggered, this, &Tbrwfclidir::editarClick);
    connect(nuevo, &QAction::triggered, this, &Tbrwfclidir::nuevoClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwfclidir::cierraVentana);
    connect(bestado, &QAction::triggered, this, &Tbrwfclidir::bestadoClick);
    connect(ToolbarButton971, &QAction::triggered, this, &Tbrwfclidir::ToolbarButton971Click);
    // The grid's requests go to the same slots as the toolbar, so the checks of rights made there
    // cover both.
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwfclidir::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwfclidir::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwfclidir::borrarClick);

    auto* cliente = new QHBoxLayout();
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cliente->addLayout(controlRow({codcliente, bcliente, btodas, nomcliente}, nomcliente));
    cliente->addWidget(series);
    distribuyeVentanaDocumentos(this, cliente, barra, DBGrid1, DBGrid2);
}

// Closing is done here because, once the base destructor runs, a virtual call no longer reaches an
// override of this class such as alCerrar.
Tbrwfclidir::~Tbrwfclidir() { cierraUnaVez(); }

engine::Table& Tbrwfclidir::dcli() { return dm1()->dataset(QStringLiteral("dcli")); }

// Shows one series, or all of them, and puts the list near the end of the series by its invoice
// counter: with a counter of 251 in "A", the search goes to {"A", 250} or the nearest key.
void Tbrwfclidir::seriesClick()
{
    const QString serie = series->currentText();
    ejecuta([&] {
        // The keys below are series and number, so the default index must be back first; on CLIFEC
        // the range would take the series for a customer code.
        dcli().setIndexName(QString());
        // With every series shown no single counter applies, so the range is lifted and no invoice
        // is searched for.
        if (serie == kTodas) {
            dcli().cancelRange();
        } else {
            dcli().setRange({serie}, {serie});
            const double contador = params().field(campoContadorFactura(serie)).asFloat();
            dcli().findNearest({serie, contador - 1});
        }
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Searches while the user types. The key needs a series, so "Todas" looks in "A": typing 45 there
// searches {"A", 45}. Empty text or text such as "45x" is not a number and leaves the list where
// it is.
void Tbrwfclidir::tfacturaChange(const QString& texto)
{
    const QString serie = series->currentText() == kTodas ? QStringLiteral("A") : series->currentText();
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    ejecuta([&] { dcli().findNearest({serie, static_cast<double>(numero)}); });
}

// The right is checked before the table is touched, and an empty list returns before the user is
// asked to confirm. borraDocumentoActual also gets the name of the lines' table, as an invoice
// does not go without its lines.
void Tbrwfclidir::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(dcli());
        if (dcli().isEmpty() || !confirmaborrado())
            return;
        borraDocumentoActual(dcli(), QStringLiteral("ldcli"), DocumentoVenta::FacturaDirecta);
    });
}

void Tbrwfclidir::bestadoClick()
{
    ejecuta([] {
        ajustafinal(dcli());
        if (dcli().isEmpty())
            return;
        try {
            dcli().edit();
            engine::Field& conta = dcli().field(QStringLiteral("Conta"));
            conta.setValue(conta.asString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
            dcli().post();
        } catch (const engine::DbError&) {
            // A DbError from edit or post ends here without a message. cancel drops the unsaved
            // change, so the row keeps its old Conta and the table is not left in edit mode for
            // the next action; if edit itself failed there is nothing to cancel.
            if (dcli().isEditing())
                dcli().cancel();
        }
    });
}

// Exports the current invoice to PDF and opens the e-mail dialog with it attached. vuelveAFactura
// enters ejecuta again from inside this one, so ejecuta has to allow nesting.
void Tbrwfclidir::ToolbarButton971Click()
{
    ejecuta([this] {
        ajustafinal(dcli());
        if (dcli().isEmpty())
            return;
        // Never addressed to whichever student the list happened to stand on.
        const QString para = buscaCliente() ? alumnos().field(QStringLiteral("EMAIL")).asString() : QString();
        // Series and number are copied before the export, which changes the range of dcli;
        // afterwards they are the one way back to this invoice.
        const QString serie = dcli().field(QStringLiteral("Serie")).asString();
        const double numero = dcli().field(QStringLiteral("Factura")).asFloat();
        const IniFile ini(ficheroIniEscritorio());
        const QString pdf =
            exportaFacturaPdf(dcli(), ldcli(), serie, numero, plantillaFacturaCorreo(ini), rutas().direxportar);
        // The export ranged the table to the one invoice: the invoices shown again, on that one.
        vuelveAFactura({serie, numero});
        // Tested after the list has been rebuilt, so that a failed export also leaves the user in
        // the view he had.
        if (pdf.isEmpty()) {
            avisoDocumento(QStringLiteral("No se ha podido crear el PDF de la factura"));
            return;
        }
        // When the customer was not found the recipient stays empty, and the dialog still opens
        // after the notice.
        MensajeCorreo mensaje;
        mensaje.de = params().field(QStringLiteral("EMAIL")).asString();
        mensaje.para = para;
        mensaje.asunto = asuntoCorreoFactura(numero);
        mensaje.texto = textoCorreoFactura(numero, params().field(QStringLiteral("NOMBRE")).asString());
        mensaje.fichero = pdf;
        dialogoCorreo::abre(mensaje);
    });
}

// Just the first show selects series "A". Later show events, as when a minimized window is
// restored, keep the series, customer and row the user had.
void Tbrwfclidir::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    series->setCurrentIndex(0);
    seriesClick();
}

// dcli belongs to the data module and not to this window, so the index and range set here would
// otherwise outlast it.
void Tbrwfclidir::alCerrar()
{
    restableceDataset(QStringLiteral("dcli"));
}

bool Tbrwfclidir::codclienteExit() { return m_filtro->sale(); }

// Switches to the customer view. m_cliente is set first because vuelveAFactura reads it to rebuild
// this view later. The series and number controls are disabled, as their searches use keys of the
// default index.
void Tbrwfclidir::filtraCliente(const QString& codigo)
{
    m_cliente = codigo;
    series->setCurrentIndex(2);
    series->setEnabled(false);
    tfactura->clear();
    tfactura->setEnabled(false);
    ejecuta([&] {
        // The old range is lifted before the index changes, since its bounds were keys of the old
        // order. Equal lower and upper bounds then leave just this customer's invoices.
        dcli().cancelRange();
        dcli().setIndexName(QStringLiteral("CLIFEC"));
        dcli().setRange({codigo}, {codigo});
        dcli().first();
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwfclidir::bclienteClick() { m_filtro->eligeAlumno(); }

// Returns to the series view, on "A" whatever series was shown before. m_cliente must be empty by
// then, or the next vuelveAFactura would bring the customer's invoices back.
void Tbrwfclidir::btodasClick()
{
    m_cliente.clear();
    m_filtro->limpia();
    tfactura->setEnabled(true);
    series->setEnabled(true);
    series->setCurrentIndex(0);
    seriesClick();
    // seriesClick ends with the focus on the grid, so the move to the number box has to come after
    // it.
    tfactura->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the view from m_cliente and the series box instead of from a saved state, so it works
// whatever index or range the previous step left on dcli. Unlike seriesClick it ignores the
// counter and goes to the given invoice.
void Tbrwfclidir::vuelveAFactura(const ClaveDocumento& factura)
{
    ejecuta([&] {
        if (!m_cliente.isEmpty()) {
            dcli().cancelRange();
            dcli().setIndexName(QStringLiteral("CLIFEC"));
            dcli().setRange({m_cliente}, {m_cliente});
        } else {
            dcli().setIndexName(QString());
            if (series->currentText() == kTodas)
                dcli().cancelRange();
            else
                dcli().setRange({series->currentText()}, {series->currentText()});
        }
        // Called once index and range are in place, so the rows read again and the invoice looked
        // for are those of the restored view.
        releeDocumentos(DocumentoVenta::FacturaDirecta, factura);
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwfclidir::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    // With every series shown the invoice is proposed in "A", as the search by number takes it:
    // an invoice needs a series of its own and the dialog does not let one be typed.
    const QString serie = series->currentText() == kTodas ? QStringLiteral("A") : series->currentText();
    // Declared outside the lambda because the key nuevoDocumento returns is needed after ejecuta,
    // to place the list on the new invoice.
    ClaveDocumento factura;
    ejecuta([&] {
        factura = nuevoDocumento(dcli(), DocumentoVenta::FacturaDirecta, serie, [] { abrirficha<Tdlgfdir>(); });
    });
    vuelveAFactura(factura);
}

// The dialog is passed as a function for editaDocumento to run, and the key it returns is where
// the list is placed afterwards.
void Tbrwfclidir::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ClaveDocumento factura;
    ejecuta([&] { factura = editaDocumento(dcli(), DocumentoVenta::FacturaDirecta, [] { abrirficha<Tdlgfdir>(); }); });
    vuelveAFactura(factura);
}

QList<std::pair<QString, double>> Tbrwfclidir::facturasMarcadas() const
{
    QList<std::pair<QString, double>> facturas;
    engine::Table& d = dcli();
    QList<int> filas;
    for (const QModelIndex& indice : DBGrid1->selectionModel()->selectedRows())
        filas << indice.row();
    // The selection model makes no promise about order, so the rows are sorted: marks returned as
    // 7, 2, 5 are printed as 2, 5, 7. The grid's row numbers are used directly as table rows in
    // valueAt, so both must show the same order.
    std::sort(filas.begin(), filas.end());
    const int serie = d.field(QStringLiteral("Serie")).index();
    const int factura = d.field(QStringLiteral("Factura")).index();
    for (const int fila : std::as_const(filas))
        facturas << std::pair{d.valueAt(fila, serie).toString(), d.valueAt(fila, factura).toDouble()};
    // With no row marked the current invoice stands in; the result is empty just when the table is
    // empty.
    if (facturas.isEmpty() && !d.isEmpty())
        facturas << std::pair{d.field(QStringLiteral("Serie")).asString(), d.field(QStringLiteral("Factura")).asFloat()};
    return facturas;
}

// Gathers the marked invoices before the template is asked for and before printing works on dcli.
// An empty list or a cancelled template choice ends the method with the view untouched.
void Tbrwfclidir::imprimiralbClick()
{
    if (!derecho(QStringLiteral("I")))
        return;
    QList<std::pair<QString, double>> facturas;
    ejecuta([&] {
        ajustafinal(dcli());
        if (!dcli().isEmpty())
            facturas = facturasMarcadas();
    });
    if (facturas.isEmpty())
        return;
    // The list returns to the current row, which need not be the first one marked: with rows 2 and
    // 5 marked and the table on 5, it comes back to 5.
    const std::pair<QString, double> actual{dcli().field(QStringLiteral("Serie")).asString(),
                                            dcli().field(QStringLiteral("Factura")).asFloat()};
    const std::optional<QString> plantilla = Tdlgprnsel::elige(this);
    if (!plantilla)
        return;
    ejecuta([&] {
        // The last argument lets the printing place alumnos on the customer of an invoice, for the
        // templates that read his data.
        imprimeFacturasDirectas(dcli(), ldcli(), facturas, *plantilla, imprimeInforme, [] { buscaCliente(); });
    });
    vuelveAFactura({actual.first, actual.second});
}

bool Tbrwfclidir::eventFilter(QObject* watched, QEvent* event)
{
    // A new search starts from an empty box. The event still goes on to the base class, so the box
    // takes the focus as usual.
    if (watched == tfactura && event->type() == QEvent::FocusIn)
        tfactura->clear();
    return VentanaRejilla::eventFilter(watched, event);
}
