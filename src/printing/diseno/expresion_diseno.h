#pragma once

#include <QString>

namespace printing::diseno {

// Why a text is not an expression of reports ("" when it is one), as the report engine reads it.
QString compruebaExpresion(const QString& expresion);

} // namespace printing::diseno
