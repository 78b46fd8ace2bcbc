#pragma once

#include <QString>

// The viewer's bilingual message: the text of the current language goes through the message
// service with the application title as caption.
enum class LangMessageKind {
    Error = 0,       // error icon, OK
    Information = 1, // information icon, OK
    Question = 2,    // Yes/No question, No unless Yes is pressed (the viewer's service shows TPromptForm)
};

// True for an error or an information; for a question, true only when Yes was pressed.
bool LangMessage(LangMessageKind kind, const QString &english, const QString &ukrainian);
