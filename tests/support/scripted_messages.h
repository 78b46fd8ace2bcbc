#pragma once

#include "core/scripted_message_service.h"

#include <QStringList>

// A scripted user installed as the message service for the lifetime of the object (e.g. a fixture member).
struct ScriptedMessages {
    ScriptedMessageService service;
    ScopedMessageService installed{service};

    // The texts of the messages shown so far, in order.
    QStringList textos() const {
        QStringList list;
        for (const MessageRequest &m : service.messages())
            list << m.text;
        return list;
    }
    // The same, each after its caption and ": " ("Aviso: No hay información").
    QStringList textosConTitulo() const {
        QStringList list;
        for (const MessageRequest &m : service.messages())
            list << m.caption + ": " + m.text;
        return list;
    }
};
