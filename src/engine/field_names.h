#pragma once

#include <QHash>
#include <QString>

namespace engine {

// A hash of a text that agrees with QString's comparison without case: texts equal without case
// hash alike.
size_t caselessHash(const QString& text, size_t seed = 0);

// The positions of a cursor's fields by name, compared without case as everywhere in the engine:
// rows of a hundred fields are read and calculated by name many times over, so a name is one hash
// probe rather than a walk through every field.
class FieldNames {
public:
    void clear() { m_positions.clear(); }
    // When two fields share a name, the first one added answers.
    void add(const QString& name, int position)
    {
        if (!m_positions.contains(Name{name}))
            m_positions.insert(Name{name}, position);
    }
    // -1 when no field has the name.
    int indexOf(const QString& name) const { return m_positions.value(Name{name}, -1); }

private:
    struct Name {
        QString text;
        friend bool operator==(const Name& a, const Name& b)
        {
            return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(const Name& name, size_t seed) { return caselessHash(name.text, seed); }
    };
    QHash<Name, int> m_positions;
};

} // namespace engine
