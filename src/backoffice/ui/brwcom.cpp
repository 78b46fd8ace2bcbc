/*
 * Browses purchase notes in three orders, with the lines of the current note in a second grid.
 * Order and supplier exclude each other: indiceChange drops the supplier, while filtraProveedor
 * forces the primary index and locks the order box until btodasClick releases it. Typing in clave
 * moves the cursor to the nearest key of the order in use. New and edit prepare the "com" row and
 * hand it to Tdlgcom, while deletion goes through AlbaranesCompra. After any of the three,
 * refrescaTodo rereads the tables a note can affect.
 */
#include "backoffice/ui/brwcom.h"

#include "backoffice/albaranes_compra.h"
#include "backoffice/ui/dlgcom.h"
#include "core/message_service.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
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

const QString kTodos = QStringLiteral("TODOS LOS PROVEEDORES");

const GridLayout& columnasNotas()
{
    static const GridLayout columnas = {
        {QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), 70, true, QStringLiteral("0")},
        {QStringLiteral("Albaran"), QStringLiteral("Albaran"), 90, true, {}},
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 240, true, {}},
        {QStringLiteral("tbase"), QStringLiteral("Base Imp."), 90, true, QStringLiteral("#,0.00")},
        {QStringLiteral("total"), QStringLiteral("Total"), 90, true, QStringLiteral("#,0.00")}};
    return columnas;
}

// The titles and hints are read as UTF-8, because of characters such as "º"; index and field names
// are read as Latin-1.
struct OrdenNotas {
    const char* titulo;
    const char* indice; // "" for the primary index
    const char* campo;  // the column whose title shows the order
    const char* pista;
};
// The position here, the entry in the order box and the value of Orden are one and the same
// number, so the three must be changed together. PorFecha is 2 and picks the third row.
const OrdenNotas kOrdenes[] = {
    {"Nº Albaran", "", "Albaran", "Introduzca nº de albaran"},
    {"Nombre Proveedor", "INOMBRE", "Nombre", "Introduzca nombre de proveedor"},
    {"Fecha", "Ifecha", "Fecha", ""},
};

// Text that is not a whole number gives 0, which the window uses for all suppliers: " 12 " gives
// 12, while "12a" and empty text give 0.
double numeroProveedor(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? double(n) : 0;
}

} // namespace

Tbrwcom::Tbrwcom(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Albaranes de Compra"));

    codpro = new QLineEdit(QStringLiteral("0"), this);
    codpro->setObjectName(QStringLiteral("codpro"));
    codpro->setMaxLength(7);
    codpro->setMaximumWidth(80);
    codpro->installEventFilter(this);
    bpro = searchToolButton(this, QStringLiteral("bpro"), QStringLiteral("Buscar proveedor - F2"));
    btodas = new QToolButton(this);
    btodas->setObjectName(QStringLiteral("btodas"));
    btodas->setText(QStringLiteral("Todos"));
    btodas->setToolTip(QStringLiteral("Todos los proveedores"));
    // A click here leaves the focus in codpro, so it does not set off the check on a half-typed
    // supplier.
    btodas->setFocusPolicy(Qt::NoFocus);
    nompro = new QLineEdit(kTodos, this);
    nompro->setObjectName(QStringLiteral("nompro"));
    nompro->setReadOnly(true);
    nompro->setFocusPolicy(Qt::NoFocus);

    nuevo = accion("nuevo", QStringLiteral("Nuevo"), QStyle::SP_FileIcon);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    editar = accion("editar", QStringLiteral("Editar"), QStyle::SP_FileDialogDetailedView);
    barra->addSeparator();
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    barra->addSeparator();
    clave = new QLineEdit(this);
    clave->setObjectName(QStringLiteral("clave"));
    clave->setMaximumWidth(180);
    clave->installEventFilter(this);
    indice = new QComboBox(this);
    indice->setObjectName(QStringLiteral("indice"));
    for (const OrdenNotas& orden : kOrdenes)
        indice->addItem(QString::fromUtf8(orden.titulo));
    barra->addWidget(clave);
    barra->addWidget(indice);

    configuraRejilla(dm1()->dataSource(QStringLiteral("dscom")), columnasNotas());
    gridlineas = rejillaLineasCompra(this);

    connect(nuevo, &QAction::triggered, this, &Tbrwcom::nuevoClick);
    connect(borrar, &QAction::triggered, this, &Tbrwcom::borrarClick);
    connect(editar, &QAction::triggered, this, &Tbrwcom::editarClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwcom::cierraVentana);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwcom::editarClick);
    connect(DBGrid1, &DataGrid::insertRequested, this, &Tbrwcom::nuevoClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwcom::borrarClick);
    connect(bpro, &QToolButton::clicked, this, &Tbrwcom::bproClick);
    connect(btodas, &QToolButton::clicked, this, &Tbrwcom::btodasClick);
    // The activated signal comes from the user's choice alone, so the setCurrentIndex calls in
    // indiceChange and btodasClick do not start another change of order.
    connect(indice, &QComboBox::activated, this, &Tbrwcom::indiceChange);
    // With textEdited, clearing the box from code starts no search; textChanged would move the
    // cursor each time.
    connect(clave, &QLineEdit::textEdited, this, &Tbrwcom::claveChange);
    connect(clave, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::OtherFocusReason); });

    auto* proveedor = new QHBoxLayout();
    proveedor->addWidget(new QLabel(QStringLiteral("Proveedor"), this));
    proveedor->addLayout(controlRow({codpro, bpro, btodas, nompro}, nompro));
    auto* rejillas = new QSplitter(Qt::Vertical, this);
    rejillas->addWidget(DBGrid1);
    rejillas->addWidget(gridlineas);
    rejillas->setStretchFactor(0, 3);
    rejillas->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(proveedor);
    layout->addWidget(barra);
    layout->addWidget(rejillas, 1);
    resize(760, 520);
}

