#pragma once

#include <QString>

// Rights: per user and option title, the letters V (open), M (add or modify), F (view or edit a
// record), B (delete), E (special actions) and I (print), each granted only by "S".

// The rule alone: "Usuarios" always passes; an option missing from the options table, or a user
// without a row for it, is denied; only the exact value "S" grants.
bool derechoConcedido(const QString& titulo, bool opcionExiste, bool filaExiste, const QString& valorLetra);

// Answers from the users-and-rights module; shows " Acceso denegado " when denied.
bool tienederecho(int usuario, const QString& titulo, const QString& letra);
// The same without the message.
bool consultaderecho(int usuario, const QString& titulo, const QString& letra);
