/*
 * Collects the choices for a run of receipts and drives that run from the "Generar" button. The
 * constructor builds the option groups and the two range pages, and FormShow proposes the first
 * and last student and today's date. mgenerarClick turns the controls into an OpcionesRecibo, asks
 * what to do with students who already have a receipt, and hands the range to GeneracionRecibos,
 * whose callbacks move the progress bar. terminaProceso then sets the buttons according to the
 * result. The buttons disabled at the start of the run must be restored on each way out.
 */
#include "receipts/ui/dlggenrecibo.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "engine/table.h"
#include "framework/elecciones.h"
#include "receipts/generacion_recibos.h"
#include "receipts/ui/campos_ventana.h"
#include "framework/codigo_con_nombre.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>

namespace {

// A "Desde" row and a "Hasta" row of a range page: code, name and search button each.
void colocaRango(QWidget* pagina, std::initializer_list<QWidget*> desde, std::initializer_list<QWidget*> hasta)
{
    auto* layout = new QGridLayout(pagina);
    int row = 0;
    // The first list becomes row 0 and the second row 1, so the label depends on the order of the
    // two arguments. The label takes column 0 and the widgets follow from column 1 in the order
    // given.
    for (const auto& fila : {desde, hasta}) {
        layout->addWidget(new QLabel(row == 0 ? QStringLiteral("Desde") : QStringLiteral("Hasta"), pagina), row, 0);
        int column = 1;
        for (QWidget* w : fila)
            layout->addWidget(w, row, column++);
        ++row;
    }
}


const QString kBrowserAlumnos = QStringLiteral("Tbrwalum");
const QString kBrowserGrupos = QStringLiteral("Tbrwgrupos");

engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }
engine::Table& grupos() { return dm1()->dataset(QStringLiteral("grupos")); }

} // namespace

Tdlggenrecibo::Tdlggenrecibo(QWidget* parent) : TWndDatos(parent)
{
    setObjectName(QStringLiteral("dlggenrecibo"));
    setWindowTitle(QStringLiteral("Generar recibos efectivo / domiciliados"));

    mfecha = fechaConCalendario(this, "mfecha");
    mcomen = lineaNombrada(QStringLiteral("mcomen"), this);
    // The limit is set before the proposed text, so that text is held to 40 characters as well.
    mcomen->setMaxLength(40);
    mcomen->setText(conceptoDelMes(QDate::currentDate()));
    auto* cabecera = new QFormLayout();
    cabecera->addRow(QStringLiteral("Fecha Recibo"), mfecha);
    cabecera->addRow(QStringLiteral("Concepto"), mcomen);
    body()->addLayout(cabecera);

    auto* opcionesCobro = new QHBoxLayout();
    opcionesCobro->addWidget(grupoCobro());
    opcionesCobro->addWidget(grupoDetalle(), 1);
    body()->addLayout(opcionesCobro);

    mcomen1 = lineaNombrada(QStringLiteral("mcomen1"), this);
    mcomen1->setText(OpcionesRecibo::tituloAmpaPorDefecto());
    mcomen2 = lineaNombrada(QStringLiteral("mcomen2"), this);
    mcomen2->setText(OpcionesRecibo::tituloSeguroPorDefecto());
    auto* titulos = new QFormLayout();
    titulos->addRow(QStringLiteral("Titulo Cuota Ampa/Apa"), mcomen1);
    titulos->addRow(QStringLiteral("Titulo Cuota Seguro"), mcomen2);
    body()->addLayout(titulos);

    // The order of the tabs matters: mgenerarClick takes index 1 to mean the groups page, and
    // anything else to mean students.
    pc = new QTabWidget(this);
    pc->setObjectName(QStringLiteral("pc"));
    pc->addTab(paginaAlumnos(), QStringLiteral(" Por alumnos "));
    pc->addTab(paginaGrupos(), QStringLiteral(" Por grupos "));
    body()->addWidget(pc);

    body()->addWidget(grupoProceso());

    mgenerar = new QPushButton(QStringLiteral("Generar"), this);
    mgenerar->setObjectName(QStringLiteral("mgenerar"));
    // Without auto-default, pressing Enter while filling in a field does not start the run.
    mgenerar->setAutoDefault(false);
    connect(mgenerar, &QPushButton::clicked, this, &Tdlggenrecibo::mgenerarClick);
    auto* botones = new QHBoxLayout();
    botones->addStretch(1);
    botones->addWidget(mgenerar);
    body()->addLayout(botones);

    // Accepting has no use until a run has ended; terminaProceso shows the button again.
    aceptar()->hide();
}

