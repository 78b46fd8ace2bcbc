/*
 * Loads a bank's returns file into the work table, lets the user mark rows and processes the
 * marked ones. bcajaClick reads and stores the file; the selection buttons edit m_seleccion, a
 * list of Clave values that the grid's row style reads to colour the rows and that Button2Click
 * walks in order. Each return that goes through can produce a letter and a receipt. File choice
 * and printing go through replaceable std::function members, so a caller can swap them without
 * touching the logic.
 */
#include "receipts/ui/dlgdevol1.h"

#include "core/message_service.h"
#include "data/data_module.h"
#include "data/helpers_texto.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "framework/data_grid.h"
#include "framework/display_format.h"
#include "framework/record_rules.h"
#include "framework/table_model.h"
#include "printing/informe.h"
#include "receipts/ui/campos_ventana.h"
#include "receipts/ui/impresion_recibos.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const QString kCarta = QStringLiteral("CARTADEVOL.QR2");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// Initial value of abrir. Cancelling the file dialog gives an empty string, which bcajaClick takes
// as no file chosen.
QString eligeConDialogo(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Fichero de devoluciones"), rutas().dirremesas);
}

QString importe(double valor) { return formatValue(valor, engine::FieldKind::Money, QStringLiteral("#,0.00")); }

} // namespace

// m_fuente is given the address of m_dev, so the header has to keep m_dev declared first: members
// are built in declaration order and destroyed in reverse.
Tdlgdevol1::Tdlgdevol1(QWidget* parent)
    : QDialog(parent), abrir(eligeConDialogo), m_dev(kAliasTrabajo, QStringLiteral("tmpdevol")),
      m_fuente(QStringLiteral("dsdev"), &m_dev)
{
    setWindowTitle(QStringLiteral("Devolución de remesas"));
    // The table is opened before the panels are built, because panelDevoluciones looks up its
    // field Clave while it sets up the grid.
    m_dev.open();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panelFichero());
    layout->addWidget(panelDevoluciones(), 1);

    Button1 = new QPushButton(QStringLiteral("Cerrar"), this);
    Button2 = new QPushButton(QStringLiteral("Procesar fichero"), this);
    Button3 = new QPushButton(QStringLiteral("Listado"), this);
    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    for (auto [boton, nombre] : {std::pair{Button3, "Button3"}, std::pair{Button2, "Button2"}, std::pair{Button1, "Button1"}}) {
        boton->setObjectName(QString::fromLatin1(nombre));
        // Buttons in a dialog are auto-default unless told otherwise; without this, Enter in a
        // date box could press one of them, even the one that processes the returns.
        boton->setAutoDefault(false);
        botones->addWidget(boton);
    }
    layout->addLayout(botones);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &Tdlgdevol1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tdlgdevol1::Button3Click);
    resize(820, 560);
    protegido([this] { m_dev.first(); });
}

Tdlgdevol1::~Tdlgdevol1()
{
    // The grid's model watches the window's own dataset, which goes before the child widgets.
    delete DBGrid1;
}

