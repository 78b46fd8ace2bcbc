// The Queries page's statements on a viewer database: file tables loaded as a statement names
// them, written back, created and dropped with it; masked fields kept out of reach.
#include "engine/database.h"
#include "engine/statement_shape.h"
#include "engine/values.h"
#include "viewer/foreign_format.h"
#include "viewer/live_result.h"
#include "viewer/paradox_format.h"
#include "viewer/shadow_store.h"
#include "viewer/sql_statement_rules.h"
#include "viewer/sql_words.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_query.h"
#include "viewer/viewer_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <paradox.h>

namespace viewer {

namespace {

// Both names count only while m_pumbrelShared is set, and they are compared without regard to
// case, so "USUARIOS" and "clave" match too.
const QString kUsers = QStringLiteral("usuarios");
const QString kMaskedField = QStringLiteral("Clave");

QString tr(const char* text)
{
    return QCoreApplication::translate("ViewerSql", text);
}

// Every refusal made here carries the ReadOnlyTable code whatever its cause, so only the text
// tells one from another. It does not return, which lets the checks below stand as plain
// statements.
[[noreturn]] void refuse(const QString& why)
{
    throw ViewerError(ViewerErrorCode::ReadOnlyTable, why);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A Paradox field for a column a statement created, by its declared type (SQLite's affinity
// rules, with the engine's own type names first).
ParadoxFormat::Field paradoxField(const QString& name, const QString& declared, engine::FieldKind* kind)
{
    const QString type = declared.toUpper();
    const auto field = [&](char paradoxType, int length, engine::FieldKind engineKind) {
        *kind = engineKind;
        return ParadoxFormat::Field{name.toUtf8(), paradoxType, length, 0};
    };
    // The order of the tests matters: TIMESTAMP also begins with TIME and DATETIME with DATE, so
    // the longer names must be tried first or the column would lose half of its value.
    if (type.startsWith(QLatin1String("TIMESTAMP")) || type.startsWith(QLatin1String("DATETIME")))
        return field(pxfTimestamp, 8, engine::FieldKind::Timestamp);
    if (type.startsWith(QLatin1String("DATE")))
        return field(pxfDate, 4, engine::FieldKind::Date);
    if (type.startsWith(QLatin1String("TIME")))
        return field(pxfTime, 4, engine::FieldKind::Time);
    if (type.startsWith(QLatin1String("BOOL")) || type.startsWith(QLatin1String("LOGICAL")))
        return field(pxfLogical, 1, engine::FieldKind::Logical);
    // SMALLINT contains INT as well, so it must be taken before the general integer test below.
    if (type.startsWith(QLatin1String("SMALLINT")))
        return field(pxfShort, 2, engine::FieldKind::Short);
    if (type.contains(QLatin1String("INT")))
        return field(pxfLong, 4, engine::FieldKind::LongInt);
    if (type.contains(QLatin1String("MONEY")) || type.contains(QLatin1String("CURRENCY")))
        return field(pxfCurrency, 8, engine::FieldKind::Money);
    if (type.contains(QLatin1String("MEMO")) || type.contains(QLatin1String("CLOB")))
        return field(pxfMemoBLOb, 10, engine::FieldKind::Memo);
    if (type.contains(QLatin1String("BLOB")))
        return field(pxfBLOb, 10, engine::FieldKind::Blob);
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("NUM")) ||
        type.contains(QLatin1String("DEC")))
        return field(pxfNumber, 8, engine::FieldKind::Number);
    static const QRegularExpression size(QStringLiteral("\\(\\s*(\\d+)"));
    const QRegularExpressionMatch m = size.match(type);
    // The declared size is held between 1 and 255: VARCHAR(40) gives 40, VARCHAR(900) gives 255
    // and CHAR(0) gives 1. A type without a size, or no type at all, gives 255.
    const int length = m.hasMatch() ? std::clamp(m.captured(1).toInt(), 1, 255) : 255;
    return field(pxfAlpha, length, engine::FieldKind::Alpha);
}

// A file made for a created table, or a dropped table's file moved aside: undone when the
// statement fails before the shadow commits.
struct FileStep {
    QString file;
    QString aside; // empty: a new file, removed on undo
};

// Goes from the last step to the first, so each file finds the folder as it was just after its own
// step.
void undo(const std::vector<FileStep>& steps)
{
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->aside.isEmpty()) {
            QFile::remove(step->file);
        } else {
            // QFile::rename does not overwrite, so whatever now stands under the old name has to
            // go before the file set aside can return.
            QFile::remove(step->file);
            QFile::rename(step->aside, step->file);
        }
    }
}

