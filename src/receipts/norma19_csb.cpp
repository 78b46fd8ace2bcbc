/*
 * Supplies the shared writer EscritorCsb with this format's file name, record codes and switches
 * at construction; the class adds no writing steps of its own.
 */
#include "receipts/norma19_csb.h"

namespace {

NormaCsb norma19() {
    // Filled by position, so the order must match NormaCsb's fields.
    return {QStringLiteral("CSB19.TXT"),
            QStringLiteral("180"),
            QStringLiteral("380"),
            QStringLiteral("680"),
            {QStringLiteral("681"), QStringLiteral("682"), QStringLiteral("683"), QStringLiteral("684"),
             QStringLiteral("685")},
            QStringLiteral("686"),
            QStringLiteral("880"),
            QStringLiteral("980"),
            QStringLiteral("01"),
            true,
            false,
            false};
}

} // namespace

TCVBNorma19CSB::TCVBNorma19CSB() : EscritorCsb(norma19()) {}
