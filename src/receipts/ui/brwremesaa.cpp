/*
 * Shows the collections of cobrosa.db in a grid, narrowed to one remittance or not, and runs the
 * toolbar's work on them. muestraRemesa sets the shared m_remesa together with the table's range,
 * and the actions take the remittance from m_remesa, not from the text typed. The bank file needs
 * its steps in order: generarClick shows the panel, bentidadClick fills it, hacerdiscoClick checks
 * it and actualizar reads the charges and writes the file. Deletions go through
 * MantenimientoRemesa on the same database, after which the grid is read again.
 */
#include "receipts/ui/brwremesaa.h"

#include "core/message_service.h"
#include "data/clave_borrado.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "framework/eleccion_plantilla.h"
#include "framework/elecciones.h"
#include "framework/margin_menu.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "framework/wait_box.h"
#include "printing/informe.h"
#include "receipts/mantenimiento_remesa.h"
#include "receipts/remesa_csb.h"
#include "receipts/ui/campos_ventana.h"
#include "receipts/ui/dlgeditremesa.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kIntroduzcaDatos = QStringLiteral(" Introduzca datos bancarios, cif y titular ");
const QString kIndiqueRemesa = QStringLiteral("Indique el número de remesa");
const QString kClaveIncorrecta = QStringLiteral(" Contraseña no es correcta ");
const QString kPlantillaRecibos = QStringLiteral("recibo system a4 remesa.qr2");

// Built on the first call and kept for the life of the program. The "nomcli" column has no field
// of its own in the table: it shows the lookup field the constructor adds, so both names must stay
// equal.
const GridLayout& columnas()
{
    static const GridLayout disenadas = {
        {QStringLiteral("Remesa"), QStringLiteral("Remesa"), 55, true, QStringLiteral("0")},
        {QStringLiteral("Serie"), QStringLiteral("S"), 25, true, {}},
        {QStringLiteral("Factura"), QStringLiteral("Recibo"), 65, true, QStringLiteral("0")},
        {QStringLiteral("Cliente"), QStringLiteral("Alumno"), 60, true, {}},
        {QStringLiteral("nomcli"), QStringLiteral("Nombre"), 200, true, {}},
        {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 180, true, {}},
        {QStringLiteral("Comentario"), QStringLiteral("Comentario"), 130, true, {}},
        {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, QStringLiteral("dd/MM/yyyy")},
        {QStringLiteral("Importe"), QStringLiteral("Importe"), 80, true, QStringLiteral("#,0.00")},
        {QStringLiteral("Diario"), QStringLiteral("S"), 25, true, {}}};
    return disenadas;
}

} // namespace

