/*
 * Runs the common part of a receipt listing: it lets the derived dialog build a query, opens that
 * query and then prints or exports the rows. Both actions go through abreConsulta, so each press
 * reads the data afresh with the dates then on screen. The derived class supplies consulta(),
 * usually calling fechas(), and can add its own rows to the form.
 */
#include "receipts/ui/dialogo_listado_recibos.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "engine/table.h"
#include "framework/db_date_edit.h"
#include "framework/wait_box.h"
#include "printing/dialogo_exportacion.h"
#include "printing/informe.h"

#include <QFormLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// The course's database, where recibos.db is.
engine::Database& curso() { return dm1()->dataset(QStringLiteral("pena")).database(); }

} // namespace

DialogoListadoRecibos::DialogoListadoRecibos(const QString& titulo, const QString& plantilla, QWidget* parent)
    : QDialog(parent), m_plantilla(plantilla), m_recicli(curso())
{
    setWindowTitle(titulo);
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    salir = barra->addAction(QStringLiteral("Salir"), this, &QDialog::reject);
    imprimir = barra->addAction(QStringLiteral("Imprimir informe"), this, &DialogoListadoRecibos::imprimirClick);
    exportar = barra->addAction(QStringLiteral("Exportar"), this, &DialogoListadoRecibos::exportarClick);

    desdefecha = DbDateEdit::unbound(QStringLiteral("desdefecha"), this);
    hastafecha = DbDateEdit::unbound(QStringLiteral("hastafecha"), this);
    // The start date stays blank while the end date is filled in, so the listing reaches up to
    // today unless changed.
    hastafecha->setText(QDate::currentDate().toString(kFormatoFecha));

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    m_formulario = new QFormLayout();
    m_formulario->addRow(QStringLiteral("Desde fecha"), desdefecha);
    m_formulario->addRow(QStringLiteral("Hasta fecha"), hastafecha);
    layout->addLayout(m_formulario);
}

std::optional<std::pair<QDate, QDate>> DialogoListadoRecibos::fechas()
{
    return DbDateEdit::typedRange(desdefecha, hastafecha, true);
}

// False means there is nothing to go on with: either consulta() gave no query, having told the
// user why, or conAviso reported that opening it failed.
bool DialogoListadoRecibos::abreConsulta()
{
    const std::optional<ConsultaListado> elegida = consulta();
    if (!elegida)
        return false;
    return conAviso(QStringLiteral("Preparando informe, espere por favor..."), this,
                    [&] { elegida->abre(m_recicli); });
}

void DialogoListadoRecibos::imprimirClick()
{
    if (!abreConsulta())
        return;
    // An empty result stops the printing with a notice; exportarClick has no such test and passes
    // the rows on as they are.
    if (m_recicli.isEmpty()) {
        mensajeError(QStringLiteral("No hay información"), QStringLiteral("Aviso"));
        return;
    }
    printing::Informe informe;
    if (!informe.cargaRecurso(m_plantilla)) {
        mensajeError(informe.error());
        return;
    }
    // The name must match the one the report template uses for its data.
    informe.enlazaDatos(QStringLiteral("recicli"), &m_recicli);
    printing::ImpresionPlantilla peticion;
    peticion.salida = printing::SalidaInforme::SegunIniReleido;
    peticion.impresora = printing::ImpresoraInforme::Listados;
    peticion.papel = printing::PapelInforme::Listados;
    imprimeInforme(informe, peticion);
}

void DialogoListadoRecibos::exportarClick()
{
    if (abreConsulta())
        printing::exportaDatos(m_recicli, windowTitle(), this);
}
