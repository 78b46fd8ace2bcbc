/*
 * Holds the steps shared by the windows of delivery notes and direct invoices. The DocumentoVenta
 * value picks the datasets, and LineasVenta gives the name of the number field. Creating and
 * editing both put the header in edit state, run the caller's dialog and end in trasDialogo, which
 * returns the key of the row the cursor is left on. That key can be handed to releeDocumentos,
 * which finds the document again after the tables are reread.
 */
#include "backoffice/ui/ventana_documentos_venta.h"

#include "backoffice/cabeceras_venta.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/data_grid.h"
#include "framework/record_rules.h"

#include <QDate>

#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>

QString datasetCabecera(DocumentoVenta clase)
{
    return clase == DocumentoVenta::Albaran ? QStringLiteral("alb") : QStringLiteral("dcli");
}

QString datasetLineas(DocumentoVenta clase)
{
    return clase == DocumentoVenta::Albaran ? QStringLiteral("lalb") : QStringLiteral("ldcli");
}

DataGrid* rejillaLineasVenta(QWidget* padre, const QString& fuente, bool conCantidad)
{
    const QString importe = QStringLiteral("#,0.00");
    GridLayout columnas = {{QStringLiteral("Ref"), QStringLiteral("Ref"), 90, true, {}},
                           {QStringLiteral("Concepto"), QStringLiteral("Concepto"), 260, true, {}}};
    if (conCantidad)
        columnas.append({QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), 60, true, {}});
    columnas.append({QStringLiteral("Precio"), QStringLiteral("Precio"), 70, true, importe});
    columnas.append({QStringLiteral("Dto"), QStringLiteral("Dto"), 40, true, {}});
    columnas.append({QStringLiteral("importe"), QStringLiteral("Importe"), 80, true, importe});
    // Model and grid both belong to padre, so they live as long as the window; the data module
    // must already exist for the source to be found.
    auto* modelo = new TableModel(dm1()->dataSource(fuente), padre);
    modelo->setLayout(columnas);
    auto* rejilla = new DataGrid(padre);
    rejilla->setObjectName(QStringLiteral("DBGrid2"));
    rejilla->setTableModel(modelo);
    rejilla->horizontalHeader()->setStretchLastSection(true);
    return rejilla;
}

void borraDocumentoActual(engine::Table& cabecera, const QString& lineas, DocumentoVenta clase)
{
    LineasVenta reglas(cabecera.database(), clase);
    // The header must stand on a row: its series and number are the key the deletion works by.
    const QString serie = cabecera.field(QStringLiteral("Serie")).asString();
    const double numero = cabecera.field(reglas.campoNumero()).asFloat();
    reglas.borraDocumento(serie, numero); // a failure rolls back whole and is told by the caller's command
    // The deletion works by key on the database, so the open tables are reread to show it. If it
    // throws, these lines do not run.
    dm1()->dataset(QStringLiteral("art")).refresh();
    dm1()->dataset(lineas).refresh();
    cabecera.refresh();
}

void restableceDataset(const QString& nombre)
{
    engine::Table* tabla = dm1() ? dm1()->findDataset(nombre) : nullptr;
    // Does nothing without a data module or with a dataset that is unknown or closed, so it can be
    // called while closing down.
    if (!tabla || !tabla->isOpen())
        return;
    // A row still being typed is dropped first, so that the index and the range change on a table
    // at rest.
    if (tabla->isEditing())
        tabla->cancel();
    tabla->setIndexName(QString());
    tabla->cancelRange();
}

void avisoDocumento(const QString& texto)
{
    MessageService::instance().show(
        MessageRequest{texto, QStringLiteral("Aviso"), MessageIcon::Warning, MessageButton::Ok, MessageButton::Ok});
}