// m_fuente takes the address of m_cobros, which the class declares before it, so the table is
// built first and destroyed last. abrir starts as the usual template chooser and can be replaced,
// since it is a public function object.
Tbrwremesaa::Tbrwremesaa(const OpcionesVentana& opciones, QWidget* parent)
    : VentanaRejilla(opciones, parent), abrir(eligePlantillaInforme), m_fuente(QStringLiteral("dscoba"), &m_cobros)
{
    setWindowTitle(QStringLiteral("Mantenimiento de remesas a alumnos"));
    m_cobros.setDatabase(&dm1()->dataset(QStringLiteral("params")).database());
    m_cobros.setTableName(QStringLiteral("cobrosa.db"));
    engine::Table* alumnos = &dm1()->dataset(QStringLiteral("calu"));
    const std::pair<const char*, const char*> lookups[] = {{"nomcli", "Nombre"}, {"mentidad", "ENTIDAD"},
                                                           {"moficina", "OFICINA"}, {"mdc", "DC"},
                                                           {"mccclib", "CCC"}};
    // Each lookup finds the row of calu whose Codigo equals the collection's Cliente and shows one
    // of its fields under a new name, for instance Nombre as nomcli.
    for (const auto& [campo, origen] : lookups)
        m_cobros.addLookupField(QString::fromLatin1(campo), engine::FieldKind::Alpha, 40, QStringLiteral("Cliente"),
                                alumnos, QStringLiteral("Codigo"), QString::fromLatin1(origen));
    // muestraRemesa gives the remittance number as the sole key value of its range, so this index
    // has to stay the active one.
    m_cobros.setIndexName(QStringLiteral("iremesa"));
    m_cobros.open();

    bsalir = accion("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    btodos = accion("btodos", QStringLiteral("Todas las remesas"), QStyle::SP_FileDialogListView);
    barra->addSeparator();
    generar = accion("generar", QStringLiteral("Activar datos bancarios"), QStyle::SP_DialogYesButton);
    bentidad = accion("bentidad", QStringLiteral("Seleccionar datos bancarios"), QStyle::SP_DirOpenIcon);
    hacerdisco = accion("hacerdisco", QStringLiteral("Crear fichero remesa"), QStyle::SP_DialogSaveButton);
    imprimir = accion("imprimir", QStringLiteral("Imprimir remesa"), QStyle::SP_FileDialogContentsView);
    barra->addSeparator();
    borrar = accion("borrar", QStringLiteral("Suprimir recibo"), QStyle::SP_TrashIcon);
    suprimirr = accion("suprimirr", QStringLiteral("Suprimir remesa"), QStyle::SP_DialogDiscardButton);
    editar = accion("editar", QStringLiteral("Editar recibo"), QStyle::SP_FileDialogDetailedView);
    imprimirr = accion("imprimirr", QStringLiteral("Imprimir recibos remesa en curso"), QStyle::SP_FileDialogInfoView);
    // Short captions under the icons; the hints say the whole.
    const std::pair<QAction*, const char*> rotulos[] = {
        {bsalir, "Salir"},           {btodos, "Todas"},           {generar, "Activar banco"},
        {bentidad, "Elegir banco"},  {hacerdisco, "Crear fichero"}, {imprimir, "Imprimir remesa"},
        {borrar, "Suprimir recibo"}, {suprimirr, "Suprimir remesa"}, {editar, "Editar recibo"},
        {imprimirr, "Imprimir recibos"}};
    // Inside this loop accion is the QAction of the pair and hides the accion() that built the
    // buttons.
    for (const auto& [accion, rotulo] : rotulos)
        accion->setIconText(QString::fromUtf8(rotulo));
    barra->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    connect(bsalir, &QAction::triggered, this, &Tbrwremesaa::cierraVentana);
    connect(btodos, &QAction::triggered, this, &Tbrwremesaa::btodosClick);
    connect(generar, &QAction::triggered, this, &Tbrwremesaa::generarClick);
    connect(bentidad, &QAction::triggered, this, &Tbrwremesaa::bentidadClick);
    connect(hacerdisco, &QAction::triggered, this, &Tbrwremesaa::hacerdiscoClick);
    connect(imprimir, &QAction::triggered, this, &Tbrwremesaa::imprimirClick);
    connect(borrar, &QAction::triggered, this, &Tbrwremesaa::borrarClick);
    connect(suprimirr, &QAction::triggered, this, &Tbrwremesaa::suprimirrClick);
    connect(editar, &QAction::triggered, this, &Tbrwremesaa::editarClick);
    connect(imprimirr, &QAction::triggered, this, &Tbrwremesaa::imprimirrClick);
    // The grid's own requests to open or delete a row end in the same handlers as the buttons, so
    // they meet the same checks and questions.
    connect(DBGrid1, &DataGrid::openRequested, this, &Tbrwremesaa::editarClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwremesaa::borrarClick);

    popup = new MarginMenu(QStringLiteral("Pumbrel"), this);
    popup->setObjectName(QStringLiteral("popup"));
    // The items that do nothing here show disabled.
    for (const char* sinAccion : {"Nuevo", "Editar"})
        popup->addAction(QString::fromLatin1(sinAccion))->setEnabled(false);
    popup->addAction(QStringLiteral("Suprimir"), this, &Tbrwremesaa::borrarClick);
    for (const char* sinAccion : {"Cobrar", "Ver cobros "})
        popup->addAction(QString::fromLatin1(sinAccion))->setEnabled(false);
    popup->addSeparator();
    popup->addAction(QStringLiteral("Salir"), this, &Tbrwremesaa::cierraVentana);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives this position in viewport coordinates; mapping it from the
    // grid itself would shift the menu by the height of the headings.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& en) { popup->popup(DBGrid1->viewport()->mapToGlobal(en)); });
    DBGrid1->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(barra);
    layout->addWidget(panelRemesa());
    layout->addWidget(panelDatosBancarios());
    layout->addWidget(DBGrid1, 1);
    resize(1000, 520);
    // Comes last because the columns name fields, nomcli among them, that exist only once the
    // lookups are added.
    configuraRejilla(&m_fuente, columnas());
}

Tbrwremesaa::~Tbrwremesaa()
{
    cierraUnaVez();
    // The grid's model watches the window's own dataset, which goes before the child widgets.
    delete DBGrid1->tableModel();
    delete DBGrid1;
    // The pointer belongs to the base class, whose destructor runs after this one and must not
    // find a deleted grid in it.
    DBGrid1 = nullptr;
}

QWidget* Tbrwremesaa::panelRemesa()
{
    auto* panel = new QWidget(this);
    factura = lineaTexto(panel, "factura", 7, false);
    factura->setToolTip(QStringLiteral("Pulse F2 para consultar cliente"));
    factura->setMaximumWidth(90);
    factura->installEventFilter(this);
    // Enter does not read the number itself: moving the focus to the grid makes factura lose it,
    // and eventFilter then calls facturaExit. This way Enter, Tab and a click on the grid all take
    // one path.
    connect(factura, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(Qt::OtherFocusReason); });
    auto* fila = new QHBoxLayout(panel);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(new QLabel(QStringLiteral("Remesa"), panel));
    fila->addWidget(factura);
    fila->addStretch(1);
    return panel;
}

