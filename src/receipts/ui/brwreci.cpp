/*
 * Lists the receipts of the "pena" table above two grids of delivery notes and lines, and prints
 * or deletes the current receipt or the marked ones. What the list shows depends on the table's
 * index, its range and the criteria in m_filtro. m_orden and m_limite remember the chosen order
 * and the kind of range, because printing changes index and range on that same table and
 * restauraVista() has to rebuild them. The number and series fields act on losing the focus,
 * through eventFilter(). Deleting goes through BorradoRecibos by series and number, so the list is
 * refreshed afterwards.
 */
#include "receipts/ui/brwreci.h"

#include "core/message_service.h"
#include "data/clave_borrado.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/marca_filas.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "receipts/borrado_recibos.h"
#include "receipts/ui/filtro_alumno.h"
#include "receipts/ui/impresion_recibos.h"
#include "receipts/ui/verrecibodlg.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Recibos de alumnos");

const GridLayout& columnasRecibos()
{
    static const GridLayout disenadas = {
        {QStringLiteral("Serie"), QStringLiteral("Serie"), 35, true, {}},
        {QStringLiteral("Factura"), QStringLiteral("Recibo"), 70, true, QStringLiteral("0")},
        {QStringLiteral("Fechafra"), QStringLiteral("Fecha"), 80, true, {}},
        {QStringLiteral("Cliente"), QStringLiteral("Alumno"), 60, true, {}},
        {QStringLiteral("Nomcli"), QStringLiteral("Nombre"), 220, true, {}},
        {QStringLiteral("Descripcion"), QStringLiteral("Concepto"), 200, true, {}},
        {QStringLiteral("Total"), QStringLiteral("Total"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Eb"), QStringLiteral("Eb"), 30, true, {}},
        {QStringLiteral("Albaran"), QStringLiteral("Albaran"), 50, true, {}}};
    return disenadas;
}

DataGrid* rejilla(QWidget* parent, const char* nombre, const QString& fuente, const GridLayout& columnas)
{
    auto* grid = new DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(nombre));
    // The model is a child of the grid and goes away with it. dm1() must exist here.
    auto* modelo = new TableModel(dm1()->dataSource(fuente), grid);
    modelo->setLayout(columnas);
    grid->setTableModel(modelo);
    return grid;
}

// A number typed in a filter; 0 for a text that is not one.
double numeroFiltro(const QString& texto)
{
    bool ok = false;
    // Spaces around the number are accepted, but the whole text must be a number with a decimal
    // point: " 12 " gives 12, while "12a", "12,5" and an empty text give 0. The callers take 0 as
    // no filter.
    const double numero = texto.trimmed().toDouble(&ok);
    return ok ? numero : 0;
}

} // namespace

Tbrwreci::Tbrwreci(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(kTitulo);
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    borrarv = accion("borrarv", QStringLiteral("Suprimir varias recibos"), QStyle::SP_DialogDiscardButton);
    barra->addSeparator();
    anadeNavegador([] { return dm1() ? &recibos() : nullptr; });
    barra->addSeparator();
    recibo = accion("recibo", QStringLiteral("Visualizar recibo"), QStyle::SP_FileDialogContentsView);
    imprimir = accion("imprimir", QStringLiteral("Imprimir recibo"), QStyle::SP_FileIcon);
    imprimirv = accion("imprimirv", QStringLiteral("Imprimir varios recibos"), QStyle::SP_FileDialogListView);
    filtro = accion("filtro", QStringLiteral("Filtrar registro según criterios"), QStyle::SP_FileDialogStart);
    barra->addSeparator();
    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);

    connect(borrar, &QAction::triggered, this, &Tbrwreci::borrarClick);
    connect(borrarv, &QAction::triggered, this, &Tbrwreci::borrarvClick);
    // The delete request of the grid runs the same slot as the button, with its right, question
    // and password.
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwreci::borrarClick);
    connect(recibo, &QAction::triggered, this, &Tbrwreci::reciboClick);
    connect(imprimir, &QAction::triggered, this, &Tbrwreci::imprimirClick);
    connect(imprimirv, &QAction::triggered, this, &Tbrwreci::imprimirvClick);
    connect(filtro, &QAction::triggered, this, &Tbrwreci::filtroClick);
    connect(bsalir, &QAction::triggered, this, &Tbrwreci::cierraVentana);

    auto* rejillas = new QSplitter(Qt::Vertical, this);
    rejillas->addWidget(DBGrid1);
    rejillas->addWidget(panelAlbaranes());
    // Height is shared three to one in favour of the receipts when the window grows.
    rejillas->setStretchFactor(0, 3);
    rejillas->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(barra);
    layout->addWidget(panelFiltro());
    layout->addWidget(rejillas, 1);
    resize(980, 620);
    configuraRejilla(dm1()->dataSource(QStringLiteral("dspena")), columnasRecibos());
    // Marks are kept by the value of Autonum, not by position, so borrarvClick() and
    // imprimirvClick() can find the rows again after the order or the range has changed.
    marcas = new MarcaFilas(DBGrid1, QStringLiteral("Autonum"));
}

