#pragma once

#include "engine/schema.h"

#include <QString>
#include <QVariant>

#include <optional>

// What the user typed in an edit, read as a value of the field's kind: a null value for an empty
// text, nothing when the text is not a value of that kind. Numbers take a decimal comma or point
// and no thousands separators; dates are dd/MM/yyyy (d/M/yyyy too); truth values S/N.
std::optional<QVariant> valueFromText(engine::FieldKind kind, const QString &text);

// Why a typed text is not a value of the field's kind, naming the field as the user knows it
// ("'2l' no es un número válido para Importe: escriba solo cifras ...").
QString invalidTextMessage(engine::FieldKind kind, const QString &text, const QString &fieldCaption);

// A value as the user edits it: as formatValue shows it, but amounts without thousands separators.
QString editText(const QVariant &value, engine::FieldKind kind);
