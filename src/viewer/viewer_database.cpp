/*
 * Opens an alias, folder or Access file as one kind of database and hands out table cursors on it.
 * Engine databases are used directly; foreign files and Access tables go through m_shadow, whose
 * own engine database holds their loaded rows. Most methods therefore branch on m_shadow first.
 * Transactions run on whichever engine database is in use, while the shadow store tracks the same
 * nesting so that a commit can write changed tables back. The write right, decided once by
 * password, feeds into the read-only answer.
 */
#include "viewer/viewer_database.h"

#include "engine/backend.h"
#include "engine/dbf_file.h"
#include "engine/table.h"
#include "shell/acceso_usuarios.h"
#include "viewer/access_file.h"
#include "viewer/dbase_indexes.h"
#include "viewer/shadow_store.h"
#include "viewer/viewer_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace viewer {

namespace {

// Kept in lower case because openTable compares it directly with the result of engine::tableKey.
const QString kUsersTable = QStringLiteral("usuarios");

// Converts an engine definition to the viewer's form. A size is given for Alpha fields only,
// others get 0. The primary key comes first as an unnamed unique index with its fields joined by
// semicolons, so a key on A and B reads "A;B".
TableStructure structureOf(const engine::TableDef& def)
{
    TableStructure out;
    for (const engine::FieldDef& field : def.fields)
        out.fields << ViewerField{field.name, engineTypeName(field.kind), field.kind == engine::FieldKind::Alpha ? field.size : 0,
                                  def.primaryKey.contains(field.name, Qt::CaseInsensitive)};
    if (!def.primaryKey.isEmpty())
        out.indexes << ViewerIndex{QString(), def.primaryKey.join(QLatin1Char(';')), true, true, false, false};
    for (const engine::IndexDef& index : def.indexes)
        out.indexes << ViewerIndex{index.name, index.fields.join(QLatin1Char(';')), false, index.unique, index.descending,
                                   index.caseInsensitive};
    return out;
}

bool isDbaseName(const QString& name)
{
    return name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

engine::TransactionIsolation engineLevel(Isolation isolation)
{
    switch (isolation) {
    case Isolation::DirtyRead: return engine::TransactionIsolation::ReadUncommitted;
    case Isolation::ReadCommitted: return engine::TransactionIsolation::ReadCommitted;
    case Isolation::RepeatableRead: return engine::TransactionIsolation::RepeatableRead;
    }
    return engine::TransactionIsolation::ReadCommitted;
}

} // namespace

QString databaseKindName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::Standard:
        return QStringLiteral("STANDARD");
    case DatabaseKind::Sql:
        return QStringLiteral("SQL");
    case DatabaseKind::Access:
        return QStringLiteral("Access");
    }
    return {};
}

// Resolves the name in a fixed order: alias, existing .mdb file, folder, otherwise
// UnknownDatabase. An alias thus wins over a folder of the same name. If an open step throws, the
// half-built object is freed by its unique_ptr.
std::unique_ptr<ViewerDatabase> ViewerDatabase::open(engine::Session& session, const QString& name,
                                                     const OpenOptions& options)
{
    std::unique_ptr<ViewerDatabase> db(new ViewerDatabase);
    db->m_name = name;
    db->m_options = options;
    if (session.aliasExists(name)) {
        db->m_isAlias = true;
        const QStringList params = session.aliasParams(name);
        const QString path = engine::aliasParam(params, QStringLiteral("PATH"));
        const QString access = engine::aliasParam(params, QStringLiteral("DATABASE NAME"));
        const bool postgres = engine::aliasParam(params, QStringLiteral("DRIVER")).compare(QLatin1String("POSTGRES"), Qt::CaseInsensitive) == 0;
        // Access is chosen only when the alias has no PATH but does have a DATABASE NAME; a
        // POSTGRES alias skips both file-based branches.
        if (!postgres && path.isEmpty() && !access.isEmpty()) {
            db->openAccess(access);
        } else if (!postgres && !engine::Database::exists(params)) {
            // An alias of a folder without the engine's database: its files, and nothing made there.
            db->openFolder(path);
        } else {
            db->m_kind = postgres ? DatabaseKind::Sql : DatabaseKind::Standard;
            db->m_session = &session;
            db->openEngine(session.database(name));
        }
    } else if (name.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive) && QFileInfo(name).isFile()) {
        db->openAccess(name);
    } else if (QFileInfo(name).isDir()) {
        const QStringList params{QStringLiteral("PATH=") + name};
        if (engine::Database::exists(params)) {
            // A folder opened by name has its engine database owned here, whereas an alias borrows
            // the session's.
            db->m_ownEngine = engine::Database::openFolder(name);
            db->openEngine(*db->m_ownEngine);
        } else {
            db->openFolder(name);
        }
    } else {
        throw ViewerError(ViewerErrorCode::UnknownDatabase, viewerMessage(ViewerErrorCode::UnknownDatabase, name));
    }
    db->m_isolation = db->isSqlBased() ? Isolation::ReadCommitted : Isolation::DirtyRead;
    return db;
}

