#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace engine {
class Field;
}

// One choice of a combo box or radio group: what the user sees and what the field stores.
struct DbChoice {
    QString text;
    QVariant value;

    bool operator==(const DbChoice &) const = default;
};

// The position of the choice whose value is the field's value (compared as the field's kind);
// -1 when the field is null or no choice has its value.
int findChoice(const QVector<DbChoice> &choices, const engine::Field &field);
