/*
 * Constructs the shared writer EscritorCsb with the file name, record codes and switches of the
 * credits format.
 */
#include "receipts/norma58_csb.h"

namespace {

NormaCsb norma58() {
    // Filled by position: dropping or swapping a value shifts what those after it mean.
    return {QStringLiteral("CSB58.TXT"),
            QStringLiteral("170"),
            QStringLiteral("370"),
            QStringLiteral("670"),
            {QStringLiteral("671"), QStringLiteral("672"), QStringLiteral("673"), QStringLiteral("674"),
             QStringLiteral("675")},
            QStringLiteral("676"),
            QStringLiteral("870"),
            QStringLiteral("970"),
            QString(),
            false,
            true,
            true};
}

} // namespace

TCVBNorma58CSB::TCVBNorma58CSB() : EscritorCsb(norma58()) {}