// As a virtual call made from here still reaches this class, the table can be restored before the
// base part is destroyed.
Tbrwcom::~Tbrwcom() { cierraUnaVez(); }

engine::Table& Tbrwcom::com() { return dm1()->dataset(QStringLiteral("com")); }

void Tbrwcom::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    ejecuta([] { com().cancelRange(); });
    indiceChange(PorFecha);
    // Must follow indiceChange, because a date is a key of the date order and would mean something
    // else in the other two.
    ejecuta([] { com().findNearest({QDate::currentDate()}); });
    clave->setFocus(Qt::OtherFocusReason);
}

// Changes the controls and not the table; the range has to be cancelled by the caller. The
// supplier controls are enabled in the number order alone, since a supplier range needs the
// primary index, whose first field is the supplier.
void Tbrwcom::todosLosProveedores(bool habilitado)
{
    codpro->setText(QStringLiteral("0"));
    nompro->setText(kTodos);
    for (QWidget* w : std::initializer_list<QWidget*>{codpro, bpro, btodas})
        w->setEnabled(habilitado);
}

void Tbrwcom::indiceChange(int orden)
{
    // Guards the array below against positions outside it, such as the -1 of a box with nothing
    // selected.
    if (orden < 0 || orden >= int(std::size(kOrdenes)))
        return;
    const OrdenNotas& o = kOrdenes[orden];
    indice->setCurrentIndex(orden);
    ejecuta([&] {
        // The range was set on the old index, so it goes before the index changes.
        com().cancelRange();
        com().setIndexName(QString::fromLatin1(o.indice));
    });
    DBGrid1->tableModel()->setHighlightedField(QString::fromLatin1(o.campo));
    todosLosProveedores(orden == PorNumero);
    indice->setToolTip(QString::fromUtf8(o.pista));
    clave->setFocus(Qt::OtherFocusReason);
}

void Tbrwcom::claveChange(const QString& texto)
{
    try {
        // The name order has a one-field key. The primary order needs the supplier first: with
        // supplier 12 picked and "A5" typed, the key is 12 and "A5". An engine error on a
        // half-typed key ends the search without a message, and the next keystroke tries again.
        if (indice->currentIndex() == PorNombre)
            com().findNearest({texto});
        else
            com().findNearest({numeroProveedor(codpro->text()), texto});
    } catch (const engine::DbError&) {
    }
}

// Zero, which includes unreadable text, goes back to all suppliers and is accepted. An unknown
// supplier leaves list and range as they were and gives false, which makes eventFilter return the
// focus.
bool Tbrwcom::codproExit()
{
    const double codigo = numeroProveedor(codpro->text());
    if (codigo == 0) {
        btodasClick();
        return true;
    }
    engine::Table& pro = dm1()->dataset(QStringLiteral("pro"));
    // The search also moves the supplier table to the row found, which is where the name below is
    // read from.
    if (!pro.locate(QStringLiteral("codigo"), codigo)) {
        mensajeError(QStringLiteral("Proveedor no existe"));
        return false;
    }
    filtraProveedor(codigo, pro.field(QStringLiteral("NOMBRE")).asString());
    return true;
}

void Tbrwcom::filtraProveedor(double codigo, const QString& nombre)
{
    // Written back in plain form, so "0012" becomes "12". The 'f' format with no decimals matters
    // for seven digits: the default would turn 1234567 into 1.23457e+06, which numeroProveedor
    // reads as 0.
    codpro->setText(QString::number(codigo, 'f', 0));
    nompro->setText(nombre);
    ejecuta([codigo] {
        // The index goes first because the range is set on the leading field of whichever index is
        // in use.
        com().setIndexName(QString());
        com().setRange({codigo}, {codigo});
        com().first();
    });
    // Another order would drop the supplier's range. F5 is held back too, since keyPressEvent
    // looks at this same state.
    indice->setEnabled(false);
    clave->setFocus(Qt::OtherFocusReason);
}

void Tbrwcom::bproClick()
{
    const QVariant codigo = eleccion::proveedor();
    if (codigo.isNull()) {
        codpro->setFocus(Qt::OtherFocusReason);
        return;
    }
    codpro->setText(codigo.toString());
    // The chosen code takes the same path as a typed one, so check, name and range are handled in
    // one place.
    codproExit();
}

