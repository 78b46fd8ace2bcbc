#pragma once

#include "engine/query.h"

#include <QStringList>
#include <QVector>

#include <optional>

namespace viewer {

// The Queries page's result (`Query1`): an engine query whose result columns that show a masked
// field (pumbrel's users' Clave) read the mask.
class ViewerQuery : public engine::Query {
public:
    using engine::Query::Query;
    void setMaskedColumns(QVector<int> columns) { m_masked = std::move(columns); }
    const QVector<int>& maskedColumns() const { return m_masked; }
    // The kind of the table field a result column shows as stored (a memo read back as text is
    // still a memo); the result's own kind for a computed column or when it is unknown.
    void setStoredKinds(QVector<std::optional<engine::FieldKind>> kinds) { m_storedKinds = std::move(kinds); }
    engine::FieldKind storedKind(int column);
    // The type name (fieldTypeNames()) of the table field a result column shows, as its file
    // declares it ("Graphic", "Bytes"); the name of storedKind() when unknown.
    void setStoredTypes(QStringList types) { m_storedTypes = std::move(types); }
    QString storedTypeName(int column);

protected:
    void completeRecord(engine::Record& record) override;

private:
    QVector<int> m_masked;
    QVector<std::optional<engine::FieldKind>> m_storedKinds;
    QStringList m_storedTypes; // "" where unknown
};

} // namespace viewer