// Writes the table a statement created in the shadow as a new Paradox file of the folder (the
// leading primary-key columns its key), and drops it from the shadow, where the file's table is
// loaded from the file when next named. Returns the files made; throws having removed them.
QStringList createParadoxFile(engine::Database& db, const QString& folder, const QString& table, int codePage)
{
    const QDir dir(folder);
    // The folder is searched without regard to case: "Orders.DB" blocks a new table "orders" even
    // where the file system would hold both.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files))
        if (sameName(file.completeBaseName(), table) && sameName(file.suffix(), QStringLiteral("db")))
            refuse(tr("The file %1 already exists.").arg(file.fileName()));
    QVector<ParadoxFormat::Field> fields;
    QVector<engine::FieldKind> kinds;
    int keyFields = 0;
    bool blobs = false;
    // SQLite's table_info gives the name in column 1, the declared type in column 2 and in column
    // 5 the place in the primary key, counted from 1, or 0 outside the key.
    QSqlQuery columns = db.run(QStringLiteral("PRAGMA table_info(%1)").arg(engine::quoteName(table)));
    while (columns.next()) {
        engine::FieldKind kind;
        fields << paradoxField(columns.value(1).toString(), columns.value(2).toString(), &kind);
        kinds << kind;
        blobs = blobs || kind == engine::FieldKind::Memo || kind == engine::FieldKind::Blob;
        // A key column counts only while key order and column order agree from the first column
        // on. With columns a, b, c and PRIMARY KEY (a, b), a has place 1 and b place 2, so
        // keyFields ends at 2. With PRIMARY KEY (b), b has place 1 but is the second field, so
        // keyFields stays 0 and no index file is made.
        if (columns.value(5).toInt() == keyFields + 1 && keyFields + 1 == fields.size())
            ++keyFields;
    }
    // A CREATE TABLE ... AS SELECT has already filled the table, so its rows are collected here
    // before the shadow's copy is dropped.
    std::vector<engine::Record> rows;
    QSqlQuery select = db.run(QStringLiteral("SELECT * FROM %1").arg(engine::quoteName(table)));
    while (select.next()) {
        engine::Record record(kinds.size());
        for (int i = 0; i < kinds.size(); ++i)
            record[i] = engine::fromStorage(kinds[i], select.value(i));
        rows.push_back(std::move(record));
    }
    // SQLite refuses to drop a table that a statement is still reading, so the cursor is released
    // before the DROP TABLE below.
    select.finish();
    const QString path = dir.filePath(table + QStringLiteral(".db"));
    // An empty path stands for a companion the table does not need: the blob file without memo or
    // blob fields, the index file without a key.
    const QString blobPath = blobs ? dir.filePath(table + QStringLiteral(".MB")) : QString();
    const QString indexPath = keyFields > 0 ? dir.filePath(table + QStringLiteral(".PX")) : QString();
    QStringList made{path};
    for (const QString& companion : {blobPath, indexPath})
        if (!companion.isEmpty())
            made << companion;
    // The drop belongs to the same attempt as the writing: if it fails, the files go as well, so
    // the table is not left both in the folder and in the shadow.
    try {
        writeParadoxTable(path, blobPath, indexPath, fields, keyFields, codePage, rows);
        db.run(QStringLiteral("DROP TABLE %1").arg(engine::quoteName(table)));
    } catch (...) {
        for (const QString& file : made)
            QFile::remove(file);
        throw;
    }
    return made;
}

} // namespace

