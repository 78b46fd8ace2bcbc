/*
 * Spells both enums as text, each list in the order of its enum's values, so a value can index its
 * name.
 */
#include "backup/zip_options.h"

const QStringList &ZipOptions::nombresMultiModo() {
    static const QStringList nombres = {QStringLiteral("mmNone"), QStringLiteral("mmSpan"), QStringLiteral("mmBlocks")};
    return nombres;
}

const QStringList &ZipOptions::nombresAccion() {
    static const QStringList nombres = {QStringLiteral("zaUpdate"), QStringLiteral("zaReplace"), QStringLiteral("zaFreshen")};
    return nombres;
}
