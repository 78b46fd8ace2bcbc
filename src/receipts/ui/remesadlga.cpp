/*
 * Collects pending bank charges into a remittance file. The user picks the collecting bank, then
 * marks charges in the grid; m_seleccion holds the marks and their total, while m_remesa decides
 * eligibility and writes the file. Accepting the window runs actualizar, which checks the data,
 * executes the remittance and prints it if asked. The grid reads the window's own table m_pd,
 * whose current row drives the detail text. Two free functions complete it: one settles what an
 * interrupted run left, the other previews or exports a remittance by number.
 */
#include "receipts/ui/remesadlga.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/errors.h"
#include "framework/data_grid.h"
#include "framework/elecciones.h"
#include "framework/table_model.h"
#include "printing/imprime_plantilla.h"
#include "receipts/ui/campos_ventana.h"
#include "shell/configuracion_adicional.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kFaltanDatos = QStringLiteral(" Debe introducir los datos bancarios y/o nombre fichero remesa ");
const QString kSeleccionado = QStringLiteral("Vencimiento seleccionado");
const QString kPlantillaRemesa = QStringLiteral("remesa.qr2");

QString importe(double valor) { return importeEnTexto(valor); }

} // namespace

Tremesadlga::Tremesadlga(QWidget* parent)
    : TWndDatos(parent), m_fuente(QStringLiteral("dspd"), &m_pd)
{
    setWindowTitle(QStringLiteral("Remesa soporte magnético"));
    // What an interrupted remittance left is settled before this window reads the charges or asks
    // for the next number.
    recuperaFicherosRemesa();
    engine::Database& curso = dm1()->dataset(QStringLiteral("params")).database();
    m_remesa = std::make_unique<RemesaBancaria>(curso, rutas().dirremesas);

    // A table object of the window's own, so the filter, the lookup fields and the position set
    // here belong to this window.
    m_pd.setDatabase(&curso);
    m_pd.setTableName(QStringLiteral("pendientea.DB"));
    engine::Table* alumnos = &dm1()->dataset(QStringLiteral("calu"));
    // Pairs of a new field on the charge and the student's field it shows. The join is Cliente to
    // Codigo: "mentidad" of a charge is the ENTIDAD of the student whose Codigo equals its
    // Cliente.
    const std::pair<const char*, const char*> lookups[] = {{"entidadn1", "Entidadn"}, {"nomtit", "Titularcta"},
                                                           {"mentidad", "ENTIDAD"},   {"moficina", "OFICINA"},
                                                           {"mdc", "DC"},             {"mccclib", "CCC"}};
    for (const auto& [campo, origen] : lookups)
        m_pd.addLookupField(QString::fromLatin1(campo), engine::FieldKind::Alpha, 40, QStringLiteral("Cliente"), alumnos,
                            QStringLiteral("Codigo"), QString::fromLatin1(origen));
    // Leaves just the charges paid through the bank: Eb "B", or "B " with padding, passes, and "E"
    // does not.
    m_pd.setFilter([](const engine::RowView& fila) {
        return fila.value(QStringLiteral("Eb")).toString().trimmed() == QLatin1String("B");
    });
    m_pd.setFiltered(true);
    m_pd.open();

    body()->addWidget(panelEntidad());
    body()->addWidget(panelOpciones());
    body()->addWidget(panelCargos(), 1);

    mensaje = new QLabel(this);
    mensaje->setObjectName(QStringLiteral("mensaje"));
    mensaje->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    totalremesa = new QLabel(this);
    totalremesa->setObjectName(QStringLiteral("totalremesa"));
    totalremesa->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalremesa->setMinimumWidth(140);
    statusBar()->addWidget(mensaje, 1);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Importe Remesa"), this));
    statusBar()->addPermanentWidget(totalremesa);

    const ConfiguracionAdicional configuracion = ConfiguracionAdicional::lee();
    vordenante->setText(configuracion.nombreOrdenante);
    // No decimals and Spanish grouping, so 12345 shows as "12.345". It is a forecast for display;
    // the printing uses the number that the run returns.
    nremesa->setText(QLocale(QLocale::Spanish, QLocale::Spain).toString(m_remesa->siguienteNumero(), 'f', 0));
    fichero->setText(QStringLiteral("pumbrel_2014_") + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyhhmmss")) +
                     QStringLiteral(".c19"));
    // Needs the panels built above. The first row gets its detail here, without waiting for a row
    // change.
    muestraDetalle();
    resize(1000, 720);
    // The first thing to do: the bank that collects.
    buscarentidad->setFocus(Qt::OtherFocusReason);
}