// Builds the bank panel, hidden at first. The read-only fields can be filled only from code, which
// bentidadClick does; the user can type in codentidad, fichero and the date. The event filter on
// codentidad is what makes F2 work there.
QWidget* Tbrwremesaa::panelDatosBancarios()
{
    auto* grupo = new QGroupBox(QStringLiteral(" Datos bancarios "), this);
    datosBancarios = grupo;
    codentidad = lineaTexto(grupo, "codentidad", 4, false);
    codentidad->setToolTip(QStringLiteral("Pulse F2 para seleccionar la entidad"));
    codentidad->installEventFilter(this);
    codoficina = lineaTexto(grupo, "codoficina", 4, true);
    coddc = lineaTexto(grupo, "coddc", 2, true);
    codccc = lineaTexto(grupo, "codccc", 10, true);
    nomentidad = lineaTexto(grupo, "nomentidad", 0, true);
    vtitular = lineaTexto(grupo, "vtitular", 35, true);
    vnif = lineaTexto(grupo, "vnif", 13, true);
    fichero = lineaTexto(grupo, "fichero", 15, false);
    sord = lineaTexto(grupo, "sord", 3, true);
    spres = lineaTexto(grupo, "spres", 3, true);
    for (QLineEdit* corto : {codentidad, codoficina, coddc, sord, spres})
        corto->setMaximumWidth(55);
    fechapresenta = fechaConCalendario(grupo, "fechapresenta");
    norma19 = new QRadioButton(QStringLiteral("N19"), grupo);
    norma19->setObjectName(QStringLiteral("norma19"));
    // The two buttons share a parent, so Qt keeps them exclusive and one is checked from the
    // start; actualizar can therefore ask norma58 alone and take N19 otherwise.
    norma19->setChecked(true);
    norma58 = new QRadioButton(QStringLiteral("N58"), grupo);
    norma58->setObjectName(QStringLiteral("norma58"));

    auto* g = new QGridLayout(grupo);
    auto* cuenta = new QHBoxLayout();
    for (QWidget* w : std::initializer_list<QWidget*>{codentidad, codoficina, coddc, codccc})
        cuenta->addWidget(w);
    cuenta->addWidget(nomentidad, 1);
    g->addWidget(new QLabel(QStringLiteral("Entidad"), grupo), 0, 0);
    g->addLayout(cuenta, 0, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Titular"), grupo), 1, 0);
    g->addWidget(vtitular, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("NIF"), grupo), 1, 2);
    g->addWidget(vnif, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("S.Ord"), grupo), 1, 4);
    g->addWidget(sord, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Fichero"), grupo), 2, 0);
    g->addWidget(fichero, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha "), grupo), 2, 2);
    g->addWidget(fechapresenta, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("S.Pres"), grupo), 2, 4);
    g->addWidget(spres, 2, 5);
    auto* normas = new QHBoxLayout();
    normas->addWidget(norma19);
    normas->addWidget(norma58);
    normas->addStretch(1);
    g->addLayout(normas, 3, 1);
    g->setColumnStretch(1, 1);
    grupo->setVisible(false);
    return grupo;
}