Tdlggenrecibo::~Tdlggenrecibo() = default;

QGroupBox* Tdlggenrecibo::grupoCobro()
{
    cobro = new QGroupBox(QStringLiteral(" Cobro "), this);
    cobro->setObjectName(QStringLiteral("cobro"));
    cobroPrecio = new QRadioButton(QStringLiteral("Precio actividades/clases"), cobro);
    cobroFijo = new QRadioButton(QStringLiteral("Importe fijo"), cobro);
    cobroPrecio->setChecked(true);
    // The group makes the two buttons exclusive and gives one signal for both. buttonClicked comes
    // from a user's click and not from setChecked, so the starting state of the amount is set by
    // hand below.
    auto* botones = new QButtonGroup(cobro);
    botones->addButton(cobroPrecio);
    botones->addButton(cobroFijo);
    connect(botones, &QButtonGroup::buttonClicked, this, &Tdlggenrecibo::cobroClick);

    importefijo = new QDoubleSpinBox(cobro);
    importefijo->setObjectName(QStringLiteral("importefijo"));
    // With the Spanish locale the decimal separator is a comma, so twelve and a half is typed as
    // 12,5 and shown as 12,50.
    importefijo->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    importefijo->setDecimals(2);
    importefijo->setRange(0, 99999999.99);
    importefijo->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Matches cobroPrecio being checked at the start; cobroClick enables the amount when the fixed
    // option is picked.
    importefijo->setEnabled(false);

    auto* layout = new QVBoxLayout(cobro);
    layout->addWidget(cobroPrecio);
    layout->addWidget(cobroFijo);
    auto* importe = new QFormLayout();
    importe->addRow(QStringLiteral("Importe fijo"), importefijo);
    layout->addLayout(importe);
    layout->addStretch(1);
    return cobro;
}

QGroupBox* Tdlggenrecibo::grupoDetalle()
{
    detalle = new QGroupBox(QStringLiteral(" Detalle recibo / Importe "), this);
    detalle->setObjectName(QStringLiteral("detalle"));
    m_detalle = new QButtonGroup(detalle);
    auto* layout = new QVBoxLayout(detalle);
    // The position of each text becomes the id of its button, and opciones() casts that id
    // straight to DetalleRecibo. The order of textosDetalle() must therefore follow the values of
    // the enum; moving one text alone would make the run use another kind of detail than the one
    // read on screen.
    for (int tg = 0; tg < textosDetalle().size(); ++tg) {
        auto* boton = new QRadioButton(textosDetalle()[tg], detalle);
        m_detalle->addButton(boton, tg);
        layout->addWidget(boton);
        detalles << boton;
    }
    // Indexing by the enum value relies on the same order. With one button checked from the start
    // and the group exclusive, checkedId() has a real id to return.
    detalles[static_cast<int>(DetalleRecibo::Actividades)]->setChecked(true);
    return detalle;
}

