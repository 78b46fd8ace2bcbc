#include "backoffice/ui/ventana_documentos_venta.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/data_grid.h"

#include <QHeaderView>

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
    const QString serie = cabecera.field(QStringLiteral("Serie")).asString();
    const double numero = cabecera.field(reglas.campoNumero()).asFloat();
    reglas.borraDocumento(serie, numero); // a failure rolls back whole and is told by the caller's command
    dm1()->dataset(QStringLiteral("art")).refresh();
    dm1()->dataset(lineas).refresh();
    cabecera.refresh();
}

void restableceDataset(const QString& nombre)
{
    engine::Table* tabla = dm1() ? dm1()->findDataset(nombre) : nullptr;
    if (!tabla || !tabla->isOpen())
        return;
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
