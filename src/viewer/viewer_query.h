#pragma once

#include "engine/query.h"

#include <QVector>

namespace viewer {

// The Queries page's result (`Query1`): an engine query whose result columns that show a masked
// field (pumbrel's users' Clave) read the mask.
class ViewerQuery : public engine::Query {
public:
    using engine::Query::Query;
    void setMaskedColumns(QVector<int> columns) { m_masked = std::move(columns); }
    const QVector<int>& maskedColumns() const { return m_masked; }

protected:
    void completeRecord(engine::Record& record) override;

private:
    QVector<int> m_masked;
};

} // namespace viewer
