/*
 * Edits an article on two pages, with the edits of the general page bound to the data source dsart
 * and the supplier rows in a grid of their own. The base class looks after the typed reference,
 * and this class adds the rules for the family, the cost made from a discount and the supplier
 * page. Leaving an edit is handled in eventFilter(), changing page in pc1Change() and closing in
 * FormCloseQuery(), while campoRechazado() names the edit that holds a refused value. The supplier
 * rows hang from the reference, so the page changes and the closing both look after them.
 */
#include "backoffice/ui/dlgart.h"

#include "backoffice/articulos.h"
#include "data/totales_documento.h"
#include "backoffice/ui/rejilla_artprov.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/db_check_box.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/record_rules.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFuente = QStringLiteral("dsart");
const QString kFamiliaNoValida = QStringLiteral("Familia no válida");
} // namespace

Tdlgart::Tdlgart(QWidget* parent) : FichaCodigoTecleado(QStringLiteral("art"), parent)
{
    setWindowTitle(QStringLiteral("Artículos"));
    vref = edit("vref", QStringLiteral("Ref"), this);
    vnombre = edit("vnombre", QStringLiteral("Nombre"), this);
    auto* cabecera = new QFormLayout();
    cabecera->addRow(QStringLiteral("Referencia"), vref);
    cabecera->addRow(QStringLiteral("Descripcion"), vnombre);
    body()->addLayout(cabecera);

    pc1 = new QTabWidget(this);
    pc1->setObjectName(QStringLiteral("pc1"));
    p1 = paginaGeneral();
    pc1->addTab(p1, QStringLiteral("General"));
    proveedores = new RejillaArtprov(*table(), pc1);
    // p2 is the supplier grid itself under a second name, so comparing the current page with p2
    // tells whether the suppliers are showing.
    p2 = proveedores;
    p2->setObjectName(QStringLiteral("p2"));
    pc1->addTab(p2, QStringLiteral("Proveedores"));
    pc1->setCurrentWidget(p1);
    // Connected only once both pages are in place. Adding the first page already signals a change,
    // and pc1Change() would then run on a dialog that is half built.
    connect(pc1, &QTabWidget::currentChanged, this, &Tdlgart::pc1Change);
    body()->addWidget(pc1, 1);
    preparaCodigo(vref, vnombre, QStringLiteral("Referencia no válida"));
}

// Makes an edit bound to a field of dsart. The object name matters beyond styling, since
// vfamExit() passes the name of the focused control to controlprevio(). The parent given here owns
// the edit.
DbEdit* Tdlgart::edit(const char* nombre, const QString& campo, QWidget* padre)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), campo, padre);
    e->setObjectName(QString::fromLatin1(nombre));
    return e;
}

