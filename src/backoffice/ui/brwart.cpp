/*
 * Lays a family range and an in-stock filter over the shared "art" table that the inherited browse
 * window shows in its grid. Choosing an order goes through seleccionaIndice, which resets the
 * family row and shows it in the family order alone. A family typed in mcfam or chosen with
 * bfamClick ends in aplicaFamilia, which sets the range on the current index. Because the table is
 * shared, the destructor takes filter and range off again. Table work runs inside ejecuta or
 * protegido, except in haceBorrar, which catches the deletion's database error itself.
 */
#include "backoffice/ui/brwart.h"

#include "backoffice/articulos.h"
#include "backoffice/ui/dlgart.h"
#include "backoffice/ui/dlgart1.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kFamiliaNoValida = QStringLiteral("Familia no válida");

// Gives null when the data module or its "art" table is not there, so the destructor can run in
// either case.
engine::Table* articulosCompartidos() { return dm1() ? dm1()->findDataset(QStringLiteral("art")) : nullptr; }

} // namespace

Tbrwart::Tbrwart(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Articulos"));

    tbopciones->addSeparator();
    bfiltro = tbopciones->addAction(QStringLiteral("Solo articulos en stock"));
    bfiltro->setObjectName(QStringLiteral("bfiltro"));
    bfiltro->setCheckable(true);
    connect(bfiltro, &QAction::toggled, this, &Tbrwart::bfiltroClick);
    bsql = tbopciones->addAction(QStringLiteral("Busquedas atípicas"));
    bsql->setObjectName(QStringLiteral("bsql"));
    connect(bsql, &QAction::triggered, this, &Tbrwart::bsqlClick);

    pfamilia = new QWidget(this);
    pfamilia->setObjectName(QStringLiteral("pfamilia"));
    mcfam = new QLineEdit(QStringLiteral("0"), pfamilia);
    mcfam->setObjectName(QStringLiteral("mcfam"));
    mcfam->setMaxLength(3);
    mcfam->setMaximumWidth(60);
    // Both F2 and the check on leaving the edit reach this window through eventFilter; without
    // this line neither works.
    mcfam->installEventFilter(this);
    bfam = searchToolButton(pfamilia, QStringLiteral("bfam"), QStringLiteral("Buscar Familia"));
    connect(bfam, &QToolButton::clicked, this, &Tbrwart::bfamClick);
    mnfam = new QLineEdit(pfamilia);
    mnfam->setObjectName(QStringLiteral("mnfam"));
    mnfam->setReadOnly(true);
    // Keeps Tab and clicks off the name, which is filled from the family table and not typed.
    mnfam->setFocusPolicy(Qt::NoFocus);
    auto* fila = new QHBoxLayout(pfamilia);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(new QLabel(QStringLiteral("Familia:"), pfamilia));
    fila->addWidget(mcfam);
    fila->addWidget(bfam);
    fila->addWidget(mnfam, 1);
    pfamilia->hide();
    // Below the search box, above the grid.
    if (auto* capas = qobject_cast<QBoxLayout*>(layout()))
        capas->insertWidget(capas->indexOf(DBGrid1), pfamilia);

    // In the second list the family order has to stay fourth: kOrdenFamilias is 3 and is compared
    // with the position in the order box. The widgets above are created first because
    // seleccionaIndice uses mcfam, mnfam and pfamilia without checking them for null.
    configura(dm1()->dataSource(QStringLiteral("dsart")),
              {{QStringLiteral("Ref"), QStringLiteral("Referencia"), 100, true, {}},
               {QStringLiteral("Nombre"), QStringLiteral("Descripción"), 260, true, {}},
               {QStringLiteral("Barras"), QStringLiteral("Cod.Barras"), 100, true, {}},
               {QStringLiteral("Familia"), QStringLiteral("Familia"), 50, true, {}},
               {QStringLiteral("Stock"), QStringLiteral("Stock"), 60, true, {}},
               {QStringLiteral("Pventa"), QStringLiteral("P.v.p."), 70, true, QStringLiteral("#,0.00")},
               {QStringLiteral("priva"), QStringLiteral("Precio con Iva"), 80, true, QStringLiteral("#,0.00")}},
              {{QStringLiteral("Referencia"), QString(), false, QStringLiteral("Ref")},
               {QStringLiteral("Descripción"), QStringLiteral("INOMBRE"), false, QStringLiteral("Nombre")},
               {QStringLiteral("Cod.Barras"), QStringLiteral("IBARRAS"), false, QStringLiteral("Barras")},
               {QStringLiteral("Familias"), QStringLiteral("IFAMNOM"), false, QStringLiteral("Familia")}});
    preparaApertura();
}

Tbrwart::~Tbrwart() { dejaTablaSinFiltro(); }

// Does nothing if the table is missing or closed. The row is bookmarked before filter and range
// go, since dropping them can move the cursor, and it is restored if the bookmark is valid.
void Tbrwart::dejaTablaSinFiltro()
{
    engine::Table* articulos = articulosCompartidos();
    if (!articulos || !articulos->isOpen())
        return;
    protegido([articulos] {
        const engine::Bookmark fila = articulos->bookmark();
        articulos->setFiltered(false);
        articulos->setFilter({});
        if (articulos->hasRange())
            articulos->cancelRange();
        if (fila.isValid())
            articulos->gotoBookmark(fila);
    });
}