// Has to be called at this level: once the base destructor runs, virtual calls no longer reach the
// alCerrar() of this class.
Tbrwreci::~Tbrwreci() { cierraUnaVez(); }

QWidget* Tbrwreci::panelFiltro()
{
    auto* panel = new QWidget(this);
    // Showing all students lifts the range but keeps the current index, so the rows stay in the
    // order they had.
    m_filtroAlumno = new FiltroAlumno(panel, {[this](const QString&) { return codcliExit(); },
                                              [this] { ejecuta([this] { quitaLimite(); }); },
                                              DBGrid1});
    codcli = m_filtroAlumno->codcli;
    nomcli = m_filtroAlumno->nomcli;
    bcliente = m_filtroAlumno->bcliente;
    btodos = m_filtroAlumno->btodos;

    lremesa = new QLabel(QStringLiteral("Remesa"), panel);
    lremesa->setObjectName(QStringLiteral("lremesa"));
    mremesa = new QLineEdit(QStringLiteral("0"), panel);
    mremesa->setObjectName(QStringLiteral("mremesa"));
    mremesa->setMaximumWidth(90);
    // Sends the focus changes of this field to eventFilter(), which is what leads to
    // mremesaExit(); mserie is set up the same way below.
    mremesa->installEventFilter(this);
    mserie = new QLineEdit(QStringLiteral("A"), panel);
    mserie->setObjectName(QStringLiteral("mserie"));
    mserie->setMaxLength(1);
    mserie->setMaximumWidth(30);
    mserie->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText(), so writing the capital
    // letter back does not call this again.
    connect(mserie, &QLineEdit::textEdited, this, [this](const QString& texto) { mserie->setText(texto.toUpper()); });
    // Enter applies nothing by itself. It moves the focus, and the focus-out event brings in
    // mremesaExit() through eventFilter().
    connect(mremesa, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::TabFocusReason); });
    connect(mserie, &QLineEdit::returnPressed, this, [this] { mremesa->setFocus(Qt::TabFocusReason); });

    indice = new QGroupBox(QStringLiteral(" Orden "), panel);
    indice->setObjectName(QStringLiteral("indice"));
    ordenRecibo = new QRadioButton(QStringLiteral("Recibo"), indice);
    ordenAlumno = new QRadioButton(QStringLiteral("Alumno"), indice);
    // The button ids are the values of Orden, which makes the cast in the slot valid. idClicked
    // answers to clicks and not to setChecked(), so indiceClick() can check a button without being
    // called again. Neither button starts checked, in line with the -1 in m_orden.
    auto* ordenes = new QButtonGroup(indice);
    ordenes->addButton(ordenRecibo, PorRecibo);
    ordenes->addButton(ordenAlumno, PorAlumno);
    connect(ordenes, &QButtonGroup::idClicked, this, [this](int orden) { indiceClick(static_cast<Orden>(orden)); });
    auto* filaOrden = new QHBoxLayout(indice);
    filaOrden->addWidget(ordenRecibo);
    filaOrden->addWidget(ordenAlumno);

    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    m_filtroAlumno->anadeA(fila);
    fila->addSpacing(12);
    fila->addWidget(lremesa);
    fila->addWidget(mremesa);
    fila->addWidget(new QLabel(QStringLiteral("Serie"), panel));
    fila->addWidget(mserie);
    fila->addWidget(indice);
    return panel;
}

