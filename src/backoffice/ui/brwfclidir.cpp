#include "backoffice/ui/brwfclidir.h"

#include "backoffice/cabeceras_venta.h"
#include "backoffice/ui/impresion_documentos_venta.h"
#include "backoffice/ui/ventana_documentos_venta.h"
#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "framework/data_grid.h"
#include "framework/record_rules.h"
#include "reports/envio_correo.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kImporte = QStringLiteral("#,0.00");
const QString kTodas = QStringLiteral("Todas");

engine::Table& ldcli() { return dm1()->dataset(QStringLiteral("ldcli")); }
engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }
engine::Table& params() { return dm1()->dataset(QStringLiteral("params")); }

// The invoice's customer in the student table, for the templates; "Cliente no existe" when missing.
// Whether the invoice's student is found (the students' table then stands on him).
bool buscaCliente()
{
    if (alumnos().locate(QStringLiteral("Codigo"), dm1()->dataset(QStringLiteral("dcli")).field(QStringLiteral("Cliente")).asString()))
        return true;
    avisoDocumento(QStringLiteral("Cliente no existe"));
    return false;
}

} // namespace

Tbrwfclidir::Tbrwfclidir(const OpcionesVentana& opciones, QWidget* parent) : VentanaRejilla(opciones, parent)
{
    setWindowTitle(QStringLiteral("Facturas"));
    series = new QComboBox(this);
    series->setObjectName(QStringLiteral("series"));
    series->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), kTodas});
    borrar = accion("borrar", QStringLiteral("Suprimir factura en curso"), QStyle::SP_TrashIcon);
    bestado = accion("bestado", QStringLiteral("Cambiar estado contable"), QStyle::SP_BrowserReload);
    ToolbarButton971 = accion("ToolbarButton971", QStringLiteral("Enviar email"), QStyle::SP_DialogApplyButton);
    barra->addSeparator();
    anadeNavegador([] { return dm1() ? &dcli() : nullptr; });
    tfactura = new QLineEdit(this);
    tfactura->setObjectName(QStringLiteral("tfactura"));
    tfactura->installEventFilter(this);
    barra->addWidget(tfactura);

    configuraRejilla(dm1()->dataSource(QStringLiteral("dsdcli")),
                     {{QStringLiteral("Serie"), QStringLiteral("Serie"), 30, true, {}},
                      {QStringLiteral("Factura"), QStringLiteral("Factura"), 70, true, QStringLiteral("0")},
                      {QStringLiteral("Fecha"), QStringLiteral("Fecha"), 80, true, {}},
                      {QStringLiteral("Cliente"), QStringLiteral("Cliente"), 60, true, {}},
                      {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 200, true, {}},
                      {QStringLiteral("tbase"), QStringLiteral("Base Imp."), 80, true, kImporte},
                      {QStringLiteral("total"), QStringLiteral("Total"), 80, true, kImporte},
                      {QStringLiteral("Conta"), QStringLiteral("Conta"), 40, true, {}}});
    DBGrid2 = rejillaLineasVenta(this, QStringLiteral("dsldcli"), false);

    connect(series, &QComboBox::activated, this, &Tbrwfclidir::seriesClick);
    connect(tfactura, &QLineEdit::textEdited, this, &Tbrwfclidir::tfacturaChange);
    connect(borrar, &QAction::triggered, this, &Tbrwfclidir::borrarClick);
    connect(bestado, &QAction::triggered, this, &Tbrwfclidir::bestadoClick);
    connect(ToolbarButton971, &QAction::triggered, this, &Tbrwfclidir::ToolbarButton971Click);
    connect(DBGrid1, &DataGrid::deleteRequested, this, &Tbrwfclidir::borrarClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(series);
    layout->addWidget(barra);
    layout->addWidget(DBGrid1, 2);
    layout->addWidget(DBGrid2, 1);
}

Tbrwfclidir::~Tbrwfclidir() { cierraUnaVez(); }

engine::Table& Tbrwfclidir::dcli() { return dm1()->dataset(QStringLiteral("dcli")); }

void Tbrwfclidir::seriesClick()
{
    const QString serie = series->currentText();
    ejecuta([&] {
        dcli().setIndexName(QString());
        if (serie == kTodas) {
            dcli().cancelRange();
        } else {
            dcli().setRange({serie}, {serie});
            const double contador = params().field(campoContadorFactura(serie)).asFloat();
            dcli().findNearest({serie, contador - 1});
        }
    });
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void Tbrwfclidir::tfacturaChange(const QString& texto)
{
    const QString serie = series->currentText() == kTodas ? QStringLiteral("A") : series->currentText();
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    ejecuta([&] { dcli().findNearest({serie, static_cast<double>(numero)}); });
}

void Tbrwfclidir::borrarClick()
{
    if (!derecho(QStringLiteral("B")))
        return;
    ejecuta([] {
        ajustafinal(dcli());
        if (dcli().isEmpty() || !confirmaborrado())
            return;
        borraDocumentoActual(dcli(), QStringLiteral("ldcli"), DocumentoVenta::FacturaDirecta);
    });
}

void Tbrwfclidir::bestadoClick()
{
    ejecuta([] {
        ajustafinal(dcli());
        if (dcli().isEmpty())
            return;
        try {
            dcli().edit();
            engine::Field& conta = dcli().field(QStringLiteral("Conta"));
            conta.setValue(conta.asString() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
            dcli().post();
        } catch (const engine::DbError&) {
            if (dcli().isEditing())
                dcli().cancel();
        }
    });
}

void Tbrwfclidir::ToolbarButton971Click()
{
    ejecuta([this] {
        ajustafinal(dcli());
        if (dcli().isEmpty())
            return;
        // Never addressed to whichever student the list happened to stand on.
        const QString para = buscaCliente() ? alumnos().field(QStringLiteral("EMAIL")).asString() : QString();
        const QString serie = dcli().field(QStringLiteral("Serie")).asString();
        const double numero = dcli().field(QStringLiteral("Factura")).asFloat();
        const IniFile ini(ficheroIniEscritorio());
        const QString pdf =
            exportaFacturaPdf(dcli(), ldcli(), serie, numero, plantillaFacturaCorreo(ini), rutas().direxportar);
        // The export ranged the table to the one invoice: the series shown again, on that invoice.
        if (series->currentText() != kTodas)
            dcli().setRange({series->currentText()}, {series->currentText()});
        dcli().findKey({serie, numero});
        if (pdf.isEmpty()) {
            avisoDocumento(QStringLiteral("No se ha podido crear el PDF de la factura"));
            return;
        }
        MensajeCorreo mensaje;
        mensaje.de = params().field(QStringLiteral("EMAIL")).asString();
        mensaje.para = para;
        mensaje.asunto = asuntoCorreoFactura(numero);
        mensaje.texto = textoCorreoFactura(numero, params().field(QStringLiteral("NOMBRE")).asString());
        mensaje.fichero = pdf;
        dialogoCorreo::abre(mensaje);
    });
}

void Tbrwfclidir::showEvent(QShowEvent* event)
{
    VentanaRejilla::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    series->setCurrentIndex(0);
    seriesClick();
}

void Tbrwfclidir::alCerrar()
{
    restableceDataset(QStringLiteral("dcli"));
}

bool Tbrwfclidir::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tfactura && event->type() == QEvent::FocusIn)
        tfactura->clear();
    return VentanaRejilla::eventFilter(watched, event);
}
