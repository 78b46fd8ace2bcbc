/*
 * Tests a page setup rule by rule and returns the message for the first one broken, or an empty
 * string.
 */
#include "printing/diseno/pagina_diseno.h"

namespace printing::diseno {

QString compruebaPagina(const PageSetup& pagina)
{
    if (pagina.paper == PaperKind::Custom && (pagina.width <= 0 || pagina.height <= 0))
        return QStringLiteral("El ancho y el alto del papel personalizado deben ser mayores que cero.");
    if (pagina.marginLeft < 0 || pagina.marginTop < 0 || pagina.marginRight < 0 || pagina.marginBottom < 0)
        return QStringLiteral("Los márgenes no pueden ser negativos.");
    const QSizeF papel = pagina.size();
    // Margins that exactly fill the paper fail too: 105 and 105 on a width of 210 leave nothing.
    if (pagina.marginLeft + pagina.marginRight >= papel.width() || pagina.marginTop + pagina.marginBottom >= papel.height())
        return QStringLiteral("Los márgenes no dejan sitio para imprimir en el papel.");
    return {};
}

} // namespace printing::diseno
