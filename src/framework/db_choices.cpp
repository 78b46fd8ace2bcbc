#include "framework/db_choices.h"

#include "engine/errors.h"
#include "engine/field.h"
#include "engine/values.h"

int findChoice(const QVector<DbChoice> &choices, const engine::Field &field) {
    const QVariant current = field.value();
    if (current.isNull())
        return -1;
    for (int i = 0; i < choices.size(); ++i) {
        try {
            if (engine::toFieldValue(field.def(), choices[i].value) == current)
                return i;
        } catch (const engine::DbError &) {
            // A choice that is not a value of the field's kind matches nothing.
        }
    }
    return -1;
}
