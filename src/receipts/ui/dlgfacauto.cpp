/*
 * Invoices the delivery notes of a range of students up to a given date and offers a proof of the
 * receipts made. OK does not close the window: FormCloseQuery calls ejecuta, which hands the
 * form's values to FacturacionAlbaranes and listens through two callbacks, one for progress and
 * one that lays out a proof. The proofs pile up during the run and are previewed or printed once
 * it is over. The tables belong to dm1 and are shared, so ranges and indexes set on them are
 * undone on closing.
 */
#include "receipts/ui/dlgfacauto.h"

#include "core/message_service.h"
#include "data/ajustes_impresion.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "framework/codigo_con_nombre.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "printing/imprime_plantilla.h"
#include "printing/informe.h"
#include "printing/preview_window.h"
#include "printing/report_output.h"
#include "receipts/facturacion_albaranes.h"
#include "receipts/ui/impresion_recibos.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>

namespace {

engine::Table& tabla(const char* nombre) { return dm1()->dataset(QString::fromLatin1(nombre)); }

} // namespace

Tdlgfacauto::Tdlgfacauto(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral(" Facturación albaranes alumnos. (Horas, comedor, libros, etc.)"));
    // With these hints the title bar has no close button, so the mouse can leave only through
    // "Cerrar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    cancelar()->setText(QStringLiteral("Cerrar"));

    mfecha = fechaConCalendario(this, "mfecha");
    mhasta = fechaConCalendario(this, "mhasta");
    mcli1 = lineaNombrada(QStringLiteral("mcli1"), this);
    mcli2 = lineaNombrada(QStringLiteral("mcli2"), this);
    nomcli1 = nombreSoloLectura(QStringLiteral("nomcli1"), this);
    nomcli2 = nombreSoloLectura(QStringLiteral("nomcli2"), this);
    bcli1 = botonSeleccion(QStringLiteral("bcli1"), QStringLiteral("Seleccionar cliente"), QStringLiteral("Tbrwalum"), this);
    bcli2 = botonSeleccion(QStringLiteral("bcli2"), QStringLiteral("Seleccionar cliente"), QStringLiteral("Tbrwalum"), this);
    const CodigoConNombre::Opciones alumno{&tabla("alumnos"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), false,
                                           QStringLiteral("Alumno no existe"), true, eleccion::alumno};
    m_alumno1 = new CodigoConNombre(mcli1, nomcli1, alumno);
    m_alumno2 = new CodigoConNombre(mcli2, nomcli2, alumno);
    connect(bcli1, &QPushButton::clicked, m_alumno1, &CodigoConNombre::abreSelector);
    connect(bcli2, &QPushButton::clicked, m_alumno2, &CodigoConNombre::abreSelector);

    auto* opcion = new QGroupBox(this);
    opcion->setObjectName(QStringLiteral("opcion"));
    imprimir = new QRadioButton(QStringLiteral("Imprimir"), opcion);
    marcar = new QRadioButton(QStringLiteral("Marcar"), opcion);
    imprimir->setChecked(true);
    auto* opciones = new QVBoxLayout(opcion);
    opciones->addWidget(imprimir);
    opciones->addWidget(marcar);
    ver = new QCheckBox(QStringLiteral("Previsualizar Impresion"), this);
    ver->setObjectName(QStringLiteral("ver"));
    // Starts from the saved print settings; a change made here is not written back to them.
    ver->setChecked(ajustesimpresion().visualizar);

    mensajes = new QGroupBox(this);
    mensajes->setObjectName(QStringLiteral("mensajes"));
    lcli1 = new QLabel(mensajes);
    lcli1->setObjectName(QStringLiteral("lcli1"));
    lcli2 = new QLabel(mensajes);
    lcli2->setObjectName(QStringLiteral("lcli2"));
    auto* proceso = new QHBoxLayout(mensajes);
    proceso->addWidget(lcli1);
    proceso->addWidget(lcli2, 1);

    auto* campos = new QGridLayout();
    campos->addWidget(new QLabel(QStringLiteral("Fecha Factura"), this), 0, 0);
    campos->addWidget(mfecha, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Desde alumno"), this), 1, 0);
    campos->addWidget(mcli1, 1, 1);
    campos->addWidget(bcli1, 1, 2);
    campos->addWidget(nomcli1, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Hasta alumno"), this), 2, 0);
    campos->addWidget(mcli2, 2, 1);
    campos->addWidget(bcli2, 2, 2);
    campos->addWidget(nomcli2, 2, 3);
    campos->addWidget(new QLabel(QStringLiteral("Facturar todos los\nalbaranes hasta día"), this), 3, 0);
    campos->addWidget(mhasta, 3, 1);
    campos->addWidget(opcion, 4, 0, 1, 2);
    campos->addWidget(ver, 4, 2, 1, 2);
    body()->addLayout(campos);
    body()->addWidget(mensajes);
}

void Tdlgfacauto::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; without this return they would overwrite the range the user has typed.
    if (event->spontaneous())
        return;
    limpiaMensajes();
    engine::Table& alumnos = tabla("alumnos");
    // Back to the default index, so that first and last follow the table's own order and not one
    // left by earlier work. The range then starts out covering the whole table; with no students
    // the boxes are left alone.
    alumnos.setIndexName(QString());
    if (!alumnos.isEmpty()) {
        alumnos.first();
        m_alumno1->muestra(alumnos.field(QStringLiteral("Codigo")).value());
        alumnos.last();
        m_alumno2->muestra(alumnos.field(QStringLiteral("Codigo")).value());
    }
    mcli1->setFocus(Qt::OtherFocusReason);
}