QWidget* Tbrwreci::panelAlbaranes()
{
    // No handler of this class refills the two lower grids when the current receipt changes; they
    // show what "dsalb1" and "dslalb1" hold at the time.
    DBGrid2 = rejilla(this, "DBGrid2", QStringLiteral("dsalb1"),
                      {{QStringLiteral("Serie"), QStringLiteral("Serie"), 35, true, {}},
                       {QStringLiteral("Albaran"), QStringLiteral("Albaran"), 60, true, QStringLiteral("0")},
                       {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
                       {QStringLiteral("Cliente"), QStringLiteral("Cliente"), 60, true, {}},
                       {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 180, true, {}},
                       {QStringLiteral("Fechafac"), QStringLiteral("Facturado"), 80, true, {}},
                       {QStringLiteral("Serief"), QStringLiteral("Serie"), 35, true, {}},
                       {QStringLiteral("Factura"), QStringLiteral("Factura"), 60, true, QStringLiteral("0")},
                       {QStringLiteral("tbase"), QStringLiteral("Base Imp."), 80, true, QStringLiteral("#,0.00")},
                       {QStringLiteral("total"), QStringLiteral("Total"), 80, true, QStringLiteral("#,0.00")}});
    DBGrid3 = rejilla(this, "DBGrid3", QStringLiteral("dslalb1"),
                      {{QStringLiteral("Serie"), QStringLiteral("Serie"), 35, true, {}},
                       {QStringLiteral("Albaran"), QStringLiteral("Albaran"), 60, true, QStringLiteral("0")},
                       {QStringLiteral("Ref"), QStringLiteral("Ref"), 80, true, {}},
                       {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 200, true, {}},
                       {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 60, true, {}},
                       {QStringLiteral("Precio"), QStringLiteral("Precio"), 70, true, QStringLiteral("#,0.00")},
                       {QStringLiteral("importe"), QStringLiteral("Importe"), 80, true, QStringLiteral("#,0.00")}});
    auto* albaranes = new QSplitter(Qt::Horizontal, this);
    albaranes->addWidget(DBGrid2);
    albaranes->addWidget(DBGrid3);
    return albaranes;
}

engine::Table& Tbrwreci::recibos() { return dm1()->dataset(QStringLiteral("pena")); }

void Tbrwreci::limitaAlumno(const QString& codigo, const QString& nombre)
{
    // The index is chosen before the range because the range values are read against the active
    // index. m_orden is not touched, so it still tells which order the user chose.
    recibos().setIndexName(QStringLiteral("pencli"));
    recibos().setRange({codigo}, {codigo});
    recibos().first();
    m_filtroAlumno->muestra(codigo, nombre);
    // Set last, so if a table call throws, m_limite keeps its earlier value.
    m_limite = Limite::Alumno;
}

void Tbrwreci::limitaRecibo(const QString& serie, double numero)
{
    recibos().setIndexName(QStringLiteral("serfac"));
    // Both key fields have the same value at each end: series A and number 125 give the range
    // A/125 to A/125. A number that does not exist leaves the list empty, with no message.
    recibos().setRange({serie, numero}, {serie, numero});
    recibos().first();
    m_limite = Limite::Recibo;
}

void Tbrwreci::quitaLimite()
{
    // Just the range goes. The index stays as the last limit or order left it, and callers that
    // want another one set it themselves.
    recibos().cancelRange();
    m_limite = Limite::Ninguno;
}

void Tbrwreci::indiceClick(Orden orden)
{
    m_orden = orden;
    (orden == PorRecibo ? ordenRecibo : ordenAlumno)->setChecked(true);
    ejecuta([&] {
        // The range holds values meant for the old index, so it is dropped before the index
        // changes.
        quitaLimite();
        recibos().setIndexName(orden == PorRecibo ? QStringLiteral("serfac") : QStringLiteral("pencli"));
    });
    // Each order opens its own fields: the student code and its picker by student, the number and
    // series by receipt.
    const bool porRecibo = orden == PorRecibo;
    codcli->setEnabled(!porRecibo);
    bcliente->setEnabled(!porRecibo);
    mremesa->setEnabled(porRecibo);
    mserie->setEnabled(porRecibo);
    if (porRecibo) {
        // With the range gone, the student and number left from earlier filters are cleared, so
        // the fields do not name a limit that no longer applies.
        m_filtroAlumno->muestra(QString(), QString());
        mremesa->setText(QStringLiteral("0"));
        lremesa->setText(QStringLiteral("Recibo"));
        mremesa->setFocus(Qt::OtherFocusReason);
    } else {
        codcli->setFocus(Qt::OtherFocusReason);
    }
}

void Tbrwreci::mremesaExit()
{
    const double numero = numeroFiltro(mremesa->text());
    ejecuta([&] {
        // Zero, which is also what a blank or unreadable number gives, lifts the limit. Otherwise
        // the number is joined to the series in capitals: "a" and "125" look for A/125.
        if (numero != 0)
            limitaRecibo(mserie->text().trimmed().toUpper(), numero);
        else
            quitaLimite();
    });
}

void Tbrwreci::mserieExit()
{
    // The series alone limits nothing. It is tidied here and the focus goes to the number, whose
    // own exit applies both.
    mserie->setText(mserie->text().trimmed().toUpper());
    mremesa->setFocus(Qt::OtherFocusReason);
}

bool Tbrwreci::codcliExit()
{
    const QString texto = codcli->text().trimmed();
    // Blank, "0" and any text that is not a number count as no student: the limit is lifted and
    // the entry accepted. Just a number other than zero is looked up.
    if (numeroFiltro(texto) == 0) {
        m_filtroAlumno->muestra(QString(), QString());
        ejecuta([this] { quitaLimite(); });
        return true;
    }
    bool valido = true;
    ejecuta([&] {
        engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
        // locate() moves the students table to the row found, and the code and name are then read
        // from that row, so the range uses the stored code. The return in the failing case leaves
        // the lambda before the list is touched.
        if (!alumnos.locate(QStringLiteral("Codigo"), texto)) {
            valido = false;
            mensajeAviso(QStringLiteral("Alumno inexistente"), QStringLiteral("Aviso"));
            return;
        }
        limitaAlumno(alumnos.field(QStringLiteral("Codigo")).asString(),
                     alumnos.field(QStringLiteral("Nombre")).asString());
    });
    return valido;
}

void Tbrwreci::bclienteClick() { m_filtroAlumno->bclienteClick(); }

void Tbrwreci::btodosClick() { m_filtroAlumno->btodosClick(); }

void Tbrwreci::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([this] {
        ajustafinal(recibos());
        // The order of the tests matters: nothing is asked on an empty list, and the password is
        // requested after the yes.
        if (recibos().isEmpty() || !confirmaborrado() || !pideclaveborrado())
            return;
        // The receipt is named by series and number, read from the current row before anything is
        // deleted.
        const BorradoRecibos::Resultado resultado =
            BorradoRecibos(dm1()->dataset(QStringLiteral("params")))
                .borra(recibos().field(QStringLiteral("Serie")).asString(),
                       recibos().field(QStringLiteral("Factura")).asFloat());
        // The deletion does not go through this list, so it is read again. That happens before the
        // error message, and on failure too, so the rows behind the message are up to date.
        recibos().refresh();
        if (!resultado.hecho)
            mensajeError(resultado.error);
    });
}