namespace {

ClaveDocumento trasDialogo(engine::Table& cabecera, DocumentoVenta clase, const std::function<void()>& abreDialogo)
{
    abreDialogo();
    // A header still in edit here was not posted by the dialog, so its typing is discarded. After
    // a cancelled new document the key returned is that of the row the cursor falls back on, and
    // does not prove that one was created.
    if (cabecera.isEditing())
        cabecera.cancel();
    if (cabecera.isEmpty())
        return {};
    return {cabecera.field(QStringLiteral("Serie")).asString(),
            cabecera.field(LineasVenta(cabecera.database(), clase).campoNumero()).asFloat()};
}

} // namespace

ClaveDocumento nuevoDocumento(engine::Table& cabecera, DocumentoVenta clase, const QString& serie,
                              const std::function<void()>& abreDialogo)
{
    engine::Table& params = dm1()->dataset(QStringLiteral("params"));
    const double propuesto = numeroPropuesto(cabecera.database(), clase, serie);
    cabecera.append();
    cabecera.field(QStringLiteral("Serie")).setValue(serie);
    // Only a proposal: the dialog may change it, which is why trasDialogo reads the key from the
    // row afterwards.
    cabecera.field(LineasVenta(cabecera.database(), clase).campoNumero()).setValue(propuesto);
    cabecera.field(QStringLiteral("Fecha")).setValue(QDate::currentDate());
    for (int i = 0; i <= 3; ++i)
        cabecera.field(QStringLiteral("Base%1").arg(i)).setValue(0.0);
    const char* const tipos[] = {"IVAN", "IVAR", "IVAS"};
    for (int i = 0; i < 3; ++i) {
        // The rates are copied into the header, so later changes to params leave this document as
        // it was. For i = 0, Iva1 comes from IVAN and Re1 from Re1.
        cabecera.field(QStringLiteral("Iva%1").arg(i + 1)).setValue(params.field(QLatin1String(tipos[i])).value());
        cabecera.field(QStringLiteral("Re%1").arg(i + 1)).setValue(params.field(QStringLiteral("Re%1").arg(i + 1)).value());
    }
    return trasDialogo(cabecera, clase, abreDialogo);
}

ClaveDocumento editaDocumento(engine::Table& cabecera, DocumentoVenta clase, const std::function<void()>& abreDialogo)
{
    ajustafinal(cabecera);
    if (cabecera.isEmpty())
        return {};
    // Done before the dialog opens, so a header that cannot be edited throws here and the dialog
    // is not shown.
    cabecera.edit();
    return trasDialogo(cabecera, clase, abreDialogo);
}

void releeDocumentos(DocumentoVenta clase, const ClaveDocumento& documento)
{
    engine::Table& cabecera = dm1()->dataset(datasetCabecera(clase));
    dm1()->dataset(QStringLiteral("art")).refresh();
    cabecera.refresh();
    dm1()->dataset(datasetLineas(clase)).refresh();
    // Number 0 stands for no document and leaves the cursor where the refresh put it. Otherwise
    // series and number are sought together, as the number alone does not identify a document.
    if (documento.numero != 0)
        cabecera.locate({QStringLiteral("Serie"), LineasVenta(cabecera.database(), clase).campoNumero()},
                        {documento.serie, documento.numero});
}

void distribuyeVentanaDocumentos(QWidget* ventana, QLayout* filtro, QWidget* barra, QWidget* documentos,
                                 QWidget* lineas)
{
    auto* rejillas = new QSplitter(Qt::Vertical, ventana);
    rejillas->addWidget(documentos);
    rejillas->addWidget(lineas);
    // Extra height is shared two to one: 90 more pixels give about 60 to the documents and 30 to
    // the lines.
    rejillas->setStretchFactor(0, 2);
    rejillas->setStretchFactor(1, 1);
    // The window must have no layout yet, since Qt accepts only one per widget.
    auto* layout = new QVBoxLayout(ventana);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(filtro);
    layout->addWidget(barra);
    layout->addWidget(rejillas, 1);
}
