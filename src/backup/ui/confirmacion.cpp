/*
 * Puts the text to the user through the shared message service; an answer other than OK counts as
 * false.
 */
#include "backup/ui/confirmacion.h"

#include "core/message_service.h"

bool confirmaAceptar(const QString &texto) {
    const MessageRequest r{texto, QStringLiteral("Confirmación"), MessageIcon::Information, MessageButton::Ok | MessageButton::Cancel,
                           MessageButton::Ok};
    return MessageService::instance().show(r) == MessageButton::Ok;
}
