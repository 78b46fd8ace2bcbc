/*
 * Adds the payment method and a print button to the sales document dialog, set up for direct
 * invoices. The header, the line grid and the totals come from DialogoDocumentoVenta. Accepting
 * stores the header but answers false to the close request, so the invoice stays open, and
 * m_guardada tells focusAfterRefusal that this was a success. Printing works on stored data: it
 * saves a new invoice or posts the pending header first, then opens the header for editing again.
 */
#include "backoffice/ui/dlgfdir.h"

#include "backoffice/ui/ventana_documentos_venta.h"
#include "data/globales.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "framework/code_lookup.h"
#include "framework/data_grid.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/openers.h"
#include "framework/record_rules.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Default for eligePlantilla, a public member that can be replaced to choose the template without
// a file dialog. getOpenFileName gives an empty string on cancel.
QString eligeConDialogo(QWidget* parent, const QString& carpeta)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Abrir"), carpeta,
                                        QStringLiteral("Formatos de plantillas de impresión (*.qr2)"));
}

} // namespace

Tdlgfdir::Tdlgfdir(QWidget* parent)
    : DialogoDocumentoVenta(DocumentoVenta::FacturaDirecta, QStringLiteral("Facturas"), parent),
      eligePlantilla(eligeConDialogo)
{
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("dsdcli"));
    cfpago1 = new DbEdit(fuente, QStringLiteral("Fpago1"), this);
    cfpago1->setObjectName(QStringLiteral("cfpago1"));
    cfpago1->setDisplayFormat(QStringLiteral("0"));
    cfpago1->setMaximumWidth(60);
    auto* formaPago = new CodeLookup(cfpago1, {&dm1()->dataset(QStringLiteral("fpago")), QStringLiteral("Forma de pago"),
                                               QStringLiteral("codigo"), true,
                                               [] {
                                                   const QVariant codigo = eleccion::formaPago();
                                                   // The session's Enter flag is cleared after the
                                                   // picker closes, so an Enter pressed inside it is
                                                   // not taken for one in this dialog.
                                                   sesion().pulsadoenter = false;
                                                   return codigo;
                                               },
                                               {}});
    formaPago->setMessage(QStringLiteral("Forma de pago no existe"));
    formaPago->setRefusesEmpty(true);
    buscafp1 = formaPago->searchButton(this);
    buscafp1->setObjectName(QStringLiteral("buscafp1"));
    buscafp1->setToolTip(QStringLiteral("Consultar forma de pago"));
    nomfpago1 = new DbEdit(fuente, QStringLiteral("nomfpago1"), this);
    nomfpago1->setObjectName(QStringLiteral("nomfpago1"));
    // The name only accompanies the code, so it can be neither typed in nor reached with Tab.
    nomfpago1->setReadOnly(true);
    nomfpago1->setFocusPolicy(Qt::NoFocus);
    imprimefra = new QPushButton(QStringLiteral("&Imprimir Fra"), this);
    imprimefra->setObjectName(QStringLiteral("imprimefra"));
    // In a dialog a push button is an auto-default by default, and Enter could then print.
    imprimefra->setAutoDefault(false);
    connect(imprimefra, &QPushButton::clicked, this, &Tdlgfdir::imprimefraClick);
    addBarWidget(imprimefra);

    campos()->addRow(QStringLiteral("Factura"),
                     controlRow({mserie, malb, new QLabel(QStringLiteral("Fecha"), this), mfecha}));
    campos()->addRow(QStringLiteral("Cliente"), controlRow({mcli, bcli, mnomcli}, mnomcli));
    // Each call places the second widget right after the first, so the chain must be built in this
    // order: number, date, client, lines, payment method.
    setTabOrder(malb, mfecha);
    setTabOrder(mfecha, mcli);
    setTabOrder(mcli, gridlineas);
    setTabOrder(gridlineas, cfpago1);

    auto* bajo = new QWidget(this);
    auto* capas = new QVBoxLayout(bajo);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->addWidget(panelTotales(QStringLiteral("TOTAL FACTURA")));
    auto* pago = new QHBoxLayout();
    pago->addWidget(new QLabel(QStringLiteral("Forma de Pago"), bajo));
    pago->addLayout(controlRow({cfpago1, buscafp1, nomfpago1}, nomfpago1));
    capas->addLayout(pago);
    disponeControles(bajo);
}

// The payment method is the one header field this dialog adds to those of the base class.
QList<std::pair<QString, QVariant>> Tdlgfdir::otrosCampos() const
{
    return {{QStringLiteral("Fpago1"), cabecera().field(QStringLiteral("Fpago1")).value()}};
}

void Tdlgfdir::abreLinea(const DocumentoVentaAbierto& documento) { abrirficha<Tdlgfdir1>(documento); }

bool Tdlgfdir::FormCloseQuery(bool aceptado)
{
    // Cleared on every attempt; otherwise a refusal after an earlier save would be treated as a
    // success.
    m_guardada = false;
    if (!aceptado)
        return DialogoDocumentoVenta::FormCloseQuery(false);
    // The header was not accepted, so the buttons stay as they were and m_guardada remains false.
    if (!aceptaCabecera())
        return false;
    // Stored: the invoice stays open to go on with it; "Cerrar" closes it.
    m_guardada = true;
    // From here on the remaining button reads as closing, since the invoice is already stored.
    aceptar()->hide();
    cancelar()->setText(QStringLiteral("Cerrar"));
    return false;
}

void Tdlgfdir::focusAfterRefusal()
{
    // After a save, work goes on in the lines. On a real refusal a new invoice goes to the payment
    // method and an existing one to the accept button.
    if (m_guardada)
        gridlineas->setFocus(Qt::OtherFocusReason);
    else if (nuevo())
        cfpago1->setFocus(Qt::OtherFocusReason);
    else
        aceptar()->setFocus(Qt::OtherFocusReason);
}

void Tdlgfdir::imprimefraClick()
{
    const QString fichero = eligePlantilla(this, rutas().dirinformes);
    // The template is chosen before anything is stored, so cancelling the choice leaves the
    // invoice untouched.
    if (fichero.isEmpty())
        return;
    // A new invoice has to be stored before it can be printed; if that fails, nothing is printed.
    if (nuevo() && !guardaCabecera())
        return;
    protegido([this, &fichero] {
        engine::Table& facturas = cabecera();
        // Read after the save above, so these are the series and number of the stored header.
        const QString serie = facturas.field(QStringLiteral("Serie")).asString();
        const double numero = facturas.field(QStringLiteral("Factura")).asFloat();
        if (!dm1()->dataset(QStringLiteral("alumnos")).locate(QStringLiteral("Codigo"),
                                                               facturas.field(QStringLiteral("Cliente")).asString()))
            avisoDocumento(QStringLiteral("Cliente no existe"));
        // The template reads what is stored: the header's typed fields first.
        if (facturas.isEditing())
            facturas.post();
        imprimeFacturaDirecta(facturas, lineas(), serie, numero, QFileInfo(fichero).fileName(), imprime);
        // Posting ended the edit; the header is opened again so that its fields can go on being
        // typed.
        facturas.edit();
    });
}

bool Tdlgfdir::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the line grid has no action of its own here.
    if (watched == gridlineas && event->type() == QEvent::KeyPress) {
        // Return is the main key and Enter the one on the keypad. Both are swallowed here, so
        // neither reaches the base class.
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return true;
    }
    return DialogoDocumentoVenta::eventFilter(watched, event);
}
