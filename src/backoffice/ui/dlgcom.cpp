/*
 * Edits a purchase note and its lines on the shared tables com and lcom of dm1(). The line buttons
 * follow one route: preparaLineas stores the header, the line is then changed by Tdlgcom1 or
 * AlbaranesCompra, and releeTrasLinea reads the data again and puts the header back in edit.
 * Storing the header ends its Insert state, so nuevaNota can change its answer while the dialog is
 * open, and the choices of focus and checks that depend on it change too.
 */
#include "backoffice/ui/dlgcom.h"

#include "backoffice/albaranes_compra.h"
#include "backoffice/ui/dlgcom1.h"
#include "backoffice/ui/lineas_documento.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/db_check_box.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/db_navigator.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kFuente = QStringLiteral("dscom");

// These return the shared tables, not copies: the current record of com is the note on screen, and
// moving it elsewhere changes what this dialog edits.
engine::Table& notas() { return dm1()->dataset(QStringLiteral("com")); }
engine::Table& lineas() { return dm1()->dataset(QStringLiteral("lcom")); }

} // namespace

DataGrid* rejillaLineasCompra(QWidget* parent)
{
    static const GridLayout columnas = {
        {QStringLiteral("Ref"), QStringLiteral("Ref"), 90, true, {}},
        {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 240, true, {}},
        {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 60, true, {}},
        {QStringLiteral("Precio"), QStringLiteral("Precio"), 70, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Dto"), QStringLiteral("Dto"), 50, true, QStringLiteral("0.00")},
        {QStringLiteral("Pcoste"), QStringLiteral("Coste Neto"), 70, true, QStringLiteral("#,0.00")},
        {QStringLiteral("importe"), QStringLiteral("Importe"), 80, true, QStringLiteral("#,0.00")}};
    auto* rejilla = new DataGrid(parent);
    rejilla->setObjectName(QStringLiteral("gridlineas"));
    rejilla->setTableModel(new TableModel(dm1()->dataSource(QStringLiteral("dslcom")), rejilla));
    // The columns are set before applyColumnWidths, which needs them in place; the last one,
    // importe, then stretches over the width left.
    rejilla->tableModel()->setLayout(columnas);
    rejilla->applyColumnWidths();
    rejilla->horizontalHeader()->setStretchLastSection(true);
    return rejilla;
}

Tdlgcom::Tdlgcom(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Albaranes de Compra"));
    setTable(&notas());
    engine::DataSource* fuente = dm1()->dataSource(kFuente);
    const auto edit = [&](const char* nombre, const char* campo) {
        auto* e = new DbEdit(fuente, QString::fromLatin1(campo), this);
        e->setObjectName(QString::fromLatin1(nombre));
        return e;
    };

    mpro = edit("mpro", "Proveedor");
    mpro->setLengthLimit(5);
    mpro->setMaximumWidth(80);
    // The first function runs the supplier search and gives back the chosen code, clearing
    // pulsadoenter only after the choice has been taken. The second copies NOMBRE from the current
    // supplier record into the note, so the note carries its own copy of the name, and mnompro
    // shows that copy.
    m_proveedor = new CodeLookup(
        mpro, {&dm1()->dataset(QStringLiteral("pro")), QStringLiteral("Proveedor"), QStringLiteral("codigo"), true,
               [] {
                   const QVariant codigo = eleccion::proveedor();
                   sesion().pulsadoenter = false;
                   return codigo;
               },
               [] {
                   notas().field(QStringLiteral("Nombre")).setValue(
                       dm1()->dataset(QStringLiteral("pro")).field(QStringLiteral("NOMBRE")).value());
               }});
    m_proveedor->setMessage(QStringLiteral("Proveedor no existe"));
    m_proveedor->setRefusesEmpty(true);
    bpro = m_proveedor->searchButton(this);
    bpro->setObjectName(QStringLiteral("bpro"));
    bpro->setToolTip(QStringLiteral("Buscar proveedor - F2"));
    mnompro = edit("mnompro", "Nombre");
    mnompro->setReadOnly(true);
    mnompro->setEnabled(false);
    malbaran = edit("malbaran", "Albaran");
    malbaran->setMaximumWidth(120);
    malbaran->installEventFilter(this);
    mfecha = new DbDateEdit(fuente, QStringLiteral("Fecha"), this);
    mfecha->setObjectName(QStringLiteral("mfecha"));
    mstock = new DbCheckBox(QStringLiteral("Actualizar stock"), fuente, QStringLiteral("Stock"), this);
    mstock->setObjectName(QStringLiteral("mstock"));
    mstock->installEventFilter(this);
    mpedidos = new DbCheckBox(QStringLiteral("Actualizar Pedidos"), fuente, QStringLiteral("Pedidos"), this);
    mpedidos->setObjectName(QStringLiteral("mpedidos"));
    mpedidos->installEventFilter(this);
    // Hidden but still built and bound to Pedidos, so showEvent and eventFilter can use it like
    // the other check box.
    mpedidos->hide();

    gridlineas = rejillaLineasCompra(this);
    gridlineas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridlineas->installEventFilter(this);
    const BotonesLineas botones = botonesLineas(this, gridlineas, [this] { masClick(); }, [this] { menosClick(); },
                                                [this] { editarClick(); });
    mas = botones.mas;
    menos = botones.menos;
    editar = botones.editar;
    navegador = new DbNavigator([] { return &lineas(); }, this);
    navegador->setObjectName(QStringLiteral("navegador"));

    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Proveedor"), controlRow({mpro, bpro, mnompro}, mnompro));
    campos->addRow(QStringLiteral("Albarán"), malbaran);
    campos->addRow(QStringLiteral("Fecha"), controlRow({mfecha, mstock, mpedidos}));
    body()->addLayout(campos);
    body()->addWidget(gridlineas, 1);
    body()->addLayout(filaBotonesLineas(botones, navegador));
    body()->addWidget(panelTotales());
    setMinimumSize(720, 520);
}

Tdlgcom::~Tdlgcom() = default;

// Builds the read-only totals as a grid: titles in row 0, one VAT rate in each of rows 1 to 3, and
// the note's total in row 4. Field and object names join the column's prefix and the row number,
// so column 1 with tipo 2 gives "Base2", placed at row 2, column 1.
QWidget* Tdlgcom::panelTotales()
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("totales"));
    auto* rejilla = new QGridLayout(panel);
    engine::DataSource* fuente = dm1()->dataSource(kFuente);
    const QString titulos[] = {QStringLiteral(" % "), QStringLiteral("Bases Imp."), QStringLiteral("Cuotas Iva"),
                               QStringLiteral("TOTALES")};
    const char* const campos[] = {"Iva", "Base", "iiva", "total"};
    for (int columna = 0; columna < 4; ++columna) {
        rejilla->addWidget(new QLabel(titulos[columna], panel), 0, columna);
        for (int tipo = 1; tipo <= 3; ++tipo) {
            auto* e = new DbEdit(fuente, QString::fromLatin1(campos[columna]) + QString::number(tipo), panel);
            e->setObjectName(QString::fromLatin1(campos[columna]) + QString::number(tipo));
            e->setDisplayFormat(columna == 0 ? QStringLiteral("#,#0") : QStringLiteral("#,0.00"));
            e->setReadOnly(true);
            // Keeps the totals out of the Tab order and stops a click from focusing them.
            e->setFocusPolicy(Qt::NoFocus);
            e->setAlignment(Qt::AlignRight);
            rejilla->addWidget(e, tipo, columna);
        }
    }
    rejilla->addWidget(new QLabel(QStringLiteral("TOTAL ALBARAN"), panel), 4, 2);
    // Bound to "total" without a number, the whole note's figure, unlike total1 to total3 above.
    auto* total = new DbEdit(fuente, QStringLiteral("total"), panel);
    total->setObjectName(QStringLiteral("totalalbaran"));
    total->setDisplayFormat(QStringLiteral("#,0.00"));
    total->setReadOnly(true);
    total->setFocusPolicy(Qt::NoFocus);
    total->setAlignment(Qt::AlignRight);
    rejilla->addWidget(total, 4, 3);
    return panel;
}

