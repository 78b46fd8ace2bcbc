/*
 * Lays out an expense group's record on the dscongi source: FichaMaestra provides the `codigo` and
 * `nombre` edits, and the constructor adds the title, upper case and form rows.
 */
#include "backoffice/ui/dlgcongi.h"

#include "data/modules.h"
#include "framework/db_edit.h"

#include <QFormLayout>

Tdlgcongi::Tdlgcongi(QWidget* parent)
    : FichaMaestra(dm1()->dataSource(QStringLiteral("dscongi")), {QStringLiteral("Codigo"), codigoNumerico, QString()},
                   QStringLiteral("Des"), parent)
{
    setWindowTitle(QStringLiteral("Conceptos Grupos de gastos"));
    nombre->setUpperCase(true);
    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Código"), codigo);
    datos->addRow(QStringLiteral("Descripción"), nombre);
    body()->addLayout(datos);
}