bool Tdlgfacauto::FormCloseQuery(bool aceptado)
{
    if (aceptado) {
        ejecuta();
        // Refusing to close after each run lets the user start another with different values.
        return false;
    }
    // The data module may already be gone when the window closes; then there is nothing to
    // restore.
    if (dm1()) {
        for (const char* nombre : {"pena", "alb", "alumnos"}) {
            engine::Table& t = tabla(nombre);
            t.cancelRange();
            t.setIndexName(QString());
        }
    }
    return true;
}

void Tdlgfacauto::limpiaMensajes()
{
    lcli1->clear();
    lcli2->clear();
}

OpcionesFacturacion Tdlgfacauto::opciones() const
{
    // The values go by position. The two dates and the two codes sit side by side with equal
    // types, so swapping a pair would still compile.
    return {mfecha->date(), mhasta->date(), mcli1->text(), mcli2->text(), marcar->isChecked()};
}

void Tdlgfacauto::ejecuta()
{
    FacturacionAlbaranes facturacion(opciones());
    facturacion.alAvanzar = [this](const QString& codigo, const QString& nombre) {
        lcli1->setText(codigo);
        lcli2->setText(nombre);
        // Repaint while the run works; input waits, so nothing starts or closes halfway.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    std::vector<std::shared_ptr<const printing::RenderedDocument>> pruebas;
    // The template is read with the first proof and lays out every proof of the run.
    std::optional<printing::Informe> plantilla;
    // Remembers a failed load, so it is tried once per run. In a run of 40 receipts without a
    // usable template, the first callback tries and fails, the other 39 return at once, and the
    // invoicing itself goes on.
    bool sinPlantilla = false;
    facturacion.alComponerPrueba = [&](const QString& serie, double numero) {
        if (!plantilla && !sinPlantilla) {
            plantilla.emplace();
            if (!cargaPrueba(*plantilla)) {
                plantilla.reset();
                sinPlantilla = true;
            }
        }
        if (!plantilla)
            return;
        if (auto prueba = componePrueba(*plantilla, serie, numero))
            pruebas.push_back(std::move(prueba));
    };
    // If ejecuta throws, resultado stays as constructed and the method carries on, so proofs laid
    // out before the error are still shown.
    ResultadoFacturacion resultado;
    try {
        resultado = facturacion.ejecuta();
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
    try {
        // Done after a failed run as well, since some receipts may have been written before it
        // stopped.
        for (const char* nombre : {"pena", "alb", "alb1", "lalb1", "params"})
            tabla(nombre).refresh();
    } catch (const engine::DbError&) {
        // A lost connection: the run's message tells what to do.
    }
    limpiaMensajes();
    muestraPruebas(pruebas);
    if (resultado.conAvisos())
        mensajeError(resultado.mensaje());
}

// Returns false, without a message, when no template file is found or it cannot be loaded; ejecuta
// then goes on without proofs.
bool Tdlgfacauto::cargaPrueba(printing::Informe& informe)
{
    const QString fichero =
        printing::ficheroPlantilla(tabla("params").field(QStringLiteral("PfacturaA")).asString());
    if (fichero.isEmpty() || !informe.carga(fichero))
        return false;
    engine::Table& albaranes = tabla("alb1");
    engine::Table& lineas = tabla("lalb1");
    preparaImpresionRecibos(informe, tabla("pena"), tabla("alumnos"), {QStringLiteral("cabecera")}, false);
    // The foot with the receipt's total closes the receipt: it prints once its notes are done.
    const printing::BandHook anterior = informe.antesDeBanda;
    informe.antesDeBanda = [anterior, &albaranes, &lineas](printing::Band& banda) {
        // The foot is held back while either table still has records ahead. With two notes, it is
        // refused on the first (1 < 2); on the second, and on the last of its lines, the earlier
        // hook decides.
        if (banda.name == QLatin1String("PIEPAGINA") &&
            (albaranes.recNo() < albaranes.recordCount() || lineas.recNo() < lineas.recordCount()))
            return false;
        return anterior ? anterior(banda) : true;
    };
    informe.ponImpresora(ajustesimpresion().impresoraDocumentos);
    return true;
}

// Called in the middle of the run, so each table is refreshed first to see the records just
// written. The range narrows pena to one receipt, and the guard lifts it only after prepara has
// laid out the document. The index serfac stays active until the window closes or something else
// changes it.
std::shared_ptr<const printing::RenderedDocument> Tdlgfacauto::componePrueba(printing::Informe& informe,
                                                                             const QString& serie, double numero)
{
    engine::Table& recibos = tabla("pena");
    recibos.refresh();
    recibos.setIndexName(QStringLiteral("serfac"));
    recibos.setRange({serie, numero}, {serie, numero});
    const auto sinRango = qScopeGuard([&recibos] { recibos.cancelRange(); });
    recibos.first();
    tabla("alb1").refresh();
    tabla("lalb1").refresh();
    return informe.prepara();
}

void Tdlgfacauto::muestraPruebas(const std::vector<std::shared_ptr<const printing::RenderedDocument>>& pruebas)
{
    const QString impresora = ajustesimpresion().impresoraDocumentos;
    for (const auto& prueba : pruebas) {
        if (ver->isChecked()) {
            // Each proof gets its own window, without a parent and not modal, so several can be
            // open together and outlive this dialog. Nothing else owns them, hence the deletion on
            // close.
            auto* vista = new printing::PreviewWindow(prueba, impresora);
            vista->setAttribute(Qt::WA_DeleteOnClose);
            vista->show();
        } else {
            printing::printDocument(*prueba, printing::installedPrinterOrDefault(impresora));
        }
    }
}