void Tbrwreci::borrarvClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    const QVariantList marcadas = marcas->marcadas();
    // The password is asked once for the whole batch; the confirmation comes later, once for each
    // receipt.
    if (marcadas.isEmpty() || !pideclaveborrado())
        return;
    ejecuta([&] {
        // Series and number of each marked row are gathered before the first deletion, since the
        // refreshes and searches that follow move the current row. A mark that locate() does not
        // find is left out.
        QList<ReciboABorrar> aBorrar;
        for (const QVariant& fila : marcadas)
            if (recibos().locate(QStringLiteral("Autonum"), fila))
                aBorrar << ReciboABorrar{recibos().field(QStringLiteral("Serie")).asString(),
                                         recibos().field(QStringLiteral("Factura")).asFloat()};
        BorradoRecibos borrado(dm1()->dataset(QStringLiteral("params")));
        borrado.borraVarios(
            aBorrar,
            [this](const ReciboABorrar& recibo) {
                // Asked with the receipt in front of the office.
                recibos().refresh();
                // A receipt the refreshed list no longer holds gives false without a question.
                // Otherwise it becomes the current row, and the user's answer is the result.
                return recibos().locate({QStringLiteral("Serie"), QStringLiteral("Factura")},
                                        {recibo.serie, recibo.factura}) &&
                       confirmaborrado();
            },
            [](const ReciboABorrar&, const QString& error) { mensajeError(error); });
        recibos().refresh();
    });
}