void Tbrwremesaa::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    // Qt sends a show event again when a hidden window comes back. Only the first one moves to the
    // first row and takes the focus, so later ones leave the user's place alone.
    if (m_mostrada)
        return;
    m_mostrada = true;
    ejecuta([this] { m_cobros.first(); });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// Watches factura, codentidad and the grid, the three widgets that install it. The focus branches
// fall through to the base class, so the line edit still handles its own focus events; the two key
// branches return true and the key goes no further.
bool Tbrwremesaa::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the field empties it for a new number. Leaving it without typing therefore hands an
    // empty text to facturaExit, which brings back every remittance.
    if (watched == factura && event->type() == QEvent::FocusIn)
        factura->clear();
    if (watched == factura && event->type() == QEvent::FocusOut)
        facturaExit();
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (watched == codentidad && tecla->key() == Qt::Key_F2) {
            bentidadClick();
            return true;
        }
        // Qt marks keys of the numeric pad with KeypadModifier, so the minus of the main keyboard
        // does not delete.
        if (watched == DBGrid1 && tecla->key() == Qt::Key_Minus && (tecla->modifiers() & Qt::KeypadModifier)) {
            borrarClick();
            return true;
        }
    }
    return VentanaRejilla::eventFilter(watched, event);
}

// The one place that changes m_remesa, so that number and the rows shown move together. With 12
// the range runs from 12 to 12 and leaves just that remittance; with no value the range is lifted.
// The cursor then goes to the first row of the new set.
void Tbrwremesaa::muestraRemesa(std::optional<double> remesa)
{
    m_remesa = remesa;
    ejecuta([this] {
        if (m_remesa)
            m_cobros.setRange({*m_remesa}, {*m_remesa});
        else
            m_cobros.cancelRange();
        m_cobros.first();
    });
}

void Tbrwremesaa::facturaExit()
{
    muestraRemesa(MantenimientoRemesa::numeroRemesa(factura->text()));
}

void Tbrwremesaa::btodosClick()
{
    muestraRemesa(std::nullopt);
    // Changing the text does not filter anything, since only losing the focus does. The "0" also
    // matters to imprimirrClick, which leaves silently on an empty text but asks for a number on
    // this one.
    factura->setText(QStringLiteral("0"));
}

// Each press sets the presentation date back to today, even if another had been chosen. The focus
// lands on codentidad so that F2 can pick the bank at once.
void Tbrwremesaa::generarClick()
{
    datosBancarios->setVisible(true);
    fechapresenta->setDate(QDate::currentDate());
    codentidad->setFocus(Qt::OtherFocusReason);
}

// The chooser's value tells only whether a bank was picked. The data are read from the current row
// of bancosb, so this relies on the chooser leaving that table on the chosen bank. On cancel the
// fields keep what they had.
void Tbrwremesaa::bentidadClick()
{
    if (eleccion::bancoRemesa().isNull())
        return;
    engine::Table& bancos = dm1()->dataset(QStringLiteral("bancosb"));
    const auto valor = [&bancos](const char* campo) { return bancos.field(QLatin1String(campo)).asString().trimmed(); };
    codentidad->setText(valor("Entidad"));
    codoficina->setText(valor("Oficina"));
    coddc->setText(valor("Dc"));
    codccc->setText(valor("Ccclib"));
    vtitular->setText(valor("Titular"));
    vnif->setText(valor("Nif"));
    nomentidad->setText(valor("Nombre"));
    sord->setText(valor("Sufijoord"));
    spres->setText(valor("Sufijopres"));
    // The file name comes from params and not from the bank, and each pick overwrites a name typed
    // before.
    fichero->setText(dm1()->dataset(QStringLiteral("params")).field(QStringLiteral("Fichero")).asString().trimmed());
}

// A field holding just spaces counts as empty. The suffixes sord and spres and the bank's name are
// not required here.
bool Tbrwremesaa::datosBancariosCompletos() const
{
    for (const QLineEdit* e : {codentidad, codoficina, coddc, codccc, fichero, vtitular, vnif})
        if (e->text().trimmed().isEmpty())
            return false;
    return true;
}

