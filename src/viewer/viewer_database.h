#pragma once

#include "engine/database.h"
#include "engine/session.h"
#include "viewer/field_types.h"
#include "viewer/viewer_error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace viewer {

class ViewerTable;
class ViewerQuery;
struct SqlPlan;
struct SqlWords;
class ShadowStore;
class AccessFile;

// What kind of database the window shows (DatabaseKind): "STANDARD" local (a folder, an SQLite
// alias), "SQL" a server database (a PostgreSQL alias), "Access" an .mdb file.
enum class DatabaseKind { Standard, Sql, Access };
QString databaseKindName(DatabaseKind kind); // "STANDARD", "SQL", "Access"

enum class Isolation { DirtyRead, ReadCommitted, RepeatableRead };

// How foreign files without a code page of their own are read.
struct OpenOptions {
    int oemCodePage = 850;   // dBase and Paradox files whose header names no code page we know
    int ansiCodePage = 1252; // ASCII .txt files without a side file naming one
};

// Asks the user for ADMIN's password before the first write to pumbrel's shared database;
// nullopt when the user declined.
using AdminPasswordPrompt = std::function<std::optional<QString>()>;

// A database the viewer has open: an engine alias (SQLite, or PostgreSQL as "SQL"), a folder, or an
// Access .mdb file.
//
// An engine alias, and a folder holding the engine's database file, is the engine's own database:
// its tables (and the folder's .dbf files) are engine tables. Any other folder is a database of its
// .db (Paradox), .dbf (dBase) and .txt (ASCII) files; an .mdb file (or an alias whose only
// parameter "DATABASE NAME=" names one) a read-only database of its tables. Foreign tables are
// loaded, as they are opened, into a shadow engine database in a private temporary folder (never in
// the user's folder), so that grid, order, filter, search, SQL and transactions are the engine's;
// a changed table is written back whole to its file (see ViewerTable).
//
// Lifetimes: the tables it opened close when it goes. An alias's database belongs to the session,
// which may close it (Close All Databases): it is asked of the session each time, opened again
// when needed.
class ViewerDatabase {
public:
    // OpeningBase's engine step: `name` is an alias of the session, an .mdb file path (the
    // extension compared without case) or a folder. Throws a DbError (the engine's message) or a
    // ViewerError (UnknownDatabase, ForeignFile) and leaves nothing open.
    static std::unique_ptr<ViewerDatabase> open(engine::Session& session, const QString& name,
                                                const OpenOptions& options = {});
    ~ViewerDatabase();
    ViewerDatabase(const ViewerDatabase&) = delete;
    ViewerDatabase& operator=(const ViewerDatabase&) = delete;

    const QString& name() const { return m_name; } // as given to open()
    bool isAlias() const { return m_isAlias; }
    DatabaseKind kind() const { return m_kind; }
    bool isSqlBased() const { return m_kind != DatabaseKind::Standard; }
    // The folder of a folder database, of an alias's PATH, or of an .mdb file.
    QString folder() const;

    // Table names for the list: file tables with their extension ("orders.db", "CLIENTS.DBF",
    // "notes.txt"), engine and Access tables by name; system tables (the engine's own) only when
    // asked. In the order found; the window sorts.
    QStringList tableNames(bool systemTables = false) const;
    // A table's fields, with the type names of its file (the side catalogue keeps them) and its
    // indexes, without opening it. Throws as open does.
    TableStructure structure(const QString& table) const;
    // A table file made in a folder database's folder since it opened (a new table exported
    // there) joins its tables; a file already listed, or of no table format, changes nothing.
    void addFileTable(const QString& fileName);
    // Whether the table can only be read, and why (a translated text): Access, a Paradox table with
    // secondary index files, a refused ADMIN password.
    bool isReadOnly(const QString& table, QString* why = nullptr) const;

    // Opens a table (loading a file table into the shadow when it is not loaded, or when its file
    // changed since and nothing of it is pending). The object lives while the database does, and
    // closes when the database closes. Throws DbError / ViewerError.
    std::unique_ptr<ViewerTable> openTable(const QString& table);

    // Indexes (viewer_database_indexes.cpp), of a table not open. Engine tables through the engine
    // (a primary key by making the table again), refused (10241) while another desktop holds a
    // record lock on one of the table's rows; a Paradox primary key by writing the file again in
    // key order with a new .PX. Index files no library here writes (Paradox secondary indexes,
    // dBase .mdx, Access, text) fail with ViewerError(IndexNotWritable). Throws DbError or
    // ViewerError and changes nothing.
    void addIndex(const QString& table, const NewIndex& index);
    void deleteIndex(const QString& table, const QString& name);

