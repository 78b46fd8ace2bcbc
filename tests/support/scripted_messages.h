#pragma once

#include "core/scripted_message_service.h"

// A scripted user installed as the message service for the lifetime of the object (e.g. a fixture member).
struct ScriptedMessages {
    ScriptedMessageService service;
    ScopedMessageService installed{service};
};
