#pragma once

#include "engine/schema.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace engine {

class Cursor;

// Where a field's value comes from: the stored row, another dataset, or a calculation.
enum class FieldRole { Data, Lookup, Calculated };

// A field of a cursor's current row (or of the row being edited). Reading a null gives "", 0,
// false or an empty date; isNull() tells them apart.
class Field {
public:
    Field(Cursor* owner, int index, const FieldDef& def, FieldRole role = FieldRole::Data)
        : m_owner(owner), m_index(index), m_def(def), m_role(role)
    {
    }

    const QString& name() const { return m_def.name; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    int index() const { return m_index; }
    const FieldDef& def() const { return m_def; }
    FieldRole role() const { return m_role; }
    bool isStored() const { return m_role == FieldRole::Data; }

    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    double asFloat() const;
    qlonglong asInteger() const;
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Only while the cursor edits or inserts; the value is converted to the field's kind
    // (DbError when it cannot be).
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

private:
    Cursor* m_owner;
    int m_index;
    FieldDef m_def;
    FieldRole m_role;
};

} // namespace engine
