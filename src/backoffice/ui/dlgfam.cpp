/*
 * Binds a family's code and name to the dsfam source, both in upper case, and leaves the handling
 * of the typed code to FichaCodigoTecleado.
 */
#include "backoffice/ui/dlgfam.h"

#include "data/modules.h"
#include "framework/db_edit.h"

#include <QFormLayout>

Tdlgfam::Tdlgfam(QWidget* parent) : FichaCodigoTecleado(QStringLiteral("fam"), parent)
{
    setWindowTitle(QStringLiteral("Familias"));
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("dsfam"));
    vcodigo = new DbEdit(fuente, QStringLiteral("Codigo"), this);
    vcodigo->setObjectName(QStringLiteral("vcodigo"));
    vcodigo->setUpperCase(true);
    vnombre = new DbEdit(fuente, QStringLiteral("Nombre"), this);
    vnombre->setObjectName(QStringLiteral("vnombre"));
    vnombre->setUpperCase(true);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Código"), vcodigo);
    campos->addRow(QStringLiteral("Nombre"), vnombre);
    body()->addLayout(campos);
    // Comes last because the base class is given both edits, which must already exist.
    preparaCodigo(vcodigo, vnombre);
}