void Tbrwreci::reciboClick()
{
    // Carries the result out of the lambda, so the dialog opens after ejecuta() has finished, and
    // just when there is a receipt to show.
    bool hayRecibo = false;
    ejecuta([&] {
        ajustafinal(recibos());
        hayRecibo = !recibos().isEmpty();
    });
    if (hayRecibo)
        abrirficha<Tverrecibodlg>();
}

void Tbrwreci::imprimeActual(CuantosRecibos cuantos)
{
    // Prints the current row, so the caller must have placed the table on a receipt. Everything
    // needed from that row is read first, because the new index and range below may move away from
    // it. The table is left on "serfac" with no range, and m_limite and m_orden are not updated:
    // putting the view back is up to the caller.
    engine::Table& tabla = recibos();
    const QString plantilla = plantillaRecibo(dm1()->dataset(QStringLiteral("params")),
                                              tabla.field(QStringLiteral("Albaran")).asString(),
                                              tabla.field(QStringLiteral("Diario")).asString(), cuantos);
    const QString serie = tabla.field(QStringLiteral("Serie")).asString();
    const double numero = tabla.field(QStringLiteral("Factura")).asFloat();
    const QVariant fila = tabla.field(QStringLiteral("Autonum")).value();
    // The report is given this same table, so it is cut down to the one receipt to keep the others
    // off the paper.
    tabla.setIndexName(QStringLiteral("serfac"));
    tabla.setRange({serie, numero}, {serie, numero});
    tabla.first();
    // Runs on every way out, be it the return for an empty template or an exception from printing:
    // it lifts the range and goes back to the row by Autonum. The catch is needed because an
    // exception leaving the guard's destructor would end the program.
    const auto sinLimite = qScopeGuard([&tabla, fila] {
        try {
            tabla.cancelRange();
            tabla.locate(QStringLiteral("Autonum"), fila);
        } catch (const engine::DbError&) {
        }
    });
    if (plantilla.isEmpty())
        return;
    printing::ImpresionPlantilla peticion;
    peticion.plantilla = plantilla;
    peticion.salida = printing::SalidaInforme::SegunIniReleido;
    peticion.impresora = printing::ImpresoraInforme::Documentos;
    engine::Table* alumnos = &dm1()->dataset(QStringLiteral("alumnos"));
    // The lambda keeps a reference and a pointer to tables of the data module, not to locals of
    // this method, so it does not depend on this call's stack.
    peticion.alCargar = [&tabla, alumnos](printing::Informe& informe) {
        preparaImpresionRecibos(informe, tabla, *alumnos, {QStringLiteral("cabecera")}, false);
    };
    imprimeInforme(peticion);
}

