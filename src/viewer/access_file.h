#pragma once

#include "viewer/foreign_format.h"

#include <QStringList>

#include <memory>

namespace viewer {

// The tables of a Microsoft Access file (.mdb) through libmdb, only read.
class AccessFile {
public:
    // Throws ViewerError(ForeignFile) when libmdb cannot open it.
    explicit AccessFile(const QString& path);
    ~AccessFile();
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    QStringList tableNames(bool systemTables) const;
    ForeignTable describe(const QString& table) const;
    void readRows(const QString& table, const std::function<void(engine::Record&)>& row) const;

private:
    struct Handle;
    QString m_path;
    std::unique_ptr<Handle> m_handle;
};

} // namespace viewer