// True only while the header is being inserted; once preparaLineas has posted it, the same note
// counts as an existing one.
bool Tdlgcom::nuevaNota() const { return notas().state() == engine::Cursor::State::Insert; }

bool Tdlgcom::cerrada() const { return notas().field(QStringLiteral("Marca")).asString().trimmed() == QLatin1String("F"); }

// A header not yet posted counts as having no lines, whatever lcom holds at that moment.
bool Tdlgcom::tieneLineas() const { return !nuevaNota() && !lineas().isEmpty(); }

// Identifies the note by supplier and number. The number goes as it is in the field, without the
// trimming that preparaLineas applies just to test for emptiness.
ClaveAlbaranCompra Tdlgcom::clave() const
{
    return {notas().field(QStringLiteral("Proveedor")).asFloat(), notas().field(QStringLiteral("Albaran")).asString()};
}

void Tdlgcom::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    if (nuevaNota()) {
        mpro->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Supplier and number form the key that clave() passes on for the lines, so they cannot be
    // changed on an existing note. A closed one also loses its date and line buttons, and its
    // check boxes become read-only.
    mpro->setEnabled(false);
    bpro->setEnabled(false);
    malbaran->setEnabled(false);
    const bool abierta = !cerrada();
    for (QWidget* w : std::initializer_list<QWidget*>{mfecha, mas, menos, editar})
        w->setEnabled(abierta);
    mstock->setReadOnly(!abierta);
    mpedidos->setReadOnly(!abierta);
    // The reason given matters: eventFilter ignores OtherFocusReason on the grid, so merely
    // opening the dialog does not post the header.
    gridlineas->setFocus(Qt::OtherFocusReason);
}

