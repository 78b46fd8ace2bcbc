/*
 * Asks a fixed Spanish question through the message service before a deletion.
 */
#include "data/helpers_dialogos.h"

#include "core/message_service.h"

bool confirmaborrado() {
    return pregunta(QStringLiteral("¿Seguro que quiere borrar el registro?"), QStringLiteral("Atención"),
                    MessageButton::No);
}