    // Isolation. A local database works in dirty read (setting another is refused silently: the
    // value stays); an SQL-based one keeps what is set (read committed at first) and starts its
    // transactions at it.
    Isolation isolation() const { return m_isolation; }
    void setIsolation(Isolation isolation);

    // Transactions on the database (the shadow for file tables). Commit writes every file table
    // changed in the transaction back to its file, all checked first: when one file was changed
    // by another program, Commit throws ViewerError(FileChanged), writes no file and the
    // transaction stays open. Rollback drops the shadow's changes (the files were never touched).
    // A start inside a running transaction is a savepoint: its commit writes no file (the
    // outermost one does) and its rollback drops only what changed since it began.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // The engine database the window's queries run on: the alias's own, or the shadow (holding
    // the file tables loaded so far; openTable loads the others on demand, and loadAll() all).
    engine::Database& engineDatabase();
    void loadAll();

    // pumbrel's shared database (its users table is there): the users' Clave never shows, and the
    // first write asks ADMIN's password through the prompt; refused, the database stays read-only.
    bool isPumbrelShared() const { return m_pumbrelShared; }
    void setAdminPasswordPrompt(AdminPasswordPrompt prompt) { m_adminPrompt = std::move(prompt); }
    // Called before any write to the database: true when it may be written (asking once).
    bool allowWrite();

    // The Queries page (viewer_sql.cpp): runs one statement the user typed through `query` (of
    // engineDatabase()); true when it opened a result. On a folder database a table the
    // statement names enters the shadow first, and a changing statement is one transaction with
    // the files it changes, creates (as Paradox tables) or drops. A masked field is never read:
    // a result column showing it reads the mask, and a statement that would copy it elsewhere is
    // refused. Throws DbError / ViewerError, and then nothing changed.
    bool runStatement(ViewerQuery& query, const QString& statement);
    // Live Queries: the table (as listed) and fields a result of `statement` is edited in, when the
    // statement reads that table alone and keeps its primary key (liveResultSource); nullopt when
    // the result stays read-only, as on a server, which compiles nothing ahead.
    std::optional<std::pair<QString, QStringList>> liveResultOf(const QString& statement);

    // Table maintenance (viewer_database_maintenance.cpp), on a table the caller has closed. pumbrel's
    // shared database asks ADMIN's password first; an engine table is refused (10241) while another
    // desktop holds a record lock on one of its rows; a file table carries its companion files.
    // Each throws DbError / ViewerError and then leaves the table as it was.
    void emptyTable(const QString& table);
    void deleteTable(const QString& table);
    // Gives the table the name renamedTableName() makes of `newName`, and returns it.
    QString renameTable(const QString& table, const QString& newName);

private:
    friend class ViewerTable;
    ViewerDatabase() = default;

    QString m_name;
    bool m_isAlias = false;
    DatabaseKind m_kind = DatabaseKind::Standard;
    Isolation m_isolation = Isolation::DirtyRead;
    int m_savepoints = 0; // transactions started inside the running one
    OpenOptions m_options;
    engine::Session* m_session = nullptr;              // an alias's database: the session's, asked each time
    std::unique_ptr<engine::Database> m_ownEngine;     // a folder's engine database
    std::unique_ptr<ShadowStore> m_shadow;             // foreign files (folder, .mdb)
    bool m_pumbrelShared = false;
    enum class WriteRight { Unasked, Granted, Refused } m_writeRight = WriteRight::Unasked;
    AdminPasswordPrompt m_adminPrompt;
    QString m_folder;
    std::unique_ptr<AccessFile> m_access;
    QList<ViewerTable*> m_tables; // open, to be closed before the database goes
    void openFolder(const QString& folder);
    void openAccess(const QString& path);
    void openEngine(engine::Database& database);
    // viewer_sql.cpp
    bool loadTableNamedIn(const engine::DbError& error);
    void loadTablesNamedIn(const SqlWords& words);
    bool runOnShadow(ViewerQuery& query, const SqlPlan& plan);
    // The type name a file table's file declares for a field of its shadow table ("Graphic");
    // "" for an engine table or a field it does not know.
    QString declaredTypeName(const QString& shadowTable, const QString& field);
    engine::Database* ownDatabase() const { return m_ownEngine ? m_ownEngine.get() : &m_session->database(m_name); }
};

} // namespace viewer