QWidget* Tdlggenrecibo::paginaAlumnos()
{
    auto* pagina = new QWidget();
    mcsoc1 = lineaNombrada(QStringLiteral("mcsoc1"), pagina);
    mcsoc2 = lineaNombrada(QStringLiteral("mcsoc2"), pagina);
    mnsoc1 = nombreSoloLectura(QStringLiteral("mnsoc1"), pagina);
    mnsoc2 = nombreSoloLectura(QStringLiteral("mnsoc2"), pagina);
    bsoc1 = botonSeleccion(QStringLiteral("bsoc1"), QStringLiteral("Buscar alumno"), kBrowserAlumnos, pagina);
    bsoc2 = botonSeleccion(QStringLiteral("bsoc2"), QStringLiteral("Buscar alumno"), kBrowserAlumnos, pagina);

    // Both ends of the range search the same table with the same settings; just the message for an
    // unknown code differs, so it is the parameter.
    const auto opciones = [](const QString& noExiste) {
        return CodigoConNombre::Opciones{&alumnos(), QStringLiteral("Codigo"), QStringLiteral("Nombre"), false,
                                         noExiste, true, eleccion::alumno};
    };
    m_alumno1 = new CodigoConNombre(mcsoc1, mnsoc1, opciones(QStringLiteral("Socio no existe")));
    m_alumno2 = new CodigoConNombre(mcsoc2, mnsoc2, opciones(QStringLiteral("Alumno no existe")));
    // The search button opens the selector of its own end, so the choice lands in that end's code
    // and name fields.
    connect(bsoc1, &QPushButton::clicked, m_alumno1, &CodigoConNombre::abreSelector);
    connect(bsoc2, &QPushButton::clicked, m_alumno2, &CodigoConNombre::abreSelector);

    colocaRango(pagina, {mcsoc1, mnsoc1, bsoc1}, {mcsoc2, mnsoc2, bsoc2});
    return pagina;
}

QWidget* Tdlggenrecibo::paginaGrupos()
{
    auto* pagina = new QWidget();
    mgrup1 = lineaNombrada(QStringLiteral("mgrup1"), pagina);
    mgrup2 = lineaNombrada(QStringLiteral("mgrup2"), pagina);
    mngrup1 = nombreSoloLectura(QStringLiteral("mngrup1"), pagina);
    mngrup2 = nombreSoloLectura(QStringLiteral("mngrup2"), pagina);
    bgrup1 = botonSeleccion(QStringLiteral("bgrup1"), QStringLiteral("Buscar grupo"), kBrowserGrupos, pagina);
    bgrup2 = botonSeleccion(QStringLiteral("bgrup2"), QStringLiteral("Buscar grupo"), kBrowserGrupos, pagina);

    // Here both ends share one message, so a single set of options serves for the two.
    const CodigoConNombre::Opciones opciones{&grupos(), QStringLiteral("Codigo"), QStringLiteral("Nombre"), true,
                                             QStringLiteral("Grupo no existe"), false, eleccion::grupo};
    m_grupo1 = new CodigoConNombre(mgrup1, mngrup1, opciones);
    m_grupo2 = new CodigoConNombre(mgrup2, mngrup2, opciones);
    connect(bgrup1, &QPushButton::clicked, m_grupo1, &CodigoConNombre::abreSelector);
    connect(bgrup2, &QPushButton::clicked, m_grupo2, &CodigoConNombre::abreSelector);

    colocaRango(pagina, {mgrup1, mngrup1, bgrup1}, {mgrup2, mngrup2, bgrup2});
    return pagina;
}

QGroupBox* Tdlggenrecibo::grupoProceso()
{
    proceso = new QGroupBox(QStringLiteral(" Proceso  "), this);
    proceso->setObjectName(QStringLiteral("proceso"));
    barra = new QProgressBar(proceso);
    barra->setObjectName(QStringLiteral("barra"));
    // A provisional scale: alEmpezar replaces it with the number of students when the run starts.
    barra->setRange(0, 100);
    barra->setValue(0);
    Label4 = new QLabel(proceso);
    Label4->setObjectName(QStringLiteral("Label4"));
    auto* layout = new QVBoxLayout(proceso);
    layout->addWidget(barra);
    layout->addWidget(Label4);
    return proceso;
}

void Tdlggenrecibo::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the range and date the user has already typed from being
    // reset.
    if (!event->spontaneous())
        FormShow();
}

