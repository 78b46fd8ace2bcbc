#include "backoffice/ui/brwalb.h"

#include "backoffice/ui/impresion_documentos_venta.h"
#include "backoffice/ui/ventana_documentos_venta.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/data_grid.h"
#include "framework/record_rules.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kImporte = QStringLiteral("#,0.00");
const QString kSerie = QStringLiteral("A");

engine::Table& lalb() { return dm1()->dataset(QStringLiteral("lalb")); }

} // namespace

Tbrwalb::Tbrwalb(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Albaranes alumnos. Horas, libros, comedor, etc."));
    borrar = accion("borrar", QStringLiteral("Suprimir"), QStyle::SP_TrashIcon);
    imprimiralb = accion("imprimiralb", QStringLiteral("Imprimir albarán"), QStyle::SP_FileDialogContentsView);
    barra->addSeparator();
    anadeNavegador([] { return dm1() ? &alb() : nullptr; });

    configuraRejilla(dm1()->dataSource(QStringLiteral("dsalb")),
                     {{QStringLiteral("Serie"), QStringLiteral("S"), 25, true, {}},
                      {QStringLiteral("Albaran"), QStringLiteral("Albaran"), 70, true, QStringLiteral("0")},
                      {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
                      {QStringLiteral("Cliente"), QStringLiteral("Alumno"), 60, true, {}},
                      {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 200, true, {}},
                      {QStringLiteral("tbase"), QStringLiteral("Base Imp."), 80, true, kImporte},
                      {QStringLiteral("total"), QStringLiteral("Total"), 80, true, kImporte},
                      {QStringLiteral("Factura"), QStringLiteral("Factura"), 60, true, QStringLiteral("0")},
                      {QStringLiteral("Fechafac"), QStringLiteral("Fecha Fra."), 80, true, {}}});
    DBGrid2 = rejillaLineasVenta(this, QStringLiteral("dslalb"), true);

    connect(borrar, &QAction::triggered, this, &Tbrwalb::borrarClick);
    connect(imprimiralb, &QAction::triggered, this, &Tbrwalb::imprimiralbClick);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwalb::borrarClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(barra);
    layout->addWidget(DBGrid1, 2);
    layout->addWidget(DBGrid2, 1);
}

Tbrwalb::~Tbrwalb() { cierraUnaVez(); }

engine::Table& Tbrwalb::alb() { return dm1()->dataset(QStringLiteral("alb")); }

void Tbrwalb::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(alb());
        if (alb().isEmpty())
            return;
        if (alb().field(QStringLiteral("Factura")).asFloat() != 0) {
            avisoDocumento(QStringLiteral("Albaran ya está facturado"));
            return;
        }
        if (!confirmaborrado())
            return;
        borraDocumentoActual(alb(), QStringLiteral("lalb"), DocumentoVenta::Albaran);
    });
}

void Tbrwalb::imprimiralbClick()
{
    if (!derecho(QStringLiteral("I")))
        return;
    ejecuta([] {
        ajustafinal(alb());
        if (alb().isEmpty())
            return;
        engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
        if (!alumnos.locate(QStringLiteral("Codigo"), alb().field(QStringLiteral("Cliente")).asString()))
            avisoDocumento(QStringLiteral("Alumno no existe"));
        const QString plantilla =
            dm1()->dataset(QStringLiteral("params")).field(QStringLiteral("Palbaran")).asString().trimmed();
        if (plantilla.isEmpty()) {
            avisoDocumento(QStringLiteral("No hay plantilla definida"));
            return;
        }
        const QString serie = alb().field(QStringLiteral("Serie")).asString();
        const double numero = alb().field(QStringLiteral("Albaran")).asFloat();
        // The template walks the notes: only the current one.
        alb().setRange({serie, numero}, {serie, numero});
        printing::ImpresionPlantilla peticion = peticionDocumentoVenta(plantilla, lalb());
        peticion.salida = printing::SalidaInforme::VistaPrevia;
        try {
            printing::imprimePlantilla(peticion);
        } catch (...) {
            alb().setRange({kSerie}, {kSerie});
            alb().findKey({serie, numero});
            throw;
        }
        alb().setRange({kSerie}, {kSerie});
        alb().findKey({serie, numero});
    });
}

void Tbrwalb::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    ejecuta([] {
        alb().setIndexName(QString());
        alb().setRange({kSerie}, {kSerie});
        alb().last();
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwalb::alCerrar()
{
    restableceDataset(QStringLiteral("alb"));
}