// What a statement does to the database's tables, as compiled.
struct SqlPlan {
    // The text after rewriteTableNames, which is the one compiled and run, not the text the user
    // typed.
    QString sql;
    engine::StatementShape shape;
    // Entries whose rows the statement changes; each becomes dirty once the statement has run. An
    // entry that is also dropped is taken out of this list.
    QList<ShadowStore::Entry*> written;
    QList<ShadowStore::Entry*> dropped;
    // Table names without the ".db" that their files and list names get.
    QStringList created;
};

// Finds the shadow's entry by its engine name and reads the type from the file's own structure,
// not from the shadow table. The result is empty without a shadow and for an unknown table or
// field.
QString ViewerDatabase::declaredTypeName(const QString& shadowTable, const QString& field)
{
    if (!m_shadow)
        return {};
    for (const QString& listName : m_shadow->listNames()) {
        ShadowStore::Entry& entry = m_shadow->entry(listName);
        if (!sameName(entry.shadowName, shadowTable))
            continue;
        for (const ViewerField& declared : m_shadow->describe(entry).structure.fields)
            if (sameName(declared.name, field))
                return declared.typeName;
        return {};
    }
    return {};
}

// Turns a failed compile into a load: the missing table's name is cut out of the error text and
// its file loaded. Only an entry not yet loaded counts, so a table that is still missing after its
// load gives false, and the retry in runStatement ends with the error.
bool ViewerDatabase::loadTableNamedIn(const engine::DbError& error)
{
    // The schema prefix is left out of the capture: "no such table: main.orders" gives "orders".
    static const QRegularExpression missing(QStringLiteral("no such table: (?:main\\.)?(\\S+)"));
    const QRegularExpressionMatch m = missing.match(error.error().message);
    if (!m_shadow || !m.hasMatch())
        return false;
    for (const QString& listName : m_shadow->listNames()) {
        ShadowStore::Entry& entry = m_shadow->entry(listName);
        if (!entry.loaded && sameName(entry.shadowName, m.captured(1))) {
            m_shadow->load(entry);
            return true;
        }
    }
    return false;
}

// Goes by words alone, so a column or alias spelled like a file table loads that table too; this
// costs a load but does not change the statement.
void ViewerDatabase::loadTablesNamedIn(const SqlWords& words)
{
    if (!m_shadow)
        return;
    for (const QString& listName : m_shadow->listNames()) {
        ShadowStore::Entry& entry = m_shadow->entry(listName);
        if (!entry.loaded && words.contains(entry.shadowName))
            m_shadow->load(entry);
    }
}

