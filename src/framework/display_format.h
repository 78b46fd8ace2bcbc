#pragma once

#include "engine/schema.h"

#include <QString>
#include <QVariant>

// A field value as a grid or an edit shows it: amounts "#,0.00" in Spanish style (1.234,50),
// dates dd/MM/yyyy, truth values "S"/"N". An explicit format overrides the field's kind.
QString formatValue(const QVariant& value, engine::FieldKind kind, const QString& format = {});
// Right-aligned kinds (numbers and amounts).
bool isRightAligned(engine::FieldKind kind);
