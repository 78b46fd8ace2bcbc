/*
 * Builds the supplier's record form on top of FichaMaestra, which brings the code and name edits.
 * The constructor places the heading fields, then has one method build each page and adds it to
 * the tab widget. Every field is bound to the same data source, so the pages show parts of one row
 * and changing page loads or saves nothing here. The payment method is tied to its own table by a
 * CodeLookup, and pc1Enter moves the focus when the page changes.
 */
#include "backoffice/ui/dlgpro.h"

#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/db_edit.h"
#include "framework/db_memo.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The one source name for the base record, the edits and the memo; a field bound to another source
// would not follow the supplier on screen.
const QString kFuente = QStringLiteral("dspro");
}

Tdlgpro::Tdlgpro(QWidget* parent)
    : FichaMaestra(dm1()->dataSource(kFuente), {QStringLiteral("CODIGO"), codigoNumerico, QString()},
                   QStringLiteral("NOMBRE"), parent)
{
    setWindowTitle(QStringLiteral("Proveedores"));
    // Not a new edit: vcodigo is a second name for the base's codigo, as vnombre is for nombre, so
    // a setting made through one holds for both.
    vcodigo = codigo;
    vcodigo->setObjectName(QStringLiteral("vcodigo"));
    vcodigo->setLengthLimit(5);
    vnombre = nombre;
    vnombre->setObjectName(QStringLiteral("vnombre"));
    vnombre->setUpperCase(true);
    vrazon = edit(this, "vrazon", "RAZONSOCIAL");

    auto* cabecera = new QFormLayout();
    cabecera->addRow(QStringLiteral("Código"), vcodigo);
    cabecera->addRow(QStringLiteral("Nombre"), vnombre);
    cabecera->addRow(QStringLiteral("Razón social"), vrazon);
    body()->addLayout(cabecera);

    pc1 = new QTabWidget(this);
    pc1->setObjectName(QStringLiteral("pc1"));
    // With no focus on the tab bar, the Tab key passes from field to field without stopping at the
    // page titles.
    pc1->tabBar()->setFocusPolicy(Qt::NoFocus);
    pc1->addTab(paginaDatos(), QStringLiteral("Datos generales"));
    pc1->addTab(paginaBanco(), QStringLiteral("Datos bancarios"));
    pc1->addTab(paginaObservaciones(), QStringLiteral("Observaciones"));
    pc1->setCurrentWidget(p1);
    body()->addWidget(pc1, 1);
    // Connected last on purpose: adding the first tab already changes the current page, and
    // pc1Enter would then move the focus while the form is still being built.
    connect(pc1, &QTabWidget::currentChanged, this, &Tdlgpro::pc1Enter);
}

// Makes an edit bound to a field of the supplier's row, with pagina as its parent. Capitals are
// the default; the e-mail, the payment code and the payment name turn them off.
DbEdit* Tdlgpro::edit(QWidget* pagina, const char* nombre, const char* campo, bool mayusculas)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), QString::fromLatin1(campo), pagina);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setUpperCase(mayusculas);
    return e;
}

QWidget* Tdlgpro::paginaDatos()
{
    p1 = new QWidget(this);
    p1->setObjectName(QStringLiteral("p1"));
    vnif = edit(p1, "vnif", "CIF");
    vdomicilio = edit(p1, "vdomicilio", "DOMICILIO");
    vpoblacion = edit(p1, "vpoblacion", "POBLACION");
    vcpostal = edit(p1, "vcpostal", "CPOSTAL");
    vprovincia = edit(p1, "vprovincia", "PROVINCIA");
    vemail = edit(p1, "vemail", "EMAIL", false);
    vfpago = edit(p1, "vfpago", "Fpago", false);
    bfpag = searchToolButton(p1, QStringLiteral("bfpag"), QStringLiteral("Buscar forma de pago"));
    vnomfpago = edit(p1, "vnomfpago", "nomfp", false);
    // The method's name is for display beside its code: read-only keeps typing out, and having no
    // focus policy takes it out of the tab order.
    vnomfpago->setReadOnly(true);
    vnomfpago->setFocusPolicy(Qt::NoFocus);
    vtel1 = edit(p1, "vtel1", "TELEFONO");
    vtel2 = edit(p1, "vtel2", "TELEFONO1");
    vfax = edit(p1, "vfax", "FAX");

    // The method must exist once its edit was entered: an empty one is refused as well.
    m_fpago = new CodeLookup(vfpago, {&dm1()->dataset(QStringLiteral("fpago")), QString(), QStringLiteral("Codigo"),
                                      true, eleccion::formaPago});
    m_fpago->setMessage(QStringLiteral("Forma de pago no válida"));
    m_fpago->setRefusesEmpty(true);
    // The button works through the same lookup that checks vfpago, so picker and check use one
    // table and one code field.
    connect(bfpag, &QToolButton::clicked, m_fpago, &CodeLookup::openPicker);

    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Nif"), vnif);
    datos->addRow(QStringLiteral("Dirección"), vdomicilio);
    datos->addRow(QStringLiteral("Población"), vpoblacion);
    datos->addRow(QStringLiteral("D. Postal"), vcpostal);
    datos->addRow(QStringLiteral("Provincia"), vprovincia);
    datos->addRow(QStringLiteral("E mail"), vemail);
    datos->addRow(QStringLiteral("F.Pago"), controlRow({vfpago, bfpag, vnomfpago}, vnomfpago));
    vfpago->setMaximumWidth(60);

    auto* pagina = new QVBoxLayout(p1);
    pagina->addLayout(datos);
    pagina->addWidget(grupoTelefonos(p1, vtel1, vtel2, vfax));
    pagina->addStretch(1);
    return p1;
}