// Compiles the statement to learn which tables and columns it touches, makes every refusal before
// it runs, and then runs it directly or, for changes to file tables, through runOnShadow. Refusals
// are thrown as ViewerError; tables loaded on the way stay loaded.
bool ViewerDatabase::runStatement(ViewerQuery& query, const QString& statement)
{
    engine::Database& db = engineDatabase();
    SqlPlan plan;
    plan.sql = engine::rewriteTableNames(statement);
    query.setSql(plan.sql);
    // The query may still hold the masks and kinds of an earlier statement. They are cleared
    // before anything can throw, since their positions mean nothing for the new columns.
    query.setMaskedColumns({});
    query.setStoredKinds({});
    query.setStoredTypes({});
    const bool onSqlite = db.backend().driverName() == QLatin1String("SQLITE");
    const SqlWords words = sqlWords(plan.sql, onSqlite ? SqlDialect::Sqlite : SqlDialect::Postgres);
    // The connection's transaction is the Transactions menu's: the files are written at its Commit.
    if (isTransactionControl(words))
        refuse(transactionControlRefused());
    // Named before compiling: IF EXISTS / IF NOT EXISTS would not miss a file's table.
    loadTablesNamedIn(words);
    std::optional<engine::StatementShape> shape;
    // Each failed pass loads one missing file table and compiles again, so a statement may need
    // several passes; any other error leaves the loop.
    for (;;) {
        try {
            shape = engine::inspectStatement(db, plan.sql);
            break;
        } catch (const engine::DbError& error) {
            if (!loadTableNamedIn(error))
                throw;
        }
    }

    QList<std::pair<QString, QString>> hidden;
    if (m_pumbrelShared)
        hidden << std::pair{kUsers, kMaskedField};
    // Without a shape the accesses are unknown, so the words and the text alone decide, and the
    // masking and file steps further down are not reached.
    if (!shape) {
        if (!m_shadow && isTableDefinition(words))
            refuse(tableDefinitionRefused());
        if (m_pumbrelShared)
            if (const std::optional<QString> why = sharedServerRefusal(plan.sql))
                refuse(*why);
        // Nothing here tells a SELECT from a change, so on the shared database even reading needs
        // allowWrite().
        if (!m_pumbrelShared || allowWrite())
            return query.run();
        refuse(viewerMessage(ViewerErrorCode::AdminRefused));
    }
    plan.shape = *shape;
    using Kind = engine::SqlAccess::Kind;
    const auto does = [&](std::initializer_list<Kind> kinds) {
        return std::any_of(plan.shape.accesses.begin(), plan.shape.accesses.end(),
                           [&](const engine::SqlAccess& a) { return std::find(kinds.begin(), kinds.end(), a.kind) != kinds.end(); });
    };
    if (does({Kind::Transaction}))
        refuse(transactionControlRefused());
    // A trigger's body runs later out of the guard's sight; VACUUM INTO copies the whole file.
    if (m_pumbrelShared && (does({Kind::CreateTrigger}) || words.first() == QLatin1String("VACUUM")))
        refuse(tr("Triggers cannot be created and VACUUM cannot be run on this database."));
    // The engine's catalogue would not know of them.
    if (!m_shadow && does({Kind::CreateTable, Kind::DropTable, Kind::AlterTable}))
        refuse(tableDefinitionRefused());

    // Looks at every column the statement reads, not just those it returns, so a Clave used only
    // in a WHERE clause counts too.
    const bool readsMasked = std::any_of(plan.shape.accesses.begin(), plan.shape.accesses.end(), [&](const engine::SqlAccess& a) {
        return m_pumbrelShared && a.kind == engine::SqlAccess::Kind::Read && sameName(a.table, kUsers) &&
               sameName(a.column, kMaskedField);
    });
    // A changing statement could carry the value into a column that is not masked, as in UPDATE t
    // SET a = (SELECT Clave FROM usuarios), so reading the field is allowed only to statements
    // that change nothing.
    if (readsMasked && !plan.shape.readOnly)
        refuse(tr("The users' passwords cannot be copied through SQL."));
    // Positions of the result columns that come straight from the field: SELECT a, Clave FROM
    // usuarios gives the single index 1. Origins are compared, not headings, so an alias does not
    // lift the mask.
    QVector<int> masked;
    for (int i = 0; i < plan.shape.columnOrigins.size(); ++i)
        if (readsMasked && sameName(plan.shape.columnOrigins[i].first, kUsers) &&
            sameName(plan.shape.columnOrigins[i].second, kMaskedField))
            masked << i;
    query.setMaskedColumns(masked);
    QVector<std::optional<engine::FieldKind>> storedKinds;
    QStringList storedTypes;
    // Both lists get one item for each result column, blank where the origin is unknown, because
    // the query matches them to its columns by position.
    for (const auto& [table, column] : std::as_const(plan.shape.columnOrigins)) {
        std::optional<engine::FieldKind> kind;
        if (!table.isEmpty()) {
            try {
                const engine::TableDef& definition = db.tableDef(table);
                if (const int index = definition.fieldIndex(column); index >= 0)
                    kind = definition.fields[index].kind;
            } catch (const engine::DbError&) {
                // A table the catalogue does not know: the column keeps the result's kind.
            }
        }
        storedKinds << kind;
        storedTypes << (table.isEmpty() ? QString() : declaredTypeName(table, column));
    }
    query.setStoredKinds(storedKinds);
    query.setStoredTypes(storedTypes);

    if (!plan.shape.readOnly) {
        // Asked before the permission, so that an Access database is refused as read-only even to
        // a user who may write.
        if (m_kind == DatabaseKind::Access)
            refuse(viewerMessage(ViewerErrorCode::AccessReadOnly));
        if (!allowWrite())
            refuse(viewerMessage(ViewerErrorCode::AdminRefused));
    }
    // The guard lives until the function returns and so covers both the direct run and
    // runOnShadow. On a database that is not shared the list is empty.
    engine::HiddenColumns guard(db, hidden);
    if (!m_shadow || plan.shape.readOnly)
        return query.run(plan.shape.readOnly);

    for (const engine::SqlAccess& access : std::as_const(plan.shape.accesses)) {
        // Stays null for a table without a loaded file entry, such as one the statement is just
        // creating; such a table has nothing to write back.
        ShadowStore::Entry* entry = nullptr;
        for (const QString& listName : m_shadow->listNames())
            if (ShadowStore::Entry& e = m_shadow->entry(listName); e.loaded && sameName(e.shadowName, access.table))
                entry = &e;
        if (access.kind == Kind::CreateTable) {
            // CREATE TABLE IF NOT EXISTS of a table there is no new table.
            if (!entry && !plan.created.contains(access.table, Qt::CaseInsensitive))
                plan.created << access.table;
            continue;
        }
        if (!entry || access.kind == Kind::Read)
            continue;
        if (access.kind == Kind::AlterTable)
            refuse(tr("The structure of a file table cannot be changed through SQL."));
        if (!entry->table.readOnlyReason.isEmpty())
            refuse(entry->table.readOnlyReason);
        // ViewerTable objects on this entry would be left without their table, so the drop has to
        // wait until they are gone.
        if (access.kind == Kind::DropTable && entry->openCursors > 0)
            refuse(tr("Table is busy."));
        QList<ShadowStore::Entry*>& list = access.kind == Kind::DropTable ? plan.dropped : plan.written;
        // One table can appear in several accesses, for instance once for each column an UPDATE
        // sets, but its file is to be written once.
        if (!list.contains(entry))
            list << entry;
    }
    // Dropping a table deletes its rows too: nothing of it is written back.
    for (ShadowStore::Entry* entry : std::as_const(plan.dropped))
        plan.written.removeAll(entry);
    // Inside the user's transaction runOnShadow only marks entries dirty. It makes and moves no
    // files there, so creating and dropping have to be kept out here.
    if (inTransaction() && (!plan.created.isEmpty() || !plan.dropped.isEmpty()))
        refuse(tr("Tables cannot be created or dropped while a transaction is running."));
    return runOnShadow(query, plan);
}

