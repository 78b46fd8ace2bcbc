/*
 * Builds the price list dialog over "prea": code and name edits and the group of prices, all on
 * the source "dsprea", with the handling of the typed code left to the base class.
 */
#include "academic/ui/dlgprec.h"

#include "academic/ui/rejilla_precios.h"
#include "data/modules.h"
#include "framework/db_edit.h"

#include <QFormLayout>
#include <QGroupBox>

Tdlgprec::Tdlgprec(QWidget* parent) : FichaCodigoTecleado(QStringLiteral("prea"), parent)
{
    setWindowTitle(QStringLiteral("Precios actividades"));
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("dsprea"));
    vcodigo = new DbEdit(fuente, QStringLiteral("Codigo"), this);
    vcodigo->setObjectName(QStringLiteral("vcodigo"));
    vnombre = new DbEdit(fuente, QStringLiteral("Nombre"), this);
    vnombre->setObjectName(QStringLiteral("vnombre"));
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Código"), vcodigo);
    campos->addRow(QStringLiteral("Nombre"), vnombre);
    body()->addLayout(campos);
    body()->addWidget(grupoPrecios(fuente, QStringLiteral("Pe"), QStringLiteral("Pd"), false, this));
    // Comes last because it is handed both edits, which must exist by then.
    preparaCodigo(vcodigo, vnombre);
}
