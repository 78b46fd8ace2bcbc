#pragma once

#include "engine/dbf_file.h"
#include "viewer/foreign_format.h"

namespace viewer {

// A dBase III file (.dbf, memos in its .dbt) through the engine's DbfFile, in the code page of its
// language byte, or the configured DOS code page when the byte names none. Deleted records are
// not shown, and a table written back leaves them out.
class DbaseFormat : public ForeignFormat {
public:
    DbaseFormat(const QString& path, const OpenOptions& options);
    ForeignTable describe() override;
    void readRows(const std::function<void(engine::Record&)>& row) override;
    std::vector<PendingFile> writeTemporary(const std::vector<engine::Record>& rows) override;
    QStringList files() const override;
    int codePage() const override { return m_codePage; }

private:
    // The file read or written with the code page of its text.
    engine::DbfFile opened(const QString& path) const;

    QString m_path;
    int m_unmarkedCodePage;
    int m_codePage = 1252;
};

} // namespace viewer