// Unlike indiceChange(PorNumero), this leaves the focus alone, which matters when codproExit calls
// it while the focus is moving out of codpro. It also unlocks the order box that filtraProveedor
// locked.
void Tbrwcom::btodasClick()
{
    ejecuta([] {
        com().cancelRange();
        com().setIndexName(QString());
    });
    indice->setCurrentIndex(PorNumero);
    DBGrid1->tableModel()->setHighlightedField(QStringLiteral("Albaran"));
    codpro->setText(QStringLiteral("0"));
    nompro->setText(kTodos);
    indice->setEnabled(true);
}

void Tbrwcom::nuevoClick()
{
    if (!derecho(QStringLiteral("M")))
        return;
    // Supplier and name are taken from the controls before the append, so a note added under a
    // supplier's range belongs to that supplier.
    const double proveedor = numeroProveedor(codpro->text());
    const QString nombre = nompro->text();
    ejecuta([&] {
        engine::Table& params = dm1()->dataset(QStringLiteral("params"));
        engine::Table& notas = com();
        notas.append();
        notas.field(QStringLiteral("Proveedor")).setValue(proveedor);
        // Without a supplier, nompro holds the text for all suppliers, which must not end up as
        // the name on the note.
        if (proveedor != 0)
            notas.field(QStringLiteral("Nombre")).setValue(nombre);
        notas.field(QStringLiteral("Fecha")).setValue(QDate::currentDate());
        const char* const tipos[] = {"IVAN", "IVAR", "IVAS"};
        // Copies the rates from the parameters into the note's own fields. For i = 0, "IVAN" goes
        // to Iva1 and Re1 to Re1; for i = 2, "IVAS" goes to Iva3 and Re3 to Re3.
        for (int i = 0; i < 3; ++i) {
            notas.field(QStringLiteral("Iva%1").arg(i + 1)).setValue(params.field(QLatin1String(tipos[i])).value());
            notas.field(QStringLiteral("Re%1").arg(i + 1)).setValue(params.field(QStringLiteral("Re%1").arg(i + 1)).value());
        }
        abrirficha<Tdlgcom>();
    });
    refrescaTodo();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwcom::editarClick()
{
    if (!derecho(QStringLiteral("F")))
        return;
    ejecuta([] {
        ajustafinal(com());
        if (com().isEmpty())
            return;
        com().edit();
        abrirficha<Tdlgcom>();
    });
    refrescaTodo();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwcom::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(com());
        if (com().isEmpty())
            return;
        // Checked before the user is asked to confirm. A field holding nothing but blanks counts
        // as not invoiced.
        if (!com().field(QStringLiteral("Factura")).asString().trimmed().isEmpty()) {
            mensajeError(QStringLiteral("Albaran ya está facturado"));
            return;
        }
        if (!confirmaborrado())
            return;
        // A note is identified by supplier and number together. Both are copied from the current
        // row before the deletion, which works on the database and not through this cursor.
        const ClaveAlbaranCompra clave{com().field(QStringLiteral("Proveedor")).asFloat(),
                                       com().field(QStringLiteral("Albaran")).asString()};
        const AlbaranesCompra::Resultado r = AlbaranesCompra(com().database()).borraAlbaran(clave);
        if (!r.hecho)
            mensajeError(r.error);
    });
    refrescaTodo();
}

// The article tables are included because deleting a note undoes what its lines moved there. One
// ejecuta covers the whole loop, so an error on one table skips those after it.
void Tbrwcom::refrescaTodo()
{
    ejecuta([] {
        for (const char* nombre : {"art", "artp", "com", "lcom"})
            dm1()->dataset(QLatin1String(nombre)).refresh();
    });
}

void Tbrwcom::keyPressEvent(QKeyEvent* event)
{
    // Goes 0, 1, 2 and back to 0, as (2 + 1) % 3 is 0. While a supplier is picked the box is
    // disabled and the key goes to the base class.
    if (event->key() == Qt::Key_F5 && indice->isEnabled()) {
        clave->clear();
        indiceChange((indice->currentIndex() + 1) % indice->count());
        return;
    }
    VentanaRejilla::keyPressEvent(event);
}

bool Tbrwcom::eventFilter(QObject* watched, QEvent* event)
{
    // A new search starts blank each time the box gets the focus, also when indiceChange or
    // filtraProveedor puts it there.
    if (watched == clave && event->type() == QEvent::FocusIn)
        clave->clear();
    if (watched == codpro) {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_F2) {
                bproClick();
                return true;
            }
        }
        // Runs codproExit just for exits that salidaQueComprueba accepts, as the check can change
        // the range or show a message.
        if (event->type() == QEvent::FocusOut && salidaQueComprueba(event) && !codproExit())
            devuelveFoco(codpro);
    }
    return VentanaRejilla::eventFilter(watched, event);
}

void Tbrwcom::alCerrar()
{
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("com")) : nullptr;
    if (tabla && tabla->isOpen()) {
        // An unfinished edit is dropped before range and order are reset, so the shared table is
        // left browsing all notes in the primary order.
        if (tabla->isEditing())
            tabla->cancel();
        tabla->cancelRange();
        tabla->setIndexName(QString());
    }
}
