/*
 * Keeps the register of purchase and expense invoices held in fpro, with a supplier filter above
 * the grid. The filter calls back to switch fpro between its default order, unranged, and the
 * "prov" index ranged to one supplier. The search box and new entries take their supplier from
 * that same filter, so list, search and entry agree. Entries are opened in Tdlgfraprov once fpro
 * has been prepared here, and closing the window puts the table back in its default order without
 * a range.
 */
#include "backoffice/ui/brwfrasprov.h"

#include "backoffice/registro_compras.h"
#include "backoffice/ui/dlgfraprov.h"
#include "core/message_service.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "engine/values.h"
#include "framework/code_lookup.h"
#include "framework/elecciones.h"
#include "framework/filtro_codigo.h"
#include "framework/margin_menu.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kImporte = QStringLiteral("#,0.00");

const GridLayout& columnas()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const GridLayout disenadas = {
        {QStringLiteral("Orden"), QStringLiteral("Orden"), 50, true, QStringLiteral("0")},
        {QStringLiteral("FECHA"), QStringLiteral("Fecha"), 80, true, {}},
        {QStringLiteral("Nompro"), QStringLiteral("Proveedor"), 180, true, {}},
        {QStringLiteral("Nomgrupo"), QStringLiteral("Grupo"), 140, true, {}},
        {QStringLiteral("FACTURA"), QStringLiteral("Factura"), 80, true, {}},
        {QStringLiteral("totalfra"), QStringLiteral("Total Fra"), 80, true, kImporte},
        {QStringLiteral("totb"), QStringLiteral("Bases"), 80, true, kImporte},
        {QStringLiteral("toti"), QStringLiteral("Iva"), 70, true, kImporte},
        {QStringLiteral("totr"), QStringLiteral("Re"), 70, true, kImporte},
        {QStringLiteral("Baseexe"), QStringLiteral("Base Ex"), 70, true, kImporte},
        {QStringLiteral("iretencion"), QStringLiteral("Retención"), 70, true, kImporte}};
    return disenadas;
}

// The supplier typed in the filter: a whole number, 0 when the text is none.
double proveedorTecleado(const QString& texto)
{
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    // 0 is also the code that stands for every supplier in panelFiltro: " 12 " gives 12, while
    // "12a" and empty text give 0.
    return ok ? static_cast<double>(numero) : 0.0;
}

} // namespace

Tbrwfrasprov::Tbrwfrasprov(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Compras y gastos"));
    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    barra->addSeparator();
    // Asked for through a function, so a missing data module gives the navigator null instead of a
    // call through a null pointer.
    anadeNavegador([] { return dm1() ? &fpro() : nullptr; });
    barra->addSeparator();
    talbaran = new QLineEdit(this);
    talbaran->setObjectName(QStringLiteral("talbaran"));
    talbaran->setToolTip(QStringLiteral("Buscar..."));
    talbaran->installEventFilter(this);
    barra->addWidget(talbaran);

    configuraRejilla(dm1()->dataSource(QStringLiteral("dsfpro")), columnas());
    // Without this policy the grid would not emit customContextMenuRequested, and the menu below
    // would not open.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    RxPopupMenu1 = new MarginMenu(QStringLiteral("Pumbrel"), this);
    RxPopupMenu1->addAction(QStringLiteral("Nuevo"), this, &Tbrwfrasprov::nuevoClick);
    RxPopupMenu1->addAction(QStringLiteral("Editar"), this, &Tbrwfrasprov::editarClick);
    RxPopupMenu1->addAction(QStringLiteral("Suprimir"), this, &Tbrwfrasprov::borrarClick);
    RxPopupMenu1->addAction(QStringLiteral("Salir"), this, &Tbrwfrasprov::cierraVentana);
    // A scrolling view gives this position in the coordinates of its viewport, so the viewport and
    // not the grid must map it to the screen.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { RxPopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    connect(nuevo, &QAction::triggered, this, &Tbrwfrasprov::nuevoClick);
    connect(borrar, &QAction::triggered, this, &Tbrwfrasprov::borrarClick);
    connect(editar, &QAction::triggered, this, &Tbrwfrasprov::editarClick);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwfrasprov::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwfrasprov::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwfrasprov::borrarClick);
    // textEdited reports the user's typing alone, so the clear() made in eventFilter does not
    // start a search.
    connect(talbaran, &QLineEdit::textEdited, this, &Tbrwfrasprov::talbaranChange);
    connect(talbaran, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::OtherFocusReason); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // panelFiltro also sets filtro, which showEvent, the search and new entries use without
    // testing it for null.
    layout->addWidget(panelFiltro());
    layout->addWidget(barra);
    layout->addWidget(DBGrid1, 1);
}