Tremesadlga::~Tremesadlga()
{
    // The grid's model watches the window's own dataset, which goes before the child widgets.
    delete DBGrid1;
}

// Lays out the bank's data. buscarentidadClick fills the boxes from the picked bank, and
// datosBancariosCompletos tests what they contain before charges can be marked.
QWidget* Tremesadlga::panelEntidad()
{
    auto* grupo = new QGroupBox(QStringLiteral(" Entidad bancaria "), this);
    codentidad = lineaTexto(grupo, "codentidad", 4, true);
    codoficina = lineaTexto(grupo, "codoficina", 4, true);
    coddc = lineaTexto(grupo, "coddc", 2, true);
    codccc = lineaTexto(grupo, "codccc", 10, true);
    nomentidad = lineaTexto(grupo, "nomentidad", 0, true);
    buscarentidad = new QPushButton(QStringLiteral("Seleccionar entidad..."), grupo);
    buscarentidad->setObjectName(QStringLiteral("buscarentidad"));
    buscarentidad->setToolTip(QStringLiteral("Seleccionar entidad bancaria"));
    buscarentidad->setAutoDefault(false);
    connect(buscarentidad, &QPushButton::clicked, this, &Tremesadlga::buscarentidadClick);
    vtitular = lineaTexto(grupo, "vtitular", 35);
    vsp = lineaTexto(grupo, "vsp", 3);
    vordenante = lineaTexto(grupo, "vordenante", 35);
    vso = lineaTexto(grupo, "vso", 3);
    vnif = lineaTexto(grupo, "vnif", 12);
    for (QLineEdit* corto : {codentidad, codoficina, coddc, vsp, vso})
        corto->setMaximumWidth(60);

    auto* g = new QGridLayout(grupo);
    auto* cuenta = new QHBoxLayout();
    for (QWidget* w : std::initializer_list<QWidget*>{codentidad, codoficina, coddc, codccc})
        cuenta->addWidget(w);
    cuenta->addWidget(buscarentidad);
    cuenta->addWidget(nomentidad, 1);
    g->addWidget(new QLabel(QStringLiteral("Cuenta"), grupo), 0, 0);
    g->addLayout(cuenta, 0, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Presentador"), grupo), 1, 0);
    g->addWidget(vtitular, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Sufijo"), grupo), 1, 2);
    g->addWidget(vsp, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nif"), grupo), 1, 4);
    g->addWidget(vnif, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Ordenante"), grupo), 2, 0);
    g->addWidget(vordenante, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Sufijo"), grupo), 2, 2);
    g->addWidget(vso, 2, 3);
    g->setColumnStretch(1, 1);
    return grupo;
}

QWidget* Tremesadlga::panelOpciones()
{
    auto* panel = new QWidget(this);
    fechapresenta = fechaConCalendario(panel, "fechapresenta");
    fechacargo = fechaConCalendario(panel, "fechacargo");
    tipoproc = new QComboBox(panel);
    tipoproc->setObjectName(QStringLiteral("tipoproc"));
    tipoproc->addItems({QStringLiteral("Primero"), QStringLiteral("Segundo")});
    // Shown for information, fixed on its first entry.
    tipoproc->setEnabled(false);
    normas = new QComboBox(panel);
    normas->setObjectName(QStringLiteral("normas"));
    // The item's data carries the scheme as an int, and actualizar casts it back to EsquemaSepa.
    // The texts can change freely; the data cannot.
    normas->addItem(QStringLiteral("N19-14 (19143 CORE)"), static_cast<int>(EsquemaSepa::Core));
    normas->addItem(QStringLiteral("N19-14 (19154 COR1)"), static_cast<int>(EsquemaSepa::Cor1));
    impresion = new QCheckBox(QStringLiteral("Impresión remesa"), panel);
    impresion->setObjectName(QStringLiteral("impresion"));
    impresion->setChecked(true);
    marcar = new QCheckBox(QStringLiteral("Marcar"), panel);
    marcar->setObjectName(QStringLiteral("marcar"));
    marcar->setChecked(true);
    nremesa = lineaTexto(panel, "nremesa", 0, true);
    nremesa->setMaximumWidth(80);
    fichero = lineaTexto(panel, "fichero", 0, true);

    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Fecha pres. soporte"), panel), 0, 0);
    g->addWidget(fechapresenta, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha Cargo"), panel), 0, 2);
    g->addWidget(fechacargo, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Procedimiento"), panel), 0, 4);
    g->addWidget(tipoproc, 0, 5);
    g->addWidget(new QLabel(QStringLiteral(" Normas "), panel), 1, 0);
    g->addWidget(normas, 1, 1);
    g->addWidget(impresion, 1, 2);
    g->addWidget(marcar, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Remesa Nº"), panel), 1, 4);
    g->addWidget(nremesa, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Fichero"), panel), 2, 0);
    g->addWidget(fichero, 2, 1, 1, 5);
    return panel;
}

// Puts the marking buttons, the grid of charges and the detail text together. The marks live in
// m_seleccion and not in the table, so the grid learns of them through the row style and must be
// restyled when they change.
QWidget* Tremesadlga::panelCargos()
{
    auto* panel = new QWidget(this);
    DBGrid1 = new DataGrid(panel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new TableModel(&m_fuente, DBGrid1);
    m_modelo->setLayout({{QStringLiteral("Factura"), QStringLiteral("Recibo"), 70},
                         {QStringLiteral("Serie"), QStringLiteral("S"), 25},
                         {QStringLiteral("Fechafra"), QStringLiteral("Fecha"), 80, true, QStringLiteral("dd/MM/yyyy")},
                         {QStringLiteral("Cliente"), QStringLiteral("Alumno"), 60},
                         {QStringLiteral("Nomcli"), QStringLiteral("Nombre"), 220},
                         {QStringLiteral("Total"), QStringLiteral("Total"), 80, true, QStringLiteral("#,0.00")},
                         {QStringLiteral("Pendiente"), QStringLiteral("Pendiente"), 80, true, QStringLiteral("#,0.00")},
                         {QStringLiteral("Diario"), QStringLiteral("S"), 25},
                         {QStringLiteral("Eb"), QStringLiteral("T"), 25},
                         {QStringLiteral("entidadn1"), QStringLiteral("Entidad"), 60}});
    // The field index is resolved once, so the style function need not search by name for a row it
    // paints.
    const int campoAutonum = m_pd.field(QStringLiteral("Autonum")).index();
    // Marked rows are recognised by their Autonum and not by their position, so a mark stays with
    // its charge. The current marked row is red, other marked rows blue, and unmarked rows keep
    // the default style.
    m_modelo->setRowStyle([this, campoAutonum](int fila) -> TableModel::RowStyle {
        if (!m_seleccion.contiene(m_pd.valueAt(fila, campoAutonum).toDouble()))
            return {};
        const bool actual = fila == m_modelo->currentRow();
        return {Qt::white, actual ? QColor(Qt::red) : QColor(Qt::blue)};
    });
    DBGrid1->setTableModel(m_modelo);
    DBGrid1->installEventFilter(this);
    // Moving to another row changes which marked row is red, so the colours are refreshed along
    // with the detail.
    connect(m_modelo, &TableModel::currentRowChanged, this, [this] {
        muestraDetalle();
        m_modelo->restyle();
    });

    const auto boton = [panel](const QString& texto, const char* nombre) {
        auto* b = new QPushButton(texto, panel);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        // Without focus on the buttons, a click leaves the grid focused and its + - * / keys keep
        // working.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto* barra = new QHBoxLayout();
    connect(boton(QStringLiteral("Seleccionar (+)"), "nuevo"), &QPushButton::clicked, this, &Tremesadlga::nuevoClick);
    connect(boton(QStringLiteral("No seleccionar (-)"), "borrar"), &QPushButton::clicked, this, &Tremesadlga::borrarClick);
    connect(boton(QStringLiteral("Seleccionar todos (*)"), "todos"), &QPushButton::clicked, this, &Tremesadlga::todosClick);
    connect(boton(QStringLiteral("Anular selección (/)"), "ninguno"), &QPushButton::clicked, this,
            &Tremesadlga::ningunoClick);
    // Gathers the buttons in the order they were created. Any other QPushButton placed inside the
    // panel before this point would land in the bar as well.
    for (QPushButton* b : panel->findChildren<QPushButton*>())
        barra->addWidget(b);
    barra->addStretch(1);

    detalle = new QPlainTextEdit(panel);
    detalle->setObjectName(QStringLiteral("detalle"));
    detalle->setReadOnly(true);
    detalle->setMaximumHeight(110);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(barra);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(detalle);
    return panel;
}

// Takes the bank the user picked and starts a new selection for it. Giving up the choice leaves
// the earlier bank and the marks as they were.
void Tremesadlga::buscarentidadClick()
{
    if (eleccion::bancoRemesa().isNull())
        return;
    // Reads the current row of "bancosb", so this relies on the picker leaving that dataset on the
    // chosen bank.
    m_banco = BancoRemesa::deFila(dm1()->dataset(QStringLiteral("bancosb")));
    m_bancoElegido = true;
    codentidad->setText(m_banco.entidad);
    codoficina->setText(m_banco.oficina);
    coddc->setText(m_banco.dc);
    codccc->setText(m_banco.cuenta);
    vtitular->setText(m_banco.titular);
    vnif->setText(m_banco.nif);
    nomentidad->setText(m_banco.nombre);
    vsp->setText(m_banco.sufijoPresentador);
    vso->setText(dm1()->dataset(QStringLiteral("bancosb")).field(QStringLiteral("Sufijoord")).asString().trimmed());
    // A bank of its own: what was marked for another one does not go.
    ningunoClick();
}

// Tells whether marking and generating may go on. Filled boxes are not enough: a bank must also
// have been picked, since the account written comes from m_banco. The control digits and the
// suffixes are not demanded.
bool Tremesadlga::datosBancariosCompletos() const
{
    for (const QLineEdit* e : {codentidad, codoficina, codccc, nomentidad, vtitular, vnif})
        if (e->text().trimmed().isEmpty())
            return false;
    return m_bancoElegido;
}

// Tries to mark the current charge and returns the reason it was refused. The text is empty when
// there is no current row as well as when nothing stands against the charge, so the caller has to
// tell the two apart.
QString Tremesadlga::eligeActual()
{
    if (m_pd.isEmpty() || m_pd.eof())
        return {};
    return textoElegibilidad(m_seleccion.elige(*m_remesa, CargoRemesa::deFila(m_pd), codentidad->text()).motivo);
}

void Tremesadlga::nuevoClick()
{
    if (!datosBancariosCompletos()) {
        mensaje->setText(kFaltanDatos);
        codentidad->setFocus();
        return;
    }
    const QString motivo = eligeActual();
    // An empty reason alone does not prove the charge was marked, so the selection is asked too. A
    // refused charge shows its reason in place of the confirmation.
    mensaje->setText(motivo.isEmpty() && m_seleccion.contiene(m_pd.field(QStringLiteral("Autonum")).asFloat())
                         ? kSeleccionado
                         : motivo);
    muestraTotal();
}

// Unmarking asks for no bank data, unlike marking, because it can only shrink the selection.
void Tremesadlga::borrarClick()
{
    if (m_pd.isEmpty())
        return;
    m_seleccion.quita(m_pd.field(QStringLiteral("Autonum")).asFloat());
    mensaje->clear();
    muestraTotal();
}

// Offers the whole filtered table to the selection and reports at the end the charges left out.
// The bank's entity code goes along, as it does when marking a single charge.
void Tremesadlga::todosClick()
{
    if (!datosBancariosCompletos()) {
        mensaje->setText(kFaltanDatos);
        codentidad->setFocus();
        return;
    }
    // The pass keeps the window painting by processing events between steps. Disabling the window
    // and excluding user input stop a click or key from changing the selection in the middle.
    setEnabled(false);
    const QList<CargoExcluido> excluidos = m_seleccion.eligeTodos(
        *m_remesa, m_pd, codentidad->text(), [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    // Returns to the first row, since the pass is made over the same table the grid shows.
    m_pd.first();
    setEnabled(true);
    mensaje->clear();
    muestraTotal();
    // Comes after the window is enabled and the total is up to date, so the user reads the report
    // over the final state.
    if (!excluidos.isEmpty())
        mensajeAviso(informeExcluidos(excluidos));
}

// Clears the marks and goes back to the first row. It also runs after a bank is picked, when the
// table may be empty, hence the check before moving.
void Tremesadlga::ningunoClick()
{
    m_seleccion.anula();
    if (m_pd.active() && !m_pd.isEmpty())
        m_pd.first();
    mensaje->clear();
    muestraTotal();
}

void Tremesadlga::muestraTotal()
{
    totalremesa->setText(importe(m_seleccion.total()));
    // The marks are not table data, so a change in them does not repaint the rows by itself. The
    // methods that mark or unmark end here for that reason.
    m_modelo->restyle();
}

// Describes the current charge in up to three lines: its concepts, the student's account, and the
// Dca and Dseg texts if either has content.
void Tremesadlga::muestraDetalle()
{
    if (!m_pd.active() || m_pd.isEmpty()) {
        detalle->clear();
        return;
    }
    const auto valor = [this](const QString& campo) { return m_pd.field(campo).asString().trimmed(); };
    QStringList lineas;
    QStringList conceptos;
    // Monthly charges keep their concepts in Descripcion and its numbered companions, the others
    // in the DesNN fields of the daily lines.
    if (valor(QStringLiteral("Diario")) == QLatin1String("M")) {
        conceptos << valor(QStringLiteral("Descripcion"));
        for (int i = 1; i <= 3; ++i)
            conceptos << valor(QStringLiteral("Descripcion%1").arg(i));
    } else {
        // The number is padded to two digits in base 10, so i = 3 reads "Des03".
        for (int i = 1; i <= 8; ++i)
            conceptos << valor(QStringLiteral("Des%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // Blank concepts go before joining: "A", "", "B" become "A / B" and not "A /  / B".
    conceptos.removeAll(QString());
    lineas << conceptos.join(QStringLiteral(" / "));
    lineas << QStringLiteral("Cuenta: %1 %2 %3 %4   Titular: %5")
                  .arg(valor(QStringLiteral("mentidad")), valor(QStringLiteral("moficina")), valor(QStringLiteral("mdc")),
                       valor(QStringLiteral("mccclib")), valor(QStringLiteral("nomtit")));
    const QString ampa = valor(QStringLiteral("Dca"));
    const QString seguro = valor(QStringLiteral("Dseg"));
    if (!ampa.isEmpty() || !seguro.isEmpty())
        lineas << QStringList{ampa, seguro}.join(QStringLiteral("  "));
    detalle->setPlainText(lineas.join(QLatin1Char('\n')));
}

// Guards the grid until the bank data are complete and turns its + - * / keys into the four button
// actions.
bool Tremesadlga::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn && !datosBancariosCompletos()) {
        mensajeAviso(kFaltanDatos);
        codentidad->setFocus();
        // False lets the grid finish handling its own focus event, although the focus has already
        // been sent back to the bank data.
        return false;
    }
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        // Compares the typed text and not the key code, so the numeric keypad and the main
        // keyboard both work. A handled key returns true and does not reach the grid.
        const QString tecla = static_cast<QKeyEvent*>(event)->text();
        if (tecla == QLatin1String("+")) {
            nuevoClick();
            return true;
        }
        if (tecla == QLatin1String("-")) {
            borrarClick();
            return true;
        }
        if (tecla == QLatin1String("*")) {
            todosClick();
            return true;
        }
        if (tecla == QLatin1String("/")) {
            ningunoClick();
            return true;
        }
    }
    return TWndDatos::eventFilter(watched, event);
}

// Cancelling passes at once. Accepting depends on actualizar, so missing data, a declined warning
// or a failed run answer false.
bool Tremesadlga::FormCloseQuery(bool aceptado)
{
    return !aceptado || actualizar();
}

// Checks the bank, the selection and the charge date, in that order, before anything is written; a
// false result up to there has changed nothing. Then it runs the remittance, tells the outcome and
// prints if asked.
bool Tremesadlga::actualizar()
{
    if (!datosBancariosCompletos()) {
        mensajeAviso(kFaltanDatos);
        return false;
    }
    if (m_seleccion.vacia()) {
        mensajeAviso(QStringLiteral("No hay vencimientos seleccionados: no se genera ningún fichero"));
        return false;
    }
    const QString aviso = m_remesa->avisoFechaCargo(fechacargo->date());
    if (!aviso.isEmpty() && !pregunta(aviso, QStringLiteral("Atención"), MessageButton::No))
        return false;

    // The boxes may have been corrected after the pick: the file carries what they show.
    BancoRemesa banco = m_banco;
    // Works on a copy: m_banco stays as picked, and just the holder, the tax number and the
    // presenter's suffix come from the boxes. The account keeps coming from the picked bank.
    banco.titular = vtitular->text().trimmed();
    banco.nif = vnif->text().trimmed();
    banco.sufijoPresentador = vsp->text().trimmed();
    const RemesaBancaria::Opciones opciones{banco, fechacargo->date(),
                                            static_cast<EsquemaSepa>(normas->currentData().toInt()), marcar->isChecked()};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The marks are passed as they stand; this call does the actual work under the wait cursor,
    // which is restored before any message appears.
    const RemesaBancaria::Resultado resultado = m_remesa->ejecuta(opciones, m_seleccion.cargos());
    QApplication::restoreOverrideCursor();
    // After an error the method answers false and leaves the selection untouched, so the user can
    // correct the data and accept again.
    if (!resultado.hecho) {
        mensajeError(resultado.error);
        return false;
    }
    m_ficheroEscrito = resultado.fichero;
    // A warning still counts as done: it replaces the success message, and the method goes on to
    // print and return true.
    if (!resultado.aviso.isEmpty()) {
        mensajeAviso(resultado.aviso);
    } else {
        // The name shown at opening was that of the moment; the file takes the name of the run.
        fichero->setText(QFileInfo(resultado.fichero).fileName());
        // The result carries the total in cents: 12345 / 100.0 is shown as 123.45 euros.
        mensajeInformacion(QStringLiteral("Remesa generada: %1 por %2 euros en el fichero\n%3")
                               .arg(cantidad(resultado.cargos, QStringLiteral("recibo"), QStringLiteral("recibos")),
                                    importe(resultado.totalCentimos / 100.0), QDir::toNativeSeparators(resultado.fichero)));
    }
    // Prints by the number the run assigned, not the one shown at opening; without a positive
    // number there is nothing to look up.
    if (resultado.numero > 0 && impresion->isChecked())
        imprimir(resultado.numero);
    return true;
}

void Tremesadlga::imprimir(double numero) { imprimeRemesa(numero); }

// Called when this window opens and whenever a course module is created. With no data module or no
// remittance folder it returns quietly, so it can be called early; otherwise the notices of the
// recovery are shown together in one message.
void recuperaFicherosRemesa()
{
    if (!dm1() || rutas().dirremesas.isEmpty())
        return;
    const QStringList avisos =
        RemesaBancaria(dm1()->dataset(QStringLiteral("params")).database(), rutas().dirremesas).recupera();
    if (!avisos.isEmpty())
        mensajeAviso(avisos.join(QStringLiteral("\n\n")), QStringLiteral("Remesas"));
}

// Previews the remittance, or writes it to `ficheroPdf` when a path is given, and returns whether
// that worked. It borrows the shared "ccoba" table, so the index in use is noted first and put
// back at the end.
bool imprimeRemesa(double numero, const QString& ficheroPdf)
{
    engine::Table& cobros = dm1()->dataset(QStringLiteral("ccoba"));
    const QString indice = cobros.indexName();
    bool hecho = false;
    try {
        cobros.refresh();
        cobros.setIndexName(QStringLiteral("iremesa"));
        // The range relies on the index set just before: equal lower and upper bounds leave the
        // rows of this one remittance.
        cobros.setRange({numero}, {numero});
        cobros.first();
        printing::ImpresionPlantilla peticion;
        peticion.plantilla = kPlantillaRemesa;
        peticion.salida = printing::SalidaInforme::VistaPrevia;
        peticion.alCargar = [numero](printing::Informe& informe) {
            // The heading is optional in the template. When present, number 7 reads "REMESA Nº 7".
            if (auto* titulo = informe.componente(QStringLiteral("titulo")))
                titulo->text = QStringLiteral("REMESA Nº %1").arg(numero);
        };
        hecho = ficheroPdf.isEmpty() ? printing::imprimePlantilla(peticion)
                                     : printing::exportaPlantillaPdf(peticion, ficheroPdf);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
    // Placed after the catch so that a database error also gives the table back. The range goes
    // first, as it belongs to the remittance index.
    cobros.cancelRange();
    cobros.setIndexName(indice);
    return hecho;
}
