/*
 * Binds the form to the data source dscta by giving FichaMaestra the key field CODIGO with its
 * validity rule and message, and the field NOMBRE; what is left here is placing the two editors in
 * the body.
 */
#include "receipts/ui/dlgcuent.h"

#include "data/modules.h"
#include "engine/field.h"
#include "framework/db_edit.h"
#include "receipts/cuentas_contables.h"

#include <QFormLayout>

Tdlgcuent::Tdlgcuent(QWidget* parent)
    : FichaMaestra(dm1()->dataSource(QStringLiteral("dscta")),
                   {QStringLiteral("CODIGO"), [](const engine::Field& codigo) { return codigoCuentaValido(codigo.asString()); },
                    QStringLiteral("Código no válido")},
                   QStringLiteral("NOMBRE"), parent)
{
    setWindowTitle(QStringLiteral("Cuentas"));
    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Código"), codigo);
    datos->addRow(QStringLiteral("Descripción"), nombre);
    body()->addLayout(datos);
}