void Tbrwremesaa::hacerdiscoClick()
{
    if (!datosBancariosCompletos()) {
        mensajeAviso(kIntroduzcaDatos);
        return;
    }
    if (!m_remesa) {
        mensajeAviso(kIndiqueRemesa);
        // Taking the focus also clears the field, through eventFilter, ready for the number.
        factura->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_ficheroGenerado) {
        mensajeAviso(QStringLiteral(" Remesa ya generada "));
        return;
    }
    // A failed run leaves the flag false, so the user can correct the data and press again; after
    // a success the check above stops further runs.
    m_ficheroGenerado = actualizar();
}

// Needs m_remesa set, which hacerdiscoClick checks before calling, because it is dereferenced
// without a test. Failing to read the charges, an error of the writer and a list of faulty data
// each end in false.
bool Tbrwremesaa::actualizar()
{
    RemesaCsb remesa;
    remesa.norma = norma58->isChecked() ? NormaRemesaCsb::N58 : NormaRemesaCsb::N19;
    const auto texto = [](const QLineEdit* e) { return e->text().trimmed(); };
    // The values are matched by position and are all strings, so a swap would compile unnoticed.
    // Here spres goes before sord, the reverse of their order in the panel.
    remesa.banco = {texto(codentidad), texto(codoficina), texto(coddc), texto(codccc),
                    texto(vtitular),   texto(vnif),       texto(spres), texto(sord)};
    remesa.hoy = QDate::currentDate();
    remesa.fechaPresenta = fechapresenta->date();
    remesa.fichero = texto(fichero);
    if (!protegido([&] { remesa.adeudos = leeAdeudosRemesaCsb(m_cobros.database(), *m_remesa); }))
        return false;
    ResultadoRemesaCsb resultado;
    {
        // The inner block destroys the wait box before a message about the result can open.
        Tmsgaviso espera(QStringLiteral("Preparando fichero, espere por favor..."), this);
        resultado = escribeRemesaCsb(remesa, rutas().dirremesas);
    }
    if (!resultado.error.isEmpty()) {
        mensajeError(resultado.error);
        return false;
    }
    if (!resultado.errores.isEmpty()) {
        // The error texts go in with the last arg(), so a percent sign inside them cannot be taken
        // for a placeholder.
        mensajeError(QStringLiteral("No se ha generado el fichero de la remesa Nº %1:\n%2")
                         .arg(*m_remesa)
                         .arg(resultado.textosErrores().join(QLatin1Char('\n'))));
        return false;
    }
    mensajeInformacion(resultado.resumen + QStringLiteral("\n\nFichero: ") + QDir::toNativeSeparators(resultado.fichero));
    return true;
}

// The report is bound to m_cobros itself, so it lists the rows of the current range and moves the
// grid's cursor as it goes. The bank's name is whatever the panel holds, empty until a bank is
// picked.
void Tbrwremesaa::imprimirClick()
{
    if (!m_remesa) {
        mensajeAviso(kIndiqueRemesa);
        return;
    }
    protegido([this] {
        m_cobros.first();
        printing::Informe informe;
        if (!informe.cargaRecurso(QStringLiteral(":/informes/remesaa.xml"))) {
            mensajeError(informe.error());
            return;
        }
        informe.enlazaDatos(QStringLiteral("coba"), &m_cobros);
        // The number is a double, and arg() writes 12.0 as "12", giving "REMESA Nº 12".
        informe.ponTexto(QStringLiteral("titulo"), QStringLiteral("REMESA Nº %1").arg(*m_remesa));
        informe.ponTexto(QStringLiteral("entidad"), nomentidad->text().trimmed());
        printing::ImpresionPlantilla peticion;
        peticion.salida = printing::SalidaInforme::VistaPrevia;
        peticion.impresora = printing::ImpresoraInforme::Listados;
        imprimeInforme(informe, peticion);
    });
}

// Cancelling is silent whatever the argument; it decides only whether a wrong password gets a
// message. borrarClick passes false and suprimirrClick true.
bool Tbrwremesaa::claveCorrecta(bool avisaSiIncorrecta)
{
    const PromptAnswer clave = pideClave(QStringLiteral("Contraseña"), QStringLiteral("Contraseña"));
    if (!clave.accepted)
        return false;
    if (compruebaclaveborrado(clave.text))
        return true;
    if (avisaSiIncorrecta)
        mensajeError(kClaveIncorrecta);
    return false;
}