bool Tdlgcom::preparaLineas()
{
    if (notas().field(QStringLiteral("Albaran")).asString().trimmed().isEmpty()) {
        mensajeError(QStringLiteral("Albarán no válido"));
        malbaran->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A closed note is accepted without posting its header or putting it in edit.
    if (cerrada())
        return true;
    // Read before the post, which ends the Insert state. On failure the focus goes to the number
    // of a new note, or to the date of an existing one, whose number is disabled.
    const bool nueva = nuevaNota();
    const bool hecho = protegido([] {
        engine::Table& n = notas();
        // Posting comes first so that the note is stored before any line refers to it; the edit
        // after it keeps the header fields open to changes.
        if (n.isEditing())
            n.post();
        n.edit();
    });
    if (!hecho)
        (nueva ? static_cast<QWidget*>(malbaran) : mfecha)->setFocus(Qt::OtherFocusReason);
    return hecho;
}

void Tdlgcom::releeTrasLinea()
{
    protegido([] {
        // The header edit can be cancelled without losing typed values because preparaLineas has
        // already posted them. It goes before the refresh so that the header shows what the line's
        // transaction stored, not the old buffer. A failure at any step skips the rest, including
        // the return to edit.
        engine::Table& n = notas();
        if (n.isEditing())
            n.cancel();
        for (const char* nombre : {"art", "artp"})
            dm1()->dataset(QLatin1String(nombre)).refresh();
        n.refresh();
        lineas().refresh();
        n.edit();
    });
}

void Tdlgcom::masClick()
{
    if (!preparaLineas())
        return;
    protegido([this] {
        // The new line receives the header's first VAT rate, Iva1, before its dialog opens.
        anadeLineaNueva(lineas(), notas().field(QStringLiteral("Iva1")).value());
        abrirficha<Tdlgcom1>(clave());
    });
    // Outside protegido, so the data is read again even when adding the line failed.
    releeTrasLinea();
    gridlineas->setFocus(Qt::OtherFocusReason);
}

void Tdlgcom::editarClick()
{
    if (!preparaLineas())
        return;
    protegido([this] {
        engine::Table& l = lineas();
        ajustafinal(l);
        // Leaves only the lambda: with no lines, the reread and the focus change below still
        // happen.
        if (l.isEmpty())
            return;
        l.edit();
        abrirficha<Tdlgcom1>(clave());
    });
    releeTrasLinea();
    gridlineas->setFocus(Qt::OtherFocusReason);
}

void Tdlgcom::menosClick()
{
    if (!preparaLineas())
        return;
    protegido([this] {
        if (const std::optional<double> numlin = lineaConfirmadaParaBorrar(lineas()))
            AlbaranesCompra(lineas().database()).borraLinea(clave(), *numlin);
    });
    releeTrasLinea();
}

bool Tdlgcom::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the grid by Tab or mouse stores the header, ready for line work; focus set by code
    // or regained with the window does not. The check boxes pass the focus to the date once there
    // are lines, and that move is queued so that it happens after the current focus change has
    // finished.
    if (event->type() == QEvent::FocusIn) {
        if ((watched == mstock || watched == mpedidos) && tieneLineas())
            QMetaObject::invokeMethod(mfecha, [this] { mfecha->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        else if (watched == gridlineas && static_cast<QFocusEvent*>(event)->reason() != Qt::OtherFocusReason &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            preparaLineas();
    }
    // Only an exit that salidaQueComprueba accepts is checked. A number made only of spaces counts
    // as empty, and devuelveFoco takes the user back to it.
    if (watched == malbaran && event->type() == QEvent::FocusOut && salidaQueComprueba(event) &&
        malbaran->text().trimmed().isEmpty()) {
        mensajeError(QStringLiteral("Albarán no válido"));
        devuelveFoco(malbaran);
    }
    // Events handled above are still passed on, so the base class sees them as well.
    return TWndDatos::eventFilter(watched, event);
}

bool Tdlgcom::FormCloseQuery(bool aceptado)
{
    // The supplier is checked again only when a new note is accepted: cancelling needs no valid
    // code, and an existing note has that field disabled.
    if (aceptado && nuevaNota() && !m_proveedor->check())
        return false;
    return TWndDatos::FormCloseQuery(aceptado);
}

// Makes the same choice as preparaLineas after a failed post: the number for a new note, otherwise
// the date.
void Tdlgcom::focusAfterRefusal()
{
    (nuevaNota() ? static_cast<QWidget*>(malbaran) : mfecha)->setFocus(Qt::OtherFocusReason);
}
