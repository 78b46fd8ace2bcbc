#pragma once

#include "viewer/foreign_format.h"

namespace viewer {

// A Paradox table (.db; memos and blobs in its .MB, the primary index in its .PX) through pxlib, its
// text in the code page of its header (OpenOptions' OEM code page when the header names none).
// Written back whole: the records in key order, the .MB and the .PX made again. A table with
// secondary index files (.Xnn, .Ynn, .XGn, .YGn), or with BCD, OLE or Graphic fields, is only
// read: pxlib cannot keep those.
class ParadoxFormat : public ForeignFormat {
public:
    ParadoxFormat(const QString& path, const OpenOptions& options);
    ForeignTable describe() override;
    void readRows(const std::function<void(engine::Record&)>& row) override;
    std::vector<PendingFile> writeTemporary(const std::vector<engine::Record>& rows) override;
    QStringList files() const override;
    int codePage() const override { return m_codePage; }

    // The table written again (new files beside the originals, nothing renamed) with its first
    // `keyFields` fields as its primary key: the records in key order and a new .PX. Repeated keys
    // fail with a key violation (9729) and write nothing.
    std::vector<PendingFile> writeKeyed(int keyFields, const std::vector<engine::Record>& rows);

    // The companion of the table with this extension ("MB", "PX"), found without case; "" when none.
    QString companion(const QString& extension) const;

    struct Field {
        QByteArray name; // as stored
        char type = 0;   // pxf...
        int length = 0;
        int decimals = 0;
    };

private:
    QString m_path;
    OpenOptions m_options;
    QVector<Field> m_fields;
    int m_primaryKeyFields = 0;
    int m_codePage = 0;
    int m_lastAutoIncrement = 0; // the header's counter: the last number an AutoInc field gave
    QStringList m_secondaryIndexFiles;
};

// A new Paradox table of these fields and rows (the tests make their fixtures with it, and the
// write-back goes through it): `blobPath` for memo and blob fields, `indexPath` for the primary
// index when `primaryKeyFields` > 0. Values are the engine's, text in `codePage`. The header's
// AutoInc counter becomes the highest of `lastAutoIncrement` and the AutoInc values of the rows
// (a counter never goes back, so a deleted row's number is not given again); returns it.
// Throws ViewerError.
int writeParadoxTable(const QString& path, const QString& blobPath, const QString& indexPath,
                      const QVector<ParadoxFormat::Field>& fields, int primaryKeyFields, int codePage,
                      const std::vector<engine::Record>& rows, int lastAutoIncrement = 0);

// Writes the table name the header of a Paradox table holds (a renamed table's new file name).
// Throws ViewerError(WriteBack).
void setParadoxTableName(const QString& path, const QString& name);

} // namespace viewer