// Proposes the whole table as the range: the code of the first row goes to the lower end and that
// of the last row to the upper end. On an empty table the codes are left alone and a notice takes
// the place of the progress text. The table ends up placed on its last row, so code that needs
// another current student must move it.
void Tdlggenrecibo::FormShow()
{
    engine::Table& tabla = alumnos();
    // Drops an index chosen earlier, which could otherwise decide which students come first and
    // last.
    tabla.setIndexName(QString());
    if (tabla.isEmpty()) {
        Label4->setText(QStringLiteral("No hay alumnos en este curso"));
    } else {
        tabla.first();
        m_alumno1->muestra(tabla.field(QStringLiteral("Codigo")).value());
        tabla.last();
        m_alumno2->muestra(tabla.field(QStringLiteral("Codigo")).value());
    }
    mfecha->setDate(QDate::currentDate());
    mcsoc1->setFocus(Qt::OtherFocusReason);
}

// Never refuses to close and ignores whether the dialog was accepted. The test of dm1() comes
// first because alumnos() dereferences it, and closing can happen when the data module is no
// longer there.
bool Tdlggenrecibo::FormCloseQuery(bool)
{
    if (dm1())
        alumnos().setIndexName(QString());
    return true;
}

// Moves the focus to what is normally typed next: the amount for a fixed charge, the concept
// otherwise. The amount must be enabled before it is given the focus, since a disabled widget does
// not take it.
void Tdlggenrecibo::cobroClick()
{
    const bool fijo = cobroFijo->isChecked();
    importefijo->setEnabled(fijo);
    if (fijo)
        importefijo->setFocus(Qt::OtherFocusReason);
    else
        mcomen->setFocus(Qt::OtherFocusReason);
}

OpcionesRecibo Tdlggenrecibo::opciones() const
{
    OpcionesRecibo o;
    o.fecha = mfecha->date();
    o.concepto = mcomen->text();
    o.detalle = static_cast<DetalleRecibo>(m_detalle->checkedId());
    // The amount is passed on for a fixed charge only. Otherwise importeFijo keeps its initial
    // value, even if a figure is still visible in the disabled box.
    if (cobroFijo->isChecked())
        o.importeFijo = importefijo->value();
    o.tituloAmpa = mcomen1->text();
    o.tituloSeguro = mcomen2->text();
    return o;
}