QWidget* Tdlgart::paginaGeneral()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("p1"));
    engine::DataSource* fuente = dm1()->dataSource(kFuente);

    vbarras = edit("vbarras", QStringLiteral("Barras"), pagina);
    vfam = edit("vfam", QStringLiteral("Familia"), pagina);
    vfam->installEventFilter(this);
    bfamilia = searchToolButton(pagina, QStringLiteral("bfamilia"), QStringLiteral("Buscar Familia"));
    connect(bfamilia, &QToolButton::clicked, this, &Tdlgart::bfamiliaClick);
    nomfam = edit("nomfam", QStringLiteral("nomfam"), pagina);
    // The family's name is only shown: it takes no typing, and the keyboard skips it.
    nomfam->setReadOnly(true);
    nomfam->setFocusPolicy(Qt::NoFocus);
    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Cod. barras"), vbarras);
    datos->addRow(QStringLiteral("Familia"), controlRow({vfam, bfamilia, nomfam}, nomfam));

    auto* precios = new QGroupBox(QStringLiteral("Precios"), pagina);
    vpventa = edit("vpventa", QStringLiteral("Pventa"), precios);
    DBEdit2 = edit("DBEdit2", QStringLiteral("Pventa2"), precios);
    DBEdit3 = edit("DBEdit3", QStringLiteral("Pventa3"), precios);
    vpiva = edit("vpiva", QStringLiteral("priva"), precios);
    vpiva->setReadOnly(true);
    vpiva->setFocusPolicy(Qt::NoFocus);
    mdto = edit("mdto", QStringLiteral("Dto"), precios);
    vupcoste = edit("vupcoste", QStringLiteral("Upcoste"), precios);
    vpcostem = edit("vpcostem", QStringLiteral("Pcostem"), precios);
    for (DbEdit* importe : {vpventa, DBEdit2, DBEdit3, vpiva, vupcoste, vpcostem}) {
        importe->setDisplayFormat(QStringLiteral("#,0.00"));
        // The sample text sets a minimum width, not a limit on the amount.
        importe->setMinimumWidth(importe->fontMetrics().horizontalAdvance(QStringLiteral("99.999,99")) + 16);
    }
    mdto->setMinimumWidth(mdto->fontMetrics().horizontalAdvance(QStringLiteral("99,99")) + 16);
    // These are the edits that can change the cost, so leaving one of them has to reach
    // eventFilter(), which calls aplicaDescuento().
    for (DbEdit* vigilado : {vpventa, DBEdit2, DBEdit3, mdto})
        vigilado->installEventFilter(this);
    vtiva = new DbRadioGroup(QStringLiteral("Tipo de Iva"), fuente, QStringLiteral("Iva"), precios);
    vtiva->setObjectName(QStringLiteral("vtiva"));
    // Each choice pairs its caption with the letter kept in the field Iva: "Reducido" stands for
    // "R".
    vtiva->setChoices({{QStringLiteral("Normal"), QStringLiteral("N")},
                       {QStringLiteral("Reducido"), QStringLiteral("R")},
                       {QStringLiteral("Superreducido"), QStringLiteral("S")}});
    auto* filasPrecios = new QFormLayout();
    filasPrecios->addRow(QStringLiteral("P.v.p. 1"), vpventa);
    filasPrecios->addRow(QStringLiteral("P.v.p. 2"), DBEdit2);
    filasPrecios->addRow(QStringLiteral("P.v.p. 3"), DBEdit3);
    filasPrecios->addRow(QStringLiteral("Precio con Iva"), vpiva);
    filasPrecios->addRow(QStringLiteral("Dto"), controlRow({mdto, new QLabel(QStringLiteral("%"), precios)}));
    filasPrecios->addRow(QStringLiteral("Ultimo precio de coste"), vupcoste);
    filasPrecios->addRow(QStringLiteral("Precio de coste medio"), vpcostem);
    auto* capasPrecios = new QHBoxLayout(precios);
    capasPrecios->addLayout(filasPrecios, 1);
    capasPrecios->addWidget(vtiva);

    auto* existencias = new QGroupBox(QStringLiteral("Stock"), pagina);
    vstock = edit("vstock", QStringLiteral("Stock"), existencias);
    // The current stock is shown but cannot be typed here, unlike the minimum and maximum below.
    vstock->setEnabled(false);
    vminimo = edit("vminimo", QStringLiteral("Minimo"), existencias);
    vmaximo = edit("vmaximo", QStringLiteral("Maximo"), existencias);
    vpedipr = edit("vpedipr", QStringLiteral("Pedipr"), existencias);
    vpedicl = edit("vpedicl", QStringLiteral("Pedicl"), existencias);
    vcstock = new DbCheckBox(QStringLiteral("Controlar stock"), fuente, QStringLiteral("Cstock"), existencias);
    vcstock->setObjectName(QStringLiteral("vcstock"));
    auto* filasStock = new QFormLayout(existencias);
    filasStock->addRow(QStringLiteral("Stock actual"), vstock);
    filasStock->addRow(QStringLiteral("Stock mínimo"), vminimo);
    filasStock->addRow(QStringLiteral("Stock máximo"), vmaximo);
    filasStock->addRow(QStringLiteral("Pedidos proveedor"), vpedipr);
    filasStock->addRow(QStringLiteral("Pedidos cliente"), vpedicl);
    filasStock->addRow(QString(), vcstock);

    meditar = new DbCheckBox(QStringLiteral("Editar descripcion en documentos"), fuente, QStringLiteral("Editar"), pagina);
    meditar->setObjectName(QStringLiteral("meditar"));

    auto* grupos = new QHBoxLayout();
    grupos->addWidget(precios, 1);
    grupos->addWidget(existencias);
    auto* capas = new QVBoxLayout(pagina);
    capas->addLayout(datos);
    capas->addLayout(grupos);
    capas->addWidget(meditar);
    return pagina;
}

void Tdlgart::FormShow()
{
    FichaCodigoTecleado::FormShow();
    // Opening an article only sets whether the cost can be typed. Passing false keeps the stored
    // cost from being worked out again just by looking at the record.
    aplicaDescuento(false);
}

// Works from the record's fields, not from the edits' texts. With a Dto of 10 the cost edit is
// disabled and, if a recalculation is asked for, Upcoste is written from Pventa. With a Dto of 0
// the edit is enabled and the stored cost stays as it was.
void Tdlgart::aplicaDescuento(bool recalcula)
{
    engine::Table& articulos = *table();
    const bool conDescuento = articulos.field(QStringLiteral("Dto")).asFloat() != 0;
    // The cost is written only while the record is being edited, so walking through the edits of
    // an unchanged article does not alter it.
    if (conDescuento && recalcula && articulos.isEditing())
        protegido([&] {
            articulos.field(QStringLiteral("Upcoste"))
                .setValue(costeNeto(articulos.field(QStringLiteral("Pventa")).asFloat(),
                                    articulos.field(QStringLiteral("Dto")).asFloat()));
        });
    vupcoste->setEnabled(!conDescuento);
}