void Tbrwart::seleccionaIndice(int entry)
{
    // The base call comes first because the code below reads the order from the box, not from
    // entry.
    Twndbrowers::seleccionaIndice(entry);
    // A new order drops the family range: the family edit starts again.
    mcfam->setText(QStringLiteral("0"));
    mnfam->clear();
    const bool familias = indice->currentIndex() == kOrdenFamilias;
    pfamilia->setVisible(familias);
    if (familias)
        mcfam->setFocus();
}

void Tbrwart::siguienteIndice()
{
    // Through the first three orders; from the family order back to the first.
    const int siguiente = indice->currentIndex() >= kOrdenFamilias - 1 ? 0 : indice->currentIndex() + 1;
    // Text typed for the old order would make no sense as a key in the next one. The step itself
    // goes 0, 1, 2 and back to 0; from the family order, 3, it also goes to 0.
    clave->clear();
    seleccionaIndice(siguiente);
}

// The answer tells eventFilter whether the focus may leave. Empty text and "0" both stand for no
// family and pass without a lookup; a code whose name comes back null gives the error message and
// false.
bool Tbrwart::mcfamExit()
{
    const QString codigo = mcfam->text().trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        mnfam->clear();
        return true;
    }
    QVariant nombre;
    protegido([&] {
        nombre = dm1()->dataset(QStringLiteral("fam")).lookup({QStringLiteral("Codigo")}, {codigo}, QStringLiteral("Nombre"));
    });
    if (nombre.isNull()) {
        mensajeError(kFamiliaNoValida);
        return false;
    }
    aplicaFamilia(codigo, nombre.toString());
    clave->setFocus();
    return true;
}

// The same code at both ends keeps just the rows of that family. The range works on the index in
// use, so the family order must be selected; both callers serve controls of pfamilia, which is
// visible in that order alone.
void Tbrwart::aplicaFamilia(const QString& codigo, const QString& nombre)
{
    mnfam->setText(nombre);
    ejecuta([&] { table()->setRange({codigo}, {codigo}); });
}

void Tbrwart::bfamClick()
{
    const QVariant familia = eleccion::familia();
    // A null choice means no family was picked: the typed code and the range stay as they were.
    if (familia.isNull()) {
        mcfam->setFocus();
        return;
    }
    const QString codigo = familia.toString();
    QVariant nombre;
    protegido([&] {
        nombre = dm1()->dataset(QStringLiteral("fam")).lookup({QStringLiteral("Codigo")}, {codigo}, QStringLiteral("Nombre"));
    });
    // The chosen code goes in before the focus moves to clave, so that a check on leaving mcfam
    // finds this code and not what was typed earlier.
    mcfam->setText(codigo);
    aplicaFamilia(codigo, nombre.toString());
    ejecuta([this] { table()->first(); });
    clave->setFocus();
}

bool Tbrwart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mcfam) {
        // The order of the tests matters: mcfamExit can show a message and set a range, so it runs
        // just for the exits that salidaQueComprueba accepts. The event itself still goes on to
        // the base class.
        if (event->type() == QEvent::FocusOut && salidaQueComprueba(event) && !mcfamExit())
            devuelveFoco(mcfam);
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            bfamClick();
            return true;
        }
    }
    return Twndbrowers::eventFilter(watched, event);
}

// The test is strictly greater than zero: a stock of 0.5 stays in the list, while 0 and -2 are
// hidden. The filter acts on the shared table, so it lasts until the action is unchecked or the
// window is destroyed.
void Tbrwart::bfiltroClick(bool down)
{
    ejecuta([this, down] {
        if (down)
            table()->setFilter([](const engine::RowView& fila) { return fila.asFloat(QStringLiteral("Stock")) > 0; });
        else
            table()->setFilter({});
        table()->setFiltered(down);
    });
}

void Tbrwart::bsqlClick()
{
    abrirficha<Tdlgart1>();
    // Read after the abrirficha call, since the reference comes through the session. An empty one
    // leaves the cursor where it is.
    const QString ref = sesion().articuloseleccionado;
    if (!ref.isEmpty())
        ejecuta([&] { table()->locate(QStringLiteral("Ref"), ref); });
}

void Tbrwart::haceBorrar()
{
    engine::Table& articulos = *table();
    ajustafinal(articulos);
    if (articulos.isEmpty() || !confirmaborrado())
        return;
    const QString ref = articulos.field(QStringLiteral("Ref")).asString();
    try {
        // The deletion works on the database by reference and not through this table's cursor.
        // That is why "art" and "artp" are refreshed below, after a failure as well as after a
        // success.
        borraArticulo(articulos.database(), ref);
    } catch (const engine::DbError&) {
        mensajeError(QStringLiteral("Error al borrar registro"));
    }
    protegido([&] {
        articulos.refresh();
        dm1()->dataset(QStringLiteral("artp")).refresh();
    });
}

void Tbrwart::abreFicha()
{
    abrirficha<Tdlgart>();
    DBGrid1->setFocus();
}

void Tbrwart::guardaSeleccion()
{
    sesion().articuloseleccionado = table()->field(QStringLiteral("Ref")).asString();
    sesion().nombrearticuloseleccionado = table()->field(QStringLiteral("Nombre")).asString();
}