void Tbrwreci::imprimirClick()
{
    if (!derecho(QStringLiteral("I")))
        return;
    ejecuta([this] {
        ajustafinal(recibos());
        if (recibos().isEmpty())
            return;
        // Moves the window to receipt order with no limit before printing. That matches the index
        // and range imprimeActual() leaves on the table, so nothing has to be restored afterwards.
        indiceClick(PorRecibo);
        imprimeActual(CuantosRecibos::Uno);
    });
}

void Tbrwreci::imprimirvClick()
{
    if (!derecho(QStringLiteral("I")))
        return;
    // The marks are copied before printing, as the same list is needed at the end to set them
    // again.
    const QVariantList marcadas = marcas->marcadas();
    if (marcadas.isEmpty())
        return;
    ejecuta([&] {
        // Created before the loop so that the view and the marks come back even if one receipt
        // fails. The view goes first, then the marks on the rows it shows. Database errors are
        // caught here because none may leave a guard's destructor.
        const auto vuelve = qScopeGuard([&] {
            try {
                restauraVista();
                marcas->marca(marcadas);
            } catch (const engine::DbError&) {
            }
        });
        // imprimeActual() drops the range, so from the second receipt on the search covers rows
        // outside the limit the window had. A mark that is not found is skipped.
        for (const QVariant& fila : marcadas)
            if (recibos().locate(QStringLiteral("Autonum"), fila))
                imprimeActual(CuantosRecibos::Varios);
    });
}

void Tbrwreci::restauraVista()
{
    // Works from m_limite and the filter fields, which printing leaves alone. With student 12 on
    // screen, printing three receipts leaves "serfac" without a range, and this puts back "pencli"
    // with the range 12 to 12.
    switch (m_limite) {
    case Limite::Alumno:
        limitaAlumno(codcli->text(), nomcli->text());
        return;
    case Limite::Recibo:
        limitaRecibo(mserie->text(), numeroFiltro(mremesa->text()));
        return;
    case Limite::Ninguno:
        break;
    }
    // Without a limit there is just the order to restore. While m_orden is still -1 neither order
    // has been chosen, and the empty name goes back to the primary order.
    recibos().cancelRange();
    recibos().setIndexName(m_orden == PorRecibo   ? QStringLiteral("serfac")
                           : m_orden == PorAlumno ? QStringLiteral("pencli")
                                                  : QString());
}

void Tbrwreci::filtroClick()
{
    ejecuta([this] {
        // When pide() returns false the title is left as it was. Otherwise it follows activo(), so
        // the suffix goes away once the filter is empty.
        if (m_filtro.pide(recibos(), this))
            setWindowTitle(m_filtro.activo() ? kTitulo + QStringLiteral(" (filtrado)") : kTitulo);
    });
}

void Tbrwreci::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    // Later show events, such as after minimising, must not send the user back to the first
    // receipt.
    if (m_mostrada)
        return;
    m_mostrada = true;
    ejecuta([] { recibos().first(); });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwreci::alCerrar()
{
    engine::Table* tabla = dm1() ? dm1()->findDataset(QStringLiteral("pena")) : nullptr;
    // With no table, a closed one or a record being edited, nothing is reset: changing filter,
    // range or index would disturb the unsaved record.
    if (!tabla || !tabla->isOpen() || tabla->isEditing())
        return;
    // The table belongs to the data module and not to this window, so its filter, range and index
    // are cleared for whoever uses it next.
    m_filtro.quita(*tabla);
    tabla->cancelRange();
    tabla->setIndexName(QString());
}

bool Tbrwreci::eventFilter(QObject* watched, QEvent* event)
{
    // salidaQueComprueba() decides which losses of focus count, so not every one applies the
    // field. The event is passed on to the base class in all cases, and the line edit still gets
    // its focus-out unless the base stops it.
    if (event->type() == QEvent::FocusOut && salidaQueComprueba(event)) {
        if (watched == mremesa)
            mremesaExit();
        else if (watched == mserie)
            mserieExit();
    }
    return VentanaRejilla::eventFilter(watched, event);
}
