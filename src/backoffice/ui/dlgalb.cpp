/*
 * Lays out the header of a student's delivery note and supplies what the shared sales document
 * dialog asks of this kind of document: its extra field Observ, the control for it, the read-only
 * test and the dialog for a line. The edits are bound to the data source dsalb, while the
 * overrides read the record through cabecera().
 */
#include "backoffice/ui/dlgalb.h"

#include "data/modules.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include <QToolButton>
#include "framework/form_rows.h"
#include "framework/openers.h"

#include <QFormLayout>
#include <QLabel>

Tdlgalb::Tdlgalb(QWidget* parent)
    : DialogoDocumentoVenta(DocumentoVenta::Albaran, QStringLiteral("Albaranes alumnos. Horas, libros, comedor, etc."),
                            parent)
{
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("dsalb"));
    mfactura = new DbEdit(fuente, QStringLiteral("Factura"), this);
    mfactura->setObjectName(QStringLiteral("mfactura"));
    mfactura->setDisplayFormat(QStringLiteral("0"));
    mserief = new DbEdit(fuente, QStringLiteral("Serief"), this);
    mserief->setObjectName(QStringLiteral("mserief"));
    mserief->setMaximumWidth(30);
    mfechaf = new DbDateEdit(fuente, QStringLiteral("Fechafac"), this);
    mfechaf->setObjectName(QStringLiteral("mfechaf"));
    // The invoice's number, series and date are shown but cannot be typed here;
    // controlesEditables() leaves them out as well.
    for (QWidget* w : std::initializer_list<QWidget*>{mfactura, mserief, mfechaf})
        w->setEnabled(false);
    mfactura->setMaximumWidth(100);
    mobserv = new DbEdit(fuente, QStringLiteral("Observ"), this);
    mobserv->setObjectName(QStringLiteral("mobserv"));

    campos()->addRow(QStringLiteral("Alumno"), controlRow({mcli, bcli, mnomcli}, mnomcli));
    campos()->addRow(QStringLiteral("Albarán"), controlRow({malb, mserie, new QLabel(QStringLiteral("Fecha"), this), mfecha}));
    campos()->addRow(QStringLiteral("Factura"),
                     controlRow({mfactura, mserief, new QLabel(QStringLiteral("Fecha Factura"), this), mfechaf}));
    campos()->addRow(QStringLiteral("Observaciones"), mobserv);
    // Each call places the second control after the first, so the calls must follow the chain:
    // student, note number, date, remarks.
    setTabOrder(mcli, malb);
    setTabOrder(malb, mfecha);
    setTabOrder(mfecha, mobserv);
    disponeControles(panelTotales(QStringLiteral("TOTAL ALBARAN")));
}

QList<std::pair<QString, QVariant>> Tdlgalb::otrosCampos() const
{
    return {{QStringLiteral("Observ"), cabecera().field(QStringLiteral("Observ")).value()}};
}

QList<QWidget*> Tdlgalb::controlesEditables() const { return {mobserv}; }

bool Tdlgalb::soloLectura() const
{
    // The mark is trimmed first, so a padded "F " counts too; a lower-case "f" does not.
    return cabecera().field(QStringLiteral("Marca")).asString().trimmed() == QLatin1String("F");
}

void Tdlgalb::abreLinea(const DocumentoVentaAbierto& documento) { abrirficha<Tdlgalb1>(documento); }