// No tab order is set, so Tab follows the order in which the edits are created here: ledger
// account, the four parts of the bank account, then the bank's name and address. Moving a creation
// line changes that order.
QWidget* Tdlgpro::paginaBanco()
{
    p2 = new QWidget(this);
    p2->setObjectName(QStringLiteral("p2"));
    vcuentacon = edit(p2, "vcuentacon", "CONTABLE");
    ventidad = edit(p2, "ventidad", "ENTIDAD");
    voficina = edit(p2, "voficina", "OFICINA");
    vdc = edit(p2, "vdc", "DC");
    vcuenta = edit(p2, "vcuenta", "CCC");
    vnombanco = edit(p2, "vnombanco", "NB");
    vdombanco = edit(p2, "vdombanco", "DB");
    vpobbanco = edit(p2, "vpobbanco", "PB");
    vprobanco = edit(p2, "vprobanco", "PRB");

    auto* contable = new QFormLayout();
    contable->addRow(QStringLiteral("Cta.Contable"), vcuentacon);

    auto* banco = new QGroupBox(QStringLiteral(" Datos bancarios "), p2);
    auto* campos = new QGridLayout(banco);
    campoEnRejilla(campos, 0, 0, QStringLiteral("Entidad"), ventidad);
    campoEnRejilla(campos, 0, 1, QStringLiteral("Oficina"), voficina);
    campoEnRejilla(campos, 1, 0, QStringLiteral("D.C."), vdc);
    campoEnRejilla(campos, 1, 1, QStringLiteral("Cuenta"), vcuenta);
    campoEnRejilla(campos, 2, 0, QStringLiteral("Nombre"), vnombanco);
    campoEnRejilla(campos, 3, 0, QStringLiteral("Dirección"), vdombanco);
    campoEnRejilla(campos, 4, 0, QStringLiteral("Población"), vpobbanco);
    campoEnRejilla(campos, 5, 0, QStringLiteral("Provincia"), vprobanco);

    auto* pagina = new QVBoxLayout(p2);
    pagina->addLayout(contable);
    pagina->addWidget(banco);
    pagina->addStretch(1);
    return p2;
}

QWidget* Tdlgpro::paginaObservaciones()
{
    p3 = new QWidget(this);
    p3->setObjectName(QStringLiteral("p3"));
    observ = new DbMemo(dm1()->dataSource(kFuente), QStringLiteral("NOTAS"), p3);
    observ->setObjectName(QStringLiteral("observ"));
    // Lines are not wrapped, so a long note runs past the edge and is reached with the horizontal
    // bar. Both bars are always shown, which keeps the text area from changing size as the note
    // grows.
    observ->setLineWrapMode(QPlainTextEdit::NoWrap);
    observ->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    observ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* pagina = new QVBoxLayout(p3);
    pagina->addWidget(observ);
    return p3;
}

void Tdlgpro::pc1Enter()
{
    // A page that is neither p1 nor p2 is p3. On the bank page the focus goes to ventidad,
    // although the ledger account stands above it. The casts give the three branches one type, as
    // DbEdit and DbMemo pointers do not convert to each other.
    QWidget* primero = pc1->currentWidget() == p1 ? static_cast<QWidget*>(vnif)
                       : pc1->currentWidget() == p2 ? static_cast<QWidget*>(ventidad)
                                                    : static_cast<QWidget*>(observ);
    primero->setFocus(Qt::TabFocusReason);
}