// Runs the generation from start to end inside the click. The order is: read the group range,
// disable the buttons, look for receipts already made, ask about them, generate, and report.
// Leaving before the buttons are disabled needs no clean-up; leaving later does.
void Tdlggenrecibo::mgenerarClick()
{
    const bool porGrupos = pc->currentIndex() == 1;
    std::optional<double> grupoDesde, grupoHasta;
    if (porGrupos) {
        grupoDesde = CodigoConNombre::numeroDe(mgrup1->text());
        // The upper end is read just when the lower one gave a number, so testing grupoHasta alone
        // covers both. With a lower end that gives no number, grupoHasta is empty too and the
        // click ends without a run.
        grupoHasta = grupoDesde ? CodigoConNombre::numeroDe(mgrup2->text()) : std::nullopt;
        if (!grupoHasta)
            return;
    }

    GeneracionRecibos generacion(opciones());
    // The callbacks capture this dialog and belong to a local object, so they last no longer than
    // this click.
    generacion.alEmpezar = [this](int total) {
        // A QProgressBar with the range 0 to 0 shows an endless busy animation. With no students
        // the maximum is therefore 1, and the bar simply stays at 0.
        barra->setRange(0, std::max(total, 1));
        barra->setValue(0);
    };
    generacion.alAvanzar = [this](const AlumnoRecibo& alumno) {
        Label4->setText(alumno.codigo + QLatin1Char(' ') + alumno.nombre);
        // One step per call: with a total of 40, the tenth call leaves the bar at 10, a quarter of
        // its length.
        barra->setValue(barra->value() + 1);
        // Repaint while the run works; input waits, so nothing starts or closes halfway.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    // Events are processed during the run, so the buttons are disabled as well and show that
    // neither a second run nor a cancel is possible.
    mgenerar->setEnabled(false);
    cancelar()->setEnabled(false);
    ResultadoGeneracion resultado;
    try {
        // Students with a receipt of this run already (a run that stopped half-way) are left out
        // when the office says so: going on bills nobody twice.
        const QSet<QString> yaGenerados = porGrupos ? generacion.yaGeneradosPorGrupos(*grupoDesde, *grupoHasta)
                                                    : generacion.yaGeneradosPorAlumnos(mcsoc1->text(), mcsoc2->text());
        // The codes to leave out. It stays empty when nobody has a receipt yet or when the answer
        // is No, and then the whole range is generated.
        QSet<QString> saltar;
        if (!yaGenerados.isEmpty()) {
            const MessageButton respuesta = MessageService::instance().show(
                {(yaGenerados.size() == 1 ? QStringLiteral("1 alumno del rango tiene ya un recibo")
                                          : QStringLiteral("%1 alumnos del rango tienen ya un recibo").arg(yaGenerados.size())) +
                     QStringLiteral(" con fecha %1 y concepto «%2»: los de una generación que se detuvo a medias, o "
                                    "que ya se hizo.\n\n¿Generar solo los recibos que faltan? (Sí: sigue sin repetir "
                                    "ninguno; No: genera uno más a todos.)")
                         .arg(mfecha->date().toString(QStringLiteral("dd/MM/yyyy")), mcomen->text()),
                 QStringLiteral("Generar recibos"), MessageIcon::Question,
                 MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Yes});
            // Cancel ends before anything is generated, so both buttons go back to how they were
            // and the dialog can be used again.
            if (respuesta == MessageButton::Cancel) {
                mgenerar->setEnabled(true);
                cancelar()->setEnabled(true);
                return;
            }
            if (respuesta == MessageButton::Yes)
                saltar = yaGenerados;
        }
        // Both optionals hold a value here when the groups page is in use, thanks to the early
        // return above; on the students page they are not dereferenced. The range must be the same
        // one used to look for existing receipts, or saltar would not fit it.
        resultado = porGrupos ? generacion.porGrupos(*grupoDesde, *grupoHasta, saltar)
                              : generacion.porAlumnos(mcsoc1->text(), mcsoc2->text(), saltar);
    } catch (const engine::DbError& error) {
        // The students could not be read: nothing was written and the run may be tried again.
        mgenerar->setEnabled(true);
        cancelar()->setEnabled(true);
        mensajeError(error.error().displayText());
        return;
    }
    // A run that stopped part of the way comes back as a result with fallo set, not through the
    // catch above, so its count of receipts can still be reported.
    terminaProceso(resultado);
}

// Leaves the dialog in one of three states. After a complete run "Generar" disappears. After a
// failure whose outcome is known it is enabled again, and a new click finds the students already
// done. When the outcome is unconfirmed it stays disabled, because a new run could not rely on
// what was found. "Aceptar" is shown in the three cases.
void Tdlggenrecibo::terminaProceso(const ResultadoGeneracion& resultado)
{
    aceptar()->show();
    cancelar()->setEnabled(true);
    // What is left to do is closing: Enter does it.
    aceptar()->setFocus(Qt::OtherFocusReason);
    if (!resultado.fallo) {
        mgenerar->hide();
        mensajeInformacion(QStringLiteral("Proceso terminado"));
        return;
    }
    // Where the database told what it holds, the run can go on from the first student left.
    const bool seguir = !resultado.fallo->sinConfirmar;
    mgenerar->setEnabled(seguir);
    // The count belongs to this click alone: if 30 receipts were written, then a failure came and
    // a second click wrote 10 more before failing, the second message says 10.
    QString texto = resultado.fallo->mensaje() +
                    QStringLiteral("\n\nRecibos grabados en esta generación: %1.").arg(resultado.recibos);
    if (seguir)
        texto += QStringLiteral("\nPara seguir, pulse Generar (o vuelva a generar con la misma fecha, concepto y "
                                "rango): los alumnos que ya tienen su recibo se dejan fuera.");
    mensajeError(texto);
}
