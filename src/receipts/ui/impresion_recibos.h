#pragma once

#include <QStringList>

namespace engine {
class Table;
}
namespace printing {
class Informe;
}

// What a receipt template needs while it prints: before each printing of the named bands the
// students' table stands on the student of the receipt being printed, so the student's fields
// print with it; and, with `formaPago`, the template's label "formapago" says how that receipt is
// paid ("Efectivo" for Eb "E", "Domiciliado" otherwise), receipt by receipt.
void preparaImpresionRecibos(printing::Informe& informe, engine::Table& recibos, engine::Table& alumnos,
                             const QStringList& bandas, bool formaPago);