void ViewerDatabase::openEngine(engine::Database& database)
{
    m_folder = database.folder();
    // A users table counts as the shared one only if it has both fields. The flag then masks Clave
    // in openTable and makes allowWrite ask for a password.
    if (database.hasTable(kUsersTable)) {
        const engine::TableDef& users = database.tableDef(kUsersTable);
        m_pumbrelShared = users.fieldIndex(QStringLiteral("Clave")) >= 0 && users.fieldIndex(QStringLiteral("Usuario")) >= 0;
    }
}

void ViewerDatabase::openFolder(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        throw ViewerError(ViewerErrorCode::UnknownDatabase, viewerMessage(ViewerErrorCode::UnknownDatabase, folder));
    m_folder = dir.absolutePath();
    m_kind = DatabaseKind::Standard;
    m_shadow = std::make_unique<ShadowStore>();
    // Files for which no foreign format is found are left out of the table list.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
        if (auto format = foreignFormatFor(file.filePath(), m_options))
            m_shadow->add(file.fileName()).format = std::move(format);
    }
}

void ViewerDatabase::openAccess(const QString& path)
{
    m_access = std::make_unique<AccessFile>(path);
    m_folder = QFileInfo(path).absolutePath();
    m_kind = DatabaseKind::Access;
    m_shadow = std::make_unique<ShadowStore>();
    for (const QString& table : m_access->tableNames(true)) {
        ShadowStore::Entry& entry = m_shadow->add(table);
        // The callbacks hold a raw pointer to the file that m_access owns, so they must not be
        // called after this database is gone. Nothing is read here; rows come when an entry is
        // loaded.
        AccessFile* access = m_access.get();
        entry.describeAccess = [access, table] { return access->describe(table); };
        entry.readAccess = [access, table](const std::function<void(engine::Record&)>& row) { access->readRows(table, row); };
    }
}

// Callers own the tables and may keep them longer than the database, so each registered one is
// told that it is gone.
ViewerDatabase::~ViewerDatabase()
{
    for (ViewerTable* table : m_tables)
        table->databaseGone();
}

QString ViewerDatabase::folder() const
{
    return m_folder;
}

QStringList ViewerDatabase::tableNames(bool systemTables) const
{
    if (m_access)
        return m_access->tableNames(systemTables);
    if (m_shadow)
        return m_shadow->listNames();
    QStringList names = ownDatabase()->tableNames();
    // The folder's dBase files are tables of an engine database too.
    if (m_kind == DatabaseKind::Standard && !m_folder.isEmpty())
        for (const QFileInfo& file : QDir(m_folder).entryInfoList(QDir::Files, QDir::Name))
            if (isDbaseName(file.fileName()))
                names << file.fileName();
    return names;
}

// Adds a file that appeared after opening. Access databases, engine databases and names already
// listed are left unchanged, so a repeated call does no harm.
void ViewerDatabase::addFileTable(const QString& fileName)
{
    if (!m_shadow || m_access || m_shadow->find(fileName))
        return;
    if (auto format = foreignFormatFor(QDir(m_folder).filePath(fileName), m_options))
        m_shadow->add(fileName).format = std::move(format);
}

TableStructure ViewerDatabase::structure(const QString& table) const
{
    if (m_shadow)
        return m_shadow->describe(m_shadow->entry(table)).structure;
    // The fields come from the dBase file itself, but its indexes are replaced by those that
    // productionIndexes reports.
    if (isDbaseName(table)) {
        const engine::DbfFile file(engine::findDbaseFile(m_folder, table));
        TableStructure out = structureOf(file.definition());
        out.indexes = productionIndexes(file);
        return out;
    }
    return structureOf(ownDatabase()->tableDef(table));
}

// The first reason that applies wins, and an empty reason means writable. The optional why is
// written in both cases, so an old text in it is cleared.
bool ViewerDatabase::isReadOnly(const QString& table, QString* why) const
{
    QString reason;
    if (m_kind == DatabaseKind::Access)
        reason = viewerMessage(ViewerErrorCode::AccessReadOnly);
    else if (m_writeRight == WriteRight::Refused)
        reason = viewerMessage(ViewerErrorCode::AdminRefused);
    else if (m_shadow)
        reason = m_shadow->describe(m_shadow->entry(table)).readOnlyReason;
    else if (isDbaseName(table) && !structure(table).indexes.isEmpty())
        reason = productionIndexReadOnlyReason();
    if (why)
        *why = reason;
    return !reason.isEmpty();
}