// alCerrar is still reachable as this class's override here; from the base destructor it would not
// be.
Tbrwfrasprov::~Tbrwfrasprov() { cierraUnaVez(); }

// Describes the filter to FiltroCodigo by texts and functions: lee turns the typed text into a
// code, nombre and elige work on suppliers, and aplica puts the result on fpro.
FiltroCodigo* Tbrwfrasprov::panelFiltro()
{
    FiltroCodigo::Opciones opciones;
    opciones.etiqueta = QStringLiteral("Proveedor");
    opciones.pistaCodigo = QStringLiteral("Pulse F2 para consultar proveedor");
    opciones.pistaElegir = QStringLiteral("Consultar proveedor");
    opciones.pistaTodos = QStringLiteral("Todos los proveedores");
    opciones.todos = QStringLiteral("TODOS LOS PROVEEDORES");
    opciones.inexistente = QStringLiteral("Proveedor inexistente");
    opciones.lee = proveedorTecleado;
    opciones.nombre = FiltroCodigo::nombreEn(QStringLiteral("pro"));
    opciones.elige = eleccion::proveedor;
    opciones.aplica = [this](double proveedor) {
        ejecuta([&] {
            // Code 0 lifts the filter. Another code, say 15, selects "prov" first, since the
            // bounds {15} and {15} are keys of that index and would mean something else in the
            // default order.
            if (proveedor == 0) {
                fpro().setIndexName(QString());
                fpro().cancelRange();
            } else {
                fpro().setIndexName(QStringLiteral("prov"));
                fpro().setRange({proveedor}, {proveedor});
            }
        });
    };
    // opciones is moved into the filter, so it must not be read after this line.
    filtro = new FiltroCodigo(std::move(opciones), this);
    connect(filtro, &FiltroCodigo::haciaLista, this, [this] { DBGrid1->setFocus(Qt::TabFocusReason); });
    connect(filtro, &FiltroCodigo::salir, this, &Tbrwfrasprov::cierraVentana);
    return filtro;
}

engine::Table& Tbrwfrasprov::fpro() { return dm1()->dataset(QStringLiteral("fpro")); }

void Tbrwfrasprov::talbaranChange(const QString& texto)
{
    // A search that does not fit the order shown is ignored.
    try {
        // The key is the supplier and then the text, so supplier 15 and "A2" search {15, "A2"}.
        // The supplier is read from the box at each keystroke, not from the last one applied.
        fpro().findNearest({proveedorTecleado(filtro->codprov->text()), texto});
    } catch (const engine::DbError&) {
    }
}

// Order matters here: the right first, then the filter's own check of the supplier, and a record
// is started just when both pass.
void Tbrwfrasprov::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    // What the filter shows is what a new entry gets, even when the number was typed and not yet left.
    if (!filtro->codprovExit()) {
        // The supplier was not accepted, so the user is put back in the field to correct it and
        // fpro has not been touched.
        devuelveFoco(filtro->codprov);
        return;
    }
    ejecuta([this] {
        // The entry is started in fpro, with supplier and today's date, before the form opens on
        // it.
        registro_compras::nuevoApunte(fpro(), filtro->codigo(), QDate::currentDate());
        abrirficha<Tdlgfraprov>();
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwfrasprov::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ejecuta([] {
        ajustafinal(fpro());
        if (fpro().isEmpty())
            return;
        // The row is put in edit mode before the form opens, so a failure of edit that throws
        // keeps the form from opening.
        fpro().edit();
        abrirficha<Tdlgfraprov>();
    });
}

void Tbrwfrasprov::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(fpro());
        // The order of the two tests keeps an empty register from asking for a confirmation.
        if (!fpro().isEmpty() && confirmaborrado())
            fpro().deleteRecord();
    });
}

void Tbrwfrasprov::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    // Just the first show resets the filter. last() follows it because the change of index and
    // range would otherwise decide which row is current.
    filtro->btodosClick();
    ejecuta([] { fpro().last(); });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwfrasprov::alCerrar()
{
    // The destructor can lead here when the data module is gone or fpro is not open, so each step
    // is tested before the table is used.
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("fpro")) : nullptr;
    if (tabla && tabla->isOpen()) {
        // A pending edit is dropped first, so that the change of index does not meet an unsaved
        // record.
        if (tabla->isEditing())
            tabla->cancel();
        tabla->setIndexName(QString());
        tabla->cancelRange();
    }
}

bool Tbrwfrasprov::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the box empties the previous search; the event still reaches the base class.
    if (watched == talbaran && event->type() == QEvent::FocusIn)
        talbaran->clear();
    return VentanaRejilla::eventFilter(watched, event);
}
