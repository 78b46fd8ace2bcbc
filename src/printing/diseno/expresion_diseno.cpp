/*
 * Tries the text on the report engine's parser and keeps just the reason it fails.
 */
#include "printing/diseno/expresion_diseno.h"

#include "printing/expression.h"

namespace printing::diseno {

QString compruebaExpresion(const QString& expresion)
{
    // Spaces alone count as empty and never reach the parser.
    if (expresion.trimmed().isEmpty())
        return QStringLiteral("La expresión está vacía.");
    QString motivo;
    if (!Expression::parse(expresion, &motivo))
        return QStringLiteral("La expresión no es válida: %1.").arg(motivo);
    return {};
}

} // namespace printing::diseno