QWidget* Tdlgdevol1::panelFichero()
{
    auto* panel = new QWidget(this);
    mfic = new QLineEdit(panel);
    mfic->setObjectName(QStringLiteral("mfic"));
    // The path cannot be typed: bcajaClick writes it once a file has been read and stored, so the
    // box names the last file that went in.
    mfic->setReadOnly(true);
    mfic->setFocusPolicy(Qt::NoFocus);
    bcaja = new QPushButton(QStringLiteral("..."), panel);
    bcaja->setObjectName(QStringLiteral("bcaja"));
    bcaja->setToolTip(QStringLiteral("Buscar caja - F2"));
    bcaja->setAutoDefault(false);
    connect(bcaja, &QPushButton::clicked, this, &Tdlgdevol1::bcajaClick);
    mfecha = fechaConCalendario(panel, "mfecha");
    mfechac = fechaConCalendario(panel, "mfechac");
    mcarta = new QCheckBox(QStringLiteral("Imprimir Carta de Devolución"), panel);
    mrecibo = new QCheckBox(QStringLiteral("Imprimir Recibo"), panel);
    mpre = new QCheckBox(QStringLiteral("Previsualizar impresiones"), panel);
    for (auto [opcion, nombre] : {std::pair{mcarta, "mcarta"}, std::pair{mrecibo, "mrecibo"}, std::pair{mpre, "mpre"}}) {
        opcion->setObjectName(QString::fromLatin1(nombre));
        opcion->setChecked(true);
    }
    norma = new QGroupBox(QStringLiteral(" Norma "), panel);
    norma->setObjectName(QStringLiteral("norma"));
    norma19 = new QRadioButton(QStringLiteral("019"), norma);
    norma58 = new QRadioButton(QStringLiteral("058"), norma);
    norma19->setChecked(true);
    auto* normas = new QVBoxLayout(norma);
    normas->addWidget(norma19);
    normas->addWidget(norma58);
    norma->setEnabled(false);

    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Fichero :"), panel), 0, 0);
    auto* fichero = new QHBoxLayout();
    fichero->addWidget(mfic, 1);
    fichero->addWidget(bcaja);
    g->addLayout(fichero, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Fecha\nDevolución"), panel), 1, 0);
    g->addWidget(mfecha, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha\nContabilización"), panel), 2, 0);
    g->addWidget(mfechac, 2, 1);
    auto* opciones = new QVBoxLayout();
    opciones->addWidget(mcarta);
    opciones->addWidget(mrecibo);
    opciones->addWidget(mpre);
    g->addLayout(opciones, 1, 2, 2, 1);
    g->addWidget(norma, 1, 3, 2, 1);
    g->setColumnStretch(2, 1);
    return panel;
}

QWidget* Tdlgdevol1::panelDevoluciones()
{
    auto* panel = new QWidget(this);
    DBGrid1 = new DataGrid(panel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new TableModel(&m_fuente, DBGrid1);
    m_modelo->setLayout({{QStringLiteral("Socio"), QStringLiteral("Socio"), 80, true, {}},
                         {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 260, true, {}},
                         {QStringLiteral("Recibo"), QStringLiteral("Recibo"), 90, true, {}},
                         {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 85, true, kFormatoFecha},
                         {QStringLiteral("Importe"), QStringLiteral("Importe"), 90, true, QStringLiteral("#,0.00")}});
    // Looked up once and captured by value, since the style function below runs row by row and
    // should not search the field by name on each call.
    const int campoClave = m_dev.field(QStringLiteral("Clave")).index();
    // A row is painted when its Clave is in m_seleccion; the others keep the default style. With
    // rows 2 and 5 selected and the cursor on 5, row 2 gets blue and row 5 red. The row is read by
    // its number, not through the current record.
    m_modelo->setRowStyle([this, campoClave](int fila) -> TableModel::RowStyle {
        if (!m_seleccion.contains(m_dev.valueAt(fila, campoClave).toDouble()))
            return {};
        return {Qt::white, fila == m_modelo->currentRow() ? QColor(Qt::red) : QColor(Qt::blue)};
    });
    DBGrid1->setTableModel(m_modelo);
    // The red of a selected row depends on where the cursor is, so each move has to repaint;
    // otherwise the row just left would stay red.
    connect(m_modelo, &TableModel::currentRowChanged, m_modelo, &TableModel::restyle);

    const auto boton = [panel](const QString& texto, const char* nombre) {
        auto* b = new QPushButton(texto, panel);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        return b;
    };
    nuevo = boton(QStringLiteral("Seleccionar"), "nuevo");
    borrar = boton(QStringLiteral("No seleccionar"), "borrar");
    todos = boton(QStringLiteral("Seleccionar todos"), "todos");
    ninguno = boton(QStringLiteral("Anular selección"), "ninguno");
    connect(nuevo, &QPushButton::clicked, this, &Tdlgdevol1::nuevoClick);
    connect(borrar, &QPushButton::clicked, this, &Tdlgdevol1::borrarClick);
    connect(todos, &QPushButton::clicked, this, &Tdlgdevol1::todosClick);
    connect(ninguno, &QPushButton::clicked, this, &Tdlgdevol1::ningunoClick);
    auto* barra = new QHBoxLayout();
    for (QPushButton* b : {nuevo, borrar, todos, ninguno})
        barra->addWidget(b);
    barra->addStretch(1);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(barra);
    layout->addWidget(DBGrid1, 1);
    return panel;
}

// F2 does the same as the "..." button, as its tooltip promises. Other keys go on to QDialog,
// which keeps Escape closing the window.
void Tdlgdevol1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F2) {
        bcajaClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tdlgdevol1::bcajaClick()
{
    // An unset abrir counts as a cancelled choice. Up to the end of the validity check nothing has
    // been changed, so a cancelled or unreadable file leaves the table, the selection and the path
    // shown as they were.
    const QString ruta = abrir ? abrir(this) : QString();
    if (ruta.isEmpty())
        return;
    const LecturaDevoluciones lectura = leeFicheroDevoluciones(ruta);
    if (!lectura.valida()) {
        mensajeError(lectura.error);
        return;
    }
    // Storing comes first. Only then is the selection dropped, because its keys belong to the rows
    // of the previous file, and refresh makes m_dev see what guarda wrote. If guarda throws, the
    // old selection is kept and the method ends below.
    const bool leido = protegido([&] {
        DevolucionRecibos(dm1()->dataset(QStringLiteral("params")).database(), m_dev.database()).guarda(lectura);
        m_seleccion.clear();
        m_dev.refresh();
        m_dev.first();
    });
    if (!leido)
        return;
    mfic->setText(QDir::toNativeSeparators(ruta));
    // A file that carries no valid date leaves the one already in the box.
    if (lectura.fechaDevolucion.isValid())
        mfecha->setDate(lectura.fechaDevolucion);
    muestraSeleccion();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// 0 means there is no current row; nuevoClick relies on that to add nothing when the table is
// empty.
double Tdlgdevol1::claveActual()
{
    return m_dev.isEmpty() ? 0 : m_dev.field(QStringLiteral("Clave")).asFloat();
}

void Tdlgdevol1::muestraSeleccion() { m_modelo->restyle(); }

void Tdlgdevol1::nuevoClick()
{
    const double clave = claveActual();
    // A key goes in once only: Button2Click processes one return per entry, so a repeated key
    // would be processed twice.
    if (clave != 0 && !m_seleccion.contains(clave))
        m_seleccion << clave;
    muestraSeleccion();
}

void Tdlgdevol1::borrarClick()
{
    // On an empty table this looks for 0 and normally finds nothing to remove.
    m_seleccion.removeAll(claveActual());
    muestraSeleccion();
}

void Tdlgdevol1::todosClick()
{
    protegido([this] {
        // Moves the table's own cursor, because claveActual reads the current record, and leaves
        // it on the first row rather than where it was. Keys already chosen keep their place: with
        // 3 selected out of 1 to 4 the list becomes 3, 1, 2, 4, which is also the order of
        // processing.
        for (m_dev.first(); !m_dev.eof(); m_dev.next())
            if (!m_seleccion.contains(claveActual()))
                m_seleccion << claveActual();
        m_dev.first();
    });
    muestraSeleccion();
}

void Tdlgdevol1::ningunoClick()
{
    m_seleccion.clear();
    protegido([this] { m_dev.first(); });
    muestraSeleccion();
}

// Shared by the letter and the receipt, and read anew for each one; the list does not ask it.
printing::SalidaInforme Tdlgdevol1::salida() const
{
    return mpre->isChecked() ? printing::SalidaInforme::VistaPrevia : printing::SalidaInforme::Impresora;
}

// Treats each selected return on its own: a key no longer in the table is skipped, a refused
// return is told and the loop goes on. With three selected and one refused, the user sees that
// refusal and then a count of 2. The selection is emptied at the end, refused ones included, so
// these have to be marked again for another try.
void Tdlgdevol1::Button2Click()
{
    if (m_seleccion.isEmpty()) {
        mensajeAviso(QStringLiteral("No hay devoluciones seleccionadas"));
        return;
    }
    DevolucionRecibos devoluciones(dm1()->dataset(QStringLiteral("params")).database(), m_dev.database());
    int hechas = 0;
    for (const double clave : std::as_const(m_seleccion)) {
        Devolucion devolucion;
        bool hallada = false;
        // The row is copied into devolucion while the cursor stands on it, so processing and
        // printing do not depend on the table's position afterwards. If the search throws, hallada
        // stays false and the return is skipped too.
        protegido([&] {
            hallada = m_dev.locate(QStringLiteral("Clave"), clave);
            if (hallada)
                devolucion = DevolucionRecibos::deFila(m_dev);
        });
        if (!hallada)
            continue;
        const DevolucionRecibos::Resultado cobro = devoluciones.procesa(devolucion, mfecha->date());
        if (!cobro.hecha()) {
            mensajeAviso(cobro.mensaje);
            continue;
        }
        // Counted before printing, so the total is that of returns recorded, whatever happens with
        // the paper.
        ++hechas;
        if (mcarta->isChecked())
            imprimeCarta(devolucion, cobro);
        if (mrecibo->isChecked())
            imprimeRecibo(cobro);
    }
    m_seleccion.clear();
    muestraSeleccion();
    mensajeInformacion(QStringLiteral("Devoluciones procesadas: %1").arg(hechas));
}

void Tdlgdevol1::imprimeCarta(const Devolucion& devolucion, const DevolucionRecibos::Resultado& cobro)
{
    printing::ImpresionPlantilla peticion;
    peticion.plantilla = kCarta;
    peticion.salida = salida();
    peticion.impresora = printing::ImpresoraInforme::Documentos;
    const QDate fechaComunicacion = mfechac->date();
    // The hook captures both parameters by reference, and they live only as long as this call; it
    // has to run inside imprimePlantilla and must not be kept for later.
    peticion.alCargar = [&devolucion, &cobro, fechaComunicacion](printing::Informe& informe) {
        engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
        const auto dato = [&alumnos, &cobro](const char* campo) {
            return alumnos.lookup({QStringLiteral("Codigo")}, {cobro.cliente}, QLatin1String(campo)).toString().trimmed();
        };
        informe.ponTexto(QStringLiteral("lnombre"), dato("Nombre"));
        informe.ponTexto(QStringLiteral("ldomicilio"), dato("DOMICILIO"));
        informe.ponTexto(QStringLiteral("lpoblacion"), dato("POBLACION"));
        informe.ponTexto(QStringLiteral("lcpostal"), dato("CPOSTAL"));
        informe.ponTexto(QStringLiteral("lprovincia"), dato("PROVINCIA"));
        // A template without a component "texto" is still printed, just without these
        // replacements. Where it exists, every occurrence of each mark in its text is replaced.
        if (printing::Component* texto = informe.componente(QStringLiteral("texto"))) {
            texto->text.replace(QLatin1String("{REC}"), devolucion.recibo);
            texto->text.replace(QLatin1String("{FECHAR}"), cobro.fechaCobro.toString(kFormatoFecha));
            // Dividing by 100.0 and not by 100 keeps the cents: 4550 gives 45.5, written with two
            // decimals.
            texto->text.replace(QLatin1String("{IMPORT}"), importe(devolucion.importeCentimos / 100.0));
            texto->text.replace(QLatin1String("{FECHAC}"), fechaComunicacion.toString(kFormatoFecha));
        }
    };
    imprimePlantilla(peticion);
}

void Tdlgdevol1::imprimeRecibo(const DevolucionRecibos::Resultado& cobro)
{
    // A result without an invoice number has no receipt to print, and that is passed over without
    // a message.
    if (cobro.factura == 0)
        return;
    const QString plantilla =
        dm1()->dataset(QStringLiteral("params")).field(QStringLiteral("Precibo")).asString().trimmed();
    if (plantilla.isEmpty()) {
        mensajeAviso(QStringLiteral("No hay ninguna plantilla configurada"));
        return;
    }
    engine::Table& recibos = dm1()->dataset(QStringLiteral("pena"));
    protegido([&] {
        // The guard is set before the index and range change, so every way out, the early return
        // for an empty range included, gives the shared table back without range and on its
        // default index. The inner protegido matters because an exception leaving a guard's
        // destructor would end the program.
        const auto restaura = qScopeGuard([&recibos] {
            protegido([&recibos] {
                recibos.cancelRange();
                recibos.setIndexName(QString());
            });
        });
        recibos.setIndexName(QStringLiteral("serfac"));
        // Follows the index change, since the range's values are matched with the fields of the
        // active index. Equal lower and upper bounds leave just the rows of that series and
        // number.
        recibos.setRange({cobro.serie, cobro.factura}, {cobro.serie, cobro.factura});
        recibos.first();
        if (recibos.isEmpty())
            return;
        printing::ImpresionPlantilla peticion;
        peticion.plantilla = plantilla;
        peticion.salida = salida();
        peticion.impresora = printing::ImpresoraInforme::Documentos;
        engine::Table* alumnos = &dm1()->dataset(QStringLiteral("alumnos"));
        peticion.alCargar = [&recibos, alumnos](printing::Informe& informe) {
            preparaImpresionRecibos(informe, recibos, *alumnos, {QStringLiteral("cabecera")}, false);
        };
        imprimePlantilla(peticion);
    });
}

// Lists the whole work table, whatever is selected, under the return date shown at that moment.
// The preview is fixed, so mpre has no effect on it.
void Tdlgdevol1::Button3Click()
{
    protegido([this] {
        m_dev.first();
        printing::Informe informe;
        if (!informe.cargaRecurso(QStringLiteral(":/informes/devoluciones.xml"))) {
            mensajeError(informe.error());
            return;
        }
        informe.enlazaDatos(QStringLiteral("dev"), &m_dev);
        informe.ponTexto(QStringLiteral("titulo"), QStringLiteral("LISTADO DE DEVOLUCIONES"));
        informe.ponTexto(QStringLiteral("fechadevolucion"),
                         QStringLiteral("FECHA DEVOLUCIÓN: ") + mfecha->date().toString(kFormatoFecha));
        printing::ImpresionPlantilla peticion;
        peticion.salida = printing::SalidaInforme::VistaPrevia;
        peticion.impresora = printing::ImpresoraInforme::Listados;
        imprimeInforme(informe, peticion);
    });
}