// Tells which listed table and fields a SELECT's rows can be traced back to, by compiling it
// without running it. Unlike runStatement it loads no tables, so a statement on a file table not
// yet loaded gives nothing, as does one that fails to compile.
std::optional<std::pair<QString, QStringList>> ViewerDatabase::liveResultOf(const QString& statement)
{
    engine::Database& db = engineDatabase();
    const QString sql = engine::rewriteTableNames(statement);
    std::optional<engine::StatementShape> shape;
    try {
        shape = engine::inspectStatement(db, sql);
    } catch (const engine::DbError&) {
        return std::nullopt;
    }
    if (!shape)
        return std::nullopt;
    // Without a shadow the engine's name is the list's name too. With one, an empty result means
    // that no loaded file table has that name.
    const auto listNameOf = [this](const QString& table) -> QString {
        if (!m_shadow)
            return table;
        for (const QString& listName : m_shadow->listNames())
            if (const ShadowStore::Entry& entry = m_shadow->entry(listName); entry.loaded && sameName(entry.shadowName, table))
                return listName;
        return {};
    };
    const std::optional<LiveResultSource> source = liveResultSource(sql, *shape, [&](const QString& table) {
        // An unknown table answers with no key instead of reaching tableDef, which throws for a
        // table its catalogue lacks.
        return listNameOf(table).isEmpty() ? QStringList() : db.tableDef(table).primaryKey;
    });
    if (!source)
        return std::nullopt;
    return std::pair{listNameOf(source->table), source->fields};
}

