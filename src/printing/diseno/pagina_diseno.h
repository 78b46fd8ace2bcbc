#pragma once

#include "printing/report_template.h"

#include <QString>

namespace printing::diseno {

// Why a page cannot be printed on ("" when it can): a custom paper without a positive width and
// height, negative margins, or margins that leave no room between them.
QString compruebaPagina(const PageSetup& pagina);

} // namespace printing::diseno