// Reads the row's key before any question opens, so the row deleted is the one that was current at
// the start. The key stays 0 when no remittance is chosen, the grid is empty or the read fails,
// and 0 ends the method with no question asked.
void Tbrwremesaa::borrarClick()
{
    double clave = 0;
    ejecuta([&] {
        ajustafinal(m_cobros);
        if (m_remesa && !m_cobros.isEmpty())
            clave = m_cobros.field(QStringLiteral("Clave")).asFloat();
    });
    if (clave == 0 || !confirmaborrado() || !claveCorrecta(false))
        return;
    const MantenimientoRemesa::Resultado r =
        MantenimientoRemesa(m_cobros.database()).suprimeCobro(clave);
    if (!r.hecho)
        mensajeError(r.error);
    // The deletion went through MantenimientoRemesa and not through m_cobros, so the table must be
    // read again; this is done after a failure too.
    ejecuta([this] { m_cobros.refresh(); });
}

// Asks for confirmation first and the password second, and either refusal leaves the remittance as
// it was. Afterwards the window goes back to showing every remittance, even when the cancelling
// failed.
void Tbrwremesaa::suprimirrClick()
{
    ejecuta([this] { ajustafinal(m_cobros); });
    if (!m_remesa || !confirmaborrado() || !claveCorrecta(true))
        return;
    MantenimientoRemesa::Resultado r;
    {
        DBGrid1->setUpdatesEnabled(false);
        // Locals are destroyed in reverse order: the wait box closes first and then the grid
        // paints again, also if anula throws.
        const auto pinta = qScopeGuard([this] { DBGrid1->setUpdatesEnabled(true); });
        Tmsgaviso espera(QStringLiteral("Borrando remesa, espere por favor..."), this);
        r = MantenimientoRemesa(m_cobros.database()).anula(*m_remesa);
    }
    if (!r.hecho)
        mensajeError(r.error);
    btodosClick();
}

void Tbrwremesaa::editarClick()
{
    bool editando = false;
    ejecuta([&] {
        ajustafinal(m_cobros);
        if (m_cobros.isEmpty())
            return;
        // With every remittance on show the current row may belong to none, and such a collection
        // is not edited here.
        if (m_cobros.field(QStringLiteral("Remesa")).asFloat() <= 0) {
            mensajeAviso(QStringLiteral("El cobro no es de ninguna remesa"));
            return;
        }
        m_cobros.edit();
        // Reached only if edit() did not throw. The dialog opens outside ejecuta, and only on a
        // row already in edit state, which it shares with the grid through m_fuente.
        editando = true;
    });
    if (editando)
        abrirficha<Tdlgeditremesa>(&m_fuente);
}

// Prints from the shared dataset ccoba instead of m_cobros, so the grid's range and cursor are not
// touched. An empty number field, an empty range or no template chosen ends it without a message.
void Tbrwremesaa::imprimirrClick()
{
    const QString texto = factura->text().trimmed();
    if (texto.isEmpty())
        return;
    if (!m_remesa) {
        mensajeAviso(kIndiqueRemesa);
        return;
    }
    engine::Table& ccoba = dm1()->dataset(QStringLiteral("ccoba"));
    protegido([&] {
        // Set up before the index changes, so every way out of the block gives ccoba back without
        // range or index. The inner protegido keeps an exception from leaving the guard's
        // destructor, which would end the program.
        const auto restaura = qScopeGuard([&ccoba] {
            protegido([&ccoba] {
                ccoba.cancelRange();
                ccoba.setIndexName(QString());
            });
        });
        // The index goes first because the range is expressed in its key.
        ccoba.setIndexName(QStringLiteral("iremesa"));
        ccoba.setRange({*m_remesa}, {*m_remesa});
        ccoba.first();
        if (ccoba.isEmpty())
            return;
        // An empty function object would throw when called, so it counts as no template chosen.
        const QString plantilla = abrir ? abrir(this, rutas().dirinformes, kPlantillaRecibos) : QString();
        printing::Informe informe;
        if (plantilla.isEmpty() || !informe.carga(plantilla))
            return;
        printing::ImpresionPlantilla peticion;
        peticion.salida = printing::SalidaInforme::SegunIniReleido;
        peticion.impresora = printing::ImpresoraInforme::Documentos;
        imprimeInforme(informe, peticion);
    });
}
