/*
 * Hooks a report so that the students' table and the payment label follow the receipt being
 * printed. The work happens later, in the callback run before a band, which reads the current row
 * of `recibos`.
 */
#include "receipts/ui/impresion_recibos.h"

#include "engine/table.h"
#include "printing/informe.h"

void preparaImpresionRecibos(printing::Informe& informe, engine::Table& recibos, engine::Table& alumnos,
                             const QStringList& bandas, bool formaPago)
{
    // Looked up once, so the template must be loaded before this call; a template without the
    // label prints without it.
    const bool conEtiqueta = formaPago && informe.componente(QStringLiteral("formapago"));
    printing::Informe* destino = &informe;
    // Both tables and the report are held by reference or pointer and must outlive the printing;
    // the band names are copied.
    informe.antesDeBanda = [destino, &recibos, &alumnos, bandas, conEtiqueta](printing::Band& banda) {
        if (recibos.isEmpty())
            return true;
        if (bandas.contains(banda.name, Qt::CaseInsensitive))
            alumnos.locate(QStringLiteral("Codigo"), recibos.field(QStringLiteral("Cliente")).asString());
        if (conEtiqueta)
            destino->ponTexto(QStringLiteral("formapago"),
                              recibos.field(QStringLiteral("Eb")).asString() == QLatin1String("E")
                                  ? QStringLiteral("Efectivo")
                                  : QStringLiteral("Domiciliado"));
        return true;
    };
}