bool Tdlgart::vfamExit()
{
    // The focus has already moved, so this is the control the user went to. When controlprevio()
    // accepts it the family passes unchecked for now, and campoRechazado() still looks at it. With
    // no focused control in the application the check goes on.
    const QWidget* siguiente = QApplication::focusWidget();
    if (siguiente && controlprevio(vfam, siguiente->objectName()))
        return true;
    // Starts as not found, so a lookup that ends in an error refuses the family too.
    bool hallada = false;
    protegido([&] {
        hallada = dm1()->dataset(QStringLiteral("fam")).locate(QStringLiteral("codigo"), vfam->text().trimmed());
    });
    if (!hallada)
        mensajeError(kFamiliaNoValida);
    return hallada;
}

// A null choice leaves the family as it was. The focus goes back to the family edit in both cases,
// so leaving it afterwards runs the usual check.
void Tdlgart::bfamiliaClick()
{
    const QVariant familia = eleccion::familia();
    if (!familia.isNull())
        protegido([&] { table()->field(QStringLiteral("Familia")).setValue(familia); });
    vfam->setFocus(Qt::OtherFocusReason);
}

bool Tdlgart::eventFilter(QObject* watched, QEvent* event)
{
    // The family edit is handled entirely by codeEditEvent(), which gets the exit check and the
    // picker as callbacks; its events do not reach the base filter from here.
    if (watched == vfam)
        return codeEditEvent(vfam, event, [this] { return vfamExit(); }, [this] { bfamiliaClick(); });
    // Leaving the discount or any of the three prices: the tariff-1 price makes the cost.
    const bool precio = watched == mdto || watched == vpventa || watched == DBEdit2 || watched == DBEdit3;
    if (precio && event->type() == QEvent::FocusOut && salidaQueComprueba(event))
        aplicaDescuento(true);
    // The event goes on after the recalculation, so the edit still receives its own focus-out.
    return FichaCodigoTecleado::eventFilter(watched, event);
}

// The signal comes after the page has changed, so refusing a change means switching back. Going to
// the general page needs the supplier row closed, and going to the suppliers needs a reference.
void Tdlgart::pc1Change()
{
    if (pc1->currentWidget() == p1) {
        // The supplier row being typed is settled before the article can be closed.
        if (!proveedores->cierraFila()) {
            // Without the blocker, switching back would call pc1Change() again from inside itself.
            const QSignalBlocker sinAviso(pc1);
            pc1->setCurrentWidget(p2);
            proveedores->DBGrid1->setFocus();
            return;
        }
        vbarras->setFocus();
        return;
    }
    // The supplier rows hang from the reference: none before it is typed.
    if (vref->text().trimmed().isEmpty()) {
        mensajeError(QStringLiteral("Referencia no válida"));
        const QSignalBlocker sinAviso(pc1);
        pc1->setCurrentWidget(p1);
        vref->setFocus();
        return;
    }
    proveedores->DBGrid1->setFocus();
}

// Returns the edit whose value is refused, or null when there is none. The base class's check
// comes first, so a bad reference is reported before a bad family and only one message shows.
QWidget* Tdlgart::campoRechazado()
{
    if (QWidget* codigo = FichaCodigoTecleado::campoRechazado())
        return codigo;
    // A family the list does not hold is refused as an empty one, however the edit was left.
    const QString familia = table()->field(QStringLiteral("Familia")).asString().trimmed();
    // An empty family skips the lookup and stays unknown, and so does one whose lookup fails.
    bool conocida = false;
    if (!familia.isEmpty())
        protegido([&] { conocida = dm1()->dataset(QStringLiteral("fam")).locate(QStringLiteral("codigo"), familia); });
    if (!conocida) {
        mensajeError(kFamiliaNoValida);
        return vfam;
    }
    return nullptr;
}

bool Tdlgart::FormCloseQuery(bool aceptado)
{
    // Holds for cancelling as well as accepting: the user has to go back to the general page
    // first, and pc1Change() settles the supplier row on the way.
    if (pc1->currentWidget() == p2)
        return false;
    engine::Table& articulos = *table();
    // Both values are taken before the base class's query, which may end the edit; afterwards the
    // record might no longer tell that it was new or which reference it had.
    const bool nueva = nuevo();
    const QString ref = articulos.field(QStringLiteral("Ref")).asString();
    if (!FichaCodigoTecleado::FormCloseQuery(aceptado))
        return false;
    // Supplier rows posted for an article that was never stored go with it.
    if (!aceptado && nueva && !ref.isEmpty()) {
        // An error here is shown but does not keep the dialog open, since the base class has
        // already agreed to close.
        try {
            borraProveedoresSinArticulo(articulos.database(), ref);
        } catch (const engine::DbError& error) {
            mensajeError(error.error().displayText());
        }
        // The rows were removed through the database, so the dataset is read again to stop showing
        // them.
        protegido([] { dm1()->dataset(QStringLiteral("artp")).refresh(); });
    }
    return true;
}