std::unique_ptr<ViewerTable> ViewerDatabase::openTable(const QString& table)
{
    std::unique_ptr<ViewerTable> opened;
    if (m_shadow) {
        ShadowStore::Entry& entry = m_shadow->entry(table);
        // The shadow table must be loaded before a cursor is created on it under its shadow name.
        m_shadow->load(entry);
        opened.reset(new ViewerTable(*this, m_shadow->database(), entry.listName, entry.shadowName));
        opened->m_store = m_shadow.get();
        opened->m_entry = &entry;
        // Counts this cursor as open on the entry; the table keeps the entry pointer.
        ++entry.openCursors;
    } else {
        opened.reset(new ViewerTable(*this, *ownDatabase(), table, table));
    }
    isReadOnly(table, &opened->m_readOnlyReason);
    // Masked before the first row is read.
    if (m_pumbrelShared && engine::tableKey(table) == kUsersTable)
        opened->m_masked << ownDatabase()->tableDef(kUsersTable).fieldIndex(QStringLiteral("Clave"));
    // This is a raw pointer for the destructor's notification; ownership goes to the caller.
    m_tables << opened.get();
    opened->open();
    return opened;
}

// Databases that are not SQL based ignore the request and keep the DirtyRead set at opening.
void ViewerDatabase::setIsolation(Isolation isolation)
{
    if (isSqlBased())
        m_isolation = isolation;
}

engine::Database& ViewerDatabase::engineDatabase()
{
    return m_shadow ? m_shadow->database() : *ownDatabase();
}

void ViewerDatabase::loadAll()
{
    if (!m_shadow)
        return;
    for (const QString& name : m_shadow->listNames())
        m_shadow->load(m_shadow->entry(name));
}

void ViewerDatabase::startTransaction()
{
    // Asked before the engine starts, since afterwards the answer would be true even for the
    // outermost transaction. The first start leaves m_savepoints at 0, a second one makes it 1.
    const bool nested = inTransaction();
    engineDatabase().startTransaction(engineLevel(m_isolation));
    if (!nested)
        return;
    ++m_savepoints;
    if (m_shadow)
        m_shadow->startSavepoint();
}

void ViewerDatabase::commit()
{
    // Ends the innermost level first: with m_savepoints at 1, this commit releases the savepoint
    // and the next one commits the transaction itself. Nothing is written to the files for a
    // savepoint.
    if (m_savepoints > 0) {
        engineDatabase().commit();
        --m_savepoints;
        if (m_shadow)
            m_shadow->releaseSavepoint();
        return;
    }
    if (!m_shadow) {
        engineDatabase().commit();
        return;
    }
    // The engine commit is passed in as a callback, which leaves its place among the file writes
    // to writeChanged.
    m_shadow->writeChanged([this] { m_shadow->database().commit(); });
}

void ViewerDatabase::rollback()
{
    // The level is noted before the counter drops, because the shadow store must undo either one
    // savepoint or all changes.
    const bool nested = m_savepoints > 0;
    if (nested)
        --m_savepoints;
    engineDatabase().rollback();
    if (!m_shadow)
        return;
    if (nested)
        m_shadow->rollbackSavepoint();
    else
        m_shadow->forgetChanges();
}

bool ViewerDatabase::inTransaction() const
{
    // The cast is needed because engineDatabase is not const; the call only queries the state.
    return const_cast<ViewerDatabase*>(this)->engineDatabase().inTransaction();
}

// Asks for the administrator password at most once while the decision stands: both outcomes are
// remembered. A missing prompt or a cancelled one counts as refusal, after which isReadOnly gives
// AdminRefused for tables that are not Access ones. Databases without the shared users table need
// no password.
bool ViewerDatabase::allowWrite()
{
    if (!m_pumbrelShared || m_writeRight == WriteRight::Granted)
        return true;
    if (m_writeRight == WriteRight::Refused)
        return false;
    const std::optional<QString> password = m_adminPrompt ? m_adminPrompt() : std::nullopt;
    bool granted = false;
    if (password) {
        engine::Table users(*ownDatabase(), kUsersTable);
        users.open();
        granted = compruebaAdministrador(users, kUsuarioAdministrador, *password).resultado == ResultadoClave::Correcta;
    }
    m_writeRight = granted ? WriteRight::Granted : WriteRight::Refused;
    return granted;
}

} // namespace viewer