// Runs a changing statement so that shadow and files move together: the statement, the new files
// and the file contents all come before or around one commit. A failure before that commit undoes
// rows and files alike; after it the statement stands and only the list of tables is brought up to
// date.
bool ViewerDatabase::runOnShadow(ViewerQuery& query, const SqlPlan& plan)
{
    engine::Database& db = m_shadow->database();
    const bool ownTransaction = !inTransaction();
    if (!ownTransaction) {
        // The user's transaction: the files are written at its Commit.
        const bool opened = query.run(plan.shape.readOnly);
        // Marked only after the run, so a statement that throws leaves the entries as they were.
        for (ShadowStore::Entry* entry : plan.written)
            entry->dirty = true;
        return opened;
    }
    std::vector<FileStep> steps;
    // Tells the handler below on which side of the commit a failure fell, and so whether to undo
    // or to keep.
    bool committed = false;
    bool opened = false;
    // Once the shadow committed, the statement took effect: the folder's list follows it even when
    // a file failed to take its new content (that table stays unsaved, to be written again).
    const auto keepTheListTrue = [&] {
        // Until the commit the files set aside are the only copies of the dropped tables, so they
        // are deleted no earlier than this.
        for (const FileStep& step : steps)
            if (!step.aside.isEmpty())
                QFile::remove(step.aside);
        for (ShadowStore::Entry* entry : plan.dropped)
            m_shadow->remove(entry->listName);
        for (const QString& table : plan.created) {
            const QString file = table + QStringLiteral(".db");
            addFileTable(file);
            if (ShadowStore::Entry* entry = m_shadow->find(file))
                m_shadow->describe(*entry); // finds its companions
        }
    };
    db.startTransaction();
    try {
        // A drop is not run as text: dropTable does it for each entry, the query stays unopened
        // and the result is false.
        if (!plan.dropped.isEmpty()) {
            // The engine drops the table (its own catalogue with it); the files step aside.
            for (ShadowStore::Entry* entry : plan.dropped) {
                db.dropTable(entry->shadowName);
                // The format names all files of the table, companions included; those that do not
                // exist are passed over.
                for (const QString& file : entry->format->files()) {
                    if (!QFileInfo::exists(file))
                        continue;
                    const QString aside = backupBeside(file);
                    // A file left under the aside name would make the rename fail, as
                    // QFile::rename does not overwrite.
                    QFile::remove(aside);
                    if (!QFile::rename(file, aside))
                        throwUnwritable(file, QFile(file).errorString());
                    // Recorded only once the rename has worked. If it were recorded earlier and
                    // the rename failed, undo would delete the original file with nothing to put
                    // back.
                    steps.push_back({file, aside});
                }
            }
        } else {
            opened = query.run(plan.shape.readOnly);
        }
        for (ShadowStore::Entry* entry : plan.written)
            entry->dirty = true;
        // createParadoxFile removes its own files when it throws, so only finished tables enter
        // the steps. It also drops the shadow's copy, inside this same transaction.
        for (const QString& table : plan.created)
            for (const QString& file : createParadoxFile(db, m_folder, table, m_options.oemCodePage))
                steps.push_back({file, {}});
        // The commit is handed over to run within the writing of the files. The flag is set after
        // commit() returns, so a commit that throws still counts as not done and everything is
        // undone.
        m_shadow->writeChanged([&] {
            db.commit();
            committed = true;
        });
    } catch (...) {
        if (!committed) {
            // A failing statement may have ended the transaction itself, and then there is nothing
            // to roll back.
            if (db.inTransaction())
                db.rollback();
            // The rows are back to their old state, so the dirty marks set above must not cause a
            // later write.
            m_shadow->forgetChanges();
            undo(steps);
        } else {
            keepTheListTrue();
        }
        if (query.active())
            query.close();
        throw;
    }
    keepTheListTrue();
    return opened;
}

} // namespace viewer
