#pragma once

#include "engine/cursor.h"
#include "engine/query.h"

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace printing {

struct QuerySpec;

// The datasets a report reads, found by name: first the cursors the printing code bound, then
// the template's queries (over the course's tables), then the data modules' datasets. Fields are
// reached through slots taken once, so that reading a row costs no name search.
class ReportData {
public:
    ReportData();
    ~ReportData();
    ReportData(const ReportData&) = delete;
    ReportData& operator=(const ReportData&) = delete;

    void bind(const QString& name, engine::Cursor* cursor);
    void addQuery(const QuerySpec& spec);
    bool isQuery(const QString& name) const;

    // nullptr when no dataset has that name.
    engine::Cursor* cursor(const QString& name);
    // Runs a query of the template again with these parameter values. Throws engine::DbError.
    void openQuery(const QString& name, const QVariantMap& parameters);

    // -1 for an unknown dataset or field.
    int slotOf(const QString& dataset, const QString& field);
    QVariant value(int slot) const;
    engine::FieldKind kind(int slot) const;
    // "dataset.field" of every field asked for that does not exist: they print empty.
    const QStringList& unknownFields() const { return m_unknownFields; }

    // A cursor about to be walked: its position is put back, and its controls enabled again, by
    // restorePositions(). The template's own queries are left as they are.
    void rememberPosition(engine::Cursor* cursor);
    void restorePositions();

private:
    struct Slot {
        engine::Cursor* cursor;
        int field;
    };
    struct Remembered {
        engine::Cursor* cursor;
        engine::Bookmark bookmark;
    };
    struct OwnedQuery {
        QString name;
        QString sql;
        std::unique_ptr<engine::Query> query;
    };

    OwnedQuery* findQuery(const QString& name);
    const OwnedQuery* findQuery(const QString& name) const;

    QHash<QString, engine::Cursor*> m_bound; // by lower-case name
    std::vector<OwnedQuery> m_queries;
    std::vector<Slot> m_slots;
    QHash<QString, int> m_slotByName;
    QStringList m_unknownFields;
    std::vector<Remembered> m_remembered;
};

} // namespace printing
