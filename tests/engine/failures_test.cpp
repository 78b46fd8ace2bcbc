// The failures of the database below the engine reach the office in Spanish, naming the folder
// (or the server's schema) and saying what to do, with the database's own text as a detail line;
// a key violation names the key and its value.

#include "engine_fixture.h"

#include "engine/failures.h"
#include "engine/sqlite_backend.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace enginetest {
namespace {

// The error `action` throws; fails the test when it throws none.
engine::Error errorOf(const std::function<void()> &action) {
    // Catches DbError alone and hands back its whole engine::Error, where the fixture's
    // errorCodeOf keeps just the code, so callers can compare message, detail and displayText().
    // An exception of another type goes on to the test framework.
    try {
        action();
    } catch (const DbError &e) {
        return e.error();
    }
    ADD_FAILURE() << "no error";
    // ADD_FAILURE does not leave the function, so an empty Error goes back and the caller's own
    // checks still run against it.
    return {};
}

// ASSERT_TRUE needs a function returning void, and it leaves only this one: the caller carries on
// after a failed open. The file closes when the function ends, so the bytes are on disk before the
// engine opens the path.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A statement on the connection itself, past the engine (a setting a test needs).
QVariant pragma(engine::Database &db, const QString &sql) {
    QSqlQuery q(db.connection());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

// The provoking lambdas of the table below are not members of the fixture and cannot reach
// EngineTest's protected parts, so this class offers those they need through public methods.
class Failures : public EngineTest {
public:
    // Without an argument it gives the folder itself, which is what openFolder takes; otherwise a
    // path inside it.
    QString folder(const QString &under = {}) const { return under.isEmpty() ? m_folder.path() : m_folder.filePath(under); }
    engine::Database &database() { return db(); }
    std::unique_ptr<engine::Database> otherConnection() { return connect(); }
    void students() { createStudents(); }
    // Posts a new student through a cursor.
    engine::Error postStudent() {
        // The cursor opens outside errorOf, so a failure to open escapes as an exception instead
        // of passing for the failure to post. Code 500 is not among the sample students (10 to
        // 120), which keeps a key violation out of the way.
        auto table = openTable();
        return errorOf([&] { appendRow(*table, {{"Codigo", 500}, {"Nombre", "Nueva"}}); });
    }
};

struct SqliteFailure {
    const char *name;
    // Sets up the failure on the running test's own folder and database, and returns the error it
    // led to.
    std::function<engine::Error(Failures &)> provoke;
    const char *file;   // the file the message names, under the test's folder
    const char *before; // the text before the file
    // Only has to follow the file name directly; the message may go on after it, so a case can
    // give just the first sentence.
    const char *after;  // the text after it
    // Compared right after "Detalle: ", and its beginning is enough.
    const char *detail; // SQLite's own text
    // The test framework finds this by argument lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const SqliteFailure &c, std::ostream *out) { *out << c.name; }
};

class SqliteFailures : public Failures, public testing::WithParamInterface<SqliteFailure> {};

// Each case's message is checked in three parts: the text before the path, the path with the text
// after it, and the detail line.
TEST_P(SqliteFailures, ReachTheOfficeInSpanishNamingTheFile) {
    if (onPostgres())
        GTEST_SKIP() << "SQLite only";
    const SqliteFailure &c = GetParam();
    const engine::Error error = c.provoke(*this);
    // The table writes paths with "/", while the message shows them with the separators of the
    // system, so the expected path is converted first.
    const QString place = QDir::toNativeSeparators(folder(QString::fromUtf8(c.file)));
    // When the path is not in the message, indexOf gives -1 and left(-1) returns the whole
    // message, so the comparison fails and prints it.
    EXPECT_EQ(error.message.left(error.message.indexOf(place)), QString::fromUtf8(c.before)) << error.message.toStdString();
    EXPECT_TRUE(error.message.contains(place + QString::fromUtf8(c.after))) << error.message.toStdString();
    EXPECT_TRUE(error.displayText().contains("\nDetalle: " + QString::fromUtf8(c.detail))) << error.displayText().toStdString();
}

// The lambda at the end names each test after its case, as in ".../Locked", so the names must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Sqlite, SqliteFailures,
    testing::Values(
        SqliteFailure{"Locked",
                      [](Failures &t) {
                          // The table is filled before the second connection opens its
                          // transaction, because that one's uncommitted DELETE holds the write
                          // lock from then on. `other` lives until the lambda returns, so the lock
                          // is still held while postStudent tries to write.
                          t.students();
                          auto other = t.otherConnection();
                          other->startTransaction();
                          other->run("DELETE FROM alumnos WHERE Codigo = 10");
                          pragma(t.database(), "PRAGMA busy_timeout = 0"); // no ten seconds' wait in a test
                          return t.postStudent();
                      },
                      "datos.sqlite", "Otro programa o puesto está grabando en el fichero ",
                      " y no deja grabar ahora. Espere un momento y repita la operación.", "database is locked"},
        SqliteFailure{"NotADatabase",
                      [](Failures &t) {
                          // The fixture creates its database on first use and nothing has asked
                          // for it yet, so this file is there first. It must not be empty: SQLite
                          // takes an empty file for a new database, whereas 4096 letters lack the
                          // header it looks for.
                          writeFile(t.folder("datos.sqlite"), QByteArray(4096, 'z'));
                          return errorOf([&] { engine::Database::openFolder(t.folder()); });
                      },
                      "datos.sqlite", "El fichero ",
                      " está dañado o no es una base de datos. No siga trabajando con él: restaure la última copia "
                      "de seguridad o avise al servicio técnico.",
                      "file is not a database"},
        SqliteFailure{"LocksFileNotADatabase",
                      [](Failures &t) {
                          // Only the locks file is damaged here, so the message has to name it and
                          // not datos.sqlite.
                          writeFile(t.folder("bloqueos.sqlite"), QByteArray(4096, 'z'));
                          return errorOf([&] { engine::Database::openFolder(t.folder()); });
                      },
                      "bloqueos.sqlite", "El fichero ", " está dañado o no es una base de datos.",
                      "file is not a database"},
        SqliteFailure{"ReadOnly",
                      [](Failures &t) {
                          t.students();
                          pragma(t.database(), "PRAGMA query_only = ON");
                          return t.postStudent();
                      },
                      "datos.sqlite", "No se puede grabar en el fichero ", ": solo admite lectura.",
                      "attempt to write a readonly database"},
        SqliteFailure{"MissingFolder",
                      [](Failures &t) {
                          // A plain file takes the place of the parent folder, so "unidad/db2014"
                          // cannot be created under it. The failure comes before SQLite opens
                          // anything, which is why the expected detail is a Spanish text about
                          // creating the folder.
                          writeFile(t.folder("unidad"), "un fichero donde se esperaba una carpeta");
                          return errorOf([&] { engine::Database::openFolder(t.folder("unidad/db2014")); });
                      },
                      "unidad/db2014/datos.sqlite", "No se puede abrir el fichero ",
                      ": no existe o no se puede llegar a él. Compruebe que existe y que el disco, la unidad de red o "
                      "el servidor están conectados.",
                      "No se puede crear la carpeta "},
        SqliteFailure{"CannotOpenTheFile",
                      [](Failures &t) {
                          // A folder bearing the database's name exists but cannot be opened as a
                          // file.
                          QDir(t.folder()).mkpath("datos.sqlite");
                          return errorOf([&] { engine::Database::openFolder(t.folder()); });
                      },
                      "datos.sqlite", "No se puede abrir el fichero ", ": no existe o no se puede llegar a él.",
                      "unable to open database file"},
        SqliteFailure{"DiskFull",
                      [](Failures &t) {
                          t.students();
                          auto table = std::make_unique<engine::Table>(t.database(), "alumnos.db");
                          table->open();
                          // The file may not grow: as a full disk.
                          pragma(t.database(), "PRAGMA max_page_count = " +
                                                   pragma(t.database(), "PRAGMA page_count").toString());
                          // The first rows may still fit in the free room of the pages already
                          // there, so the loop goes on until one needs a new page; errorOf stops
                          // it at the first throw. Codes from 1000 up do not clash with the sample
                          // students.
                          return errorOf([&] {
                              for (int codigo = 1000; codigo < 5000; ++codigo)
                                  appendRow(*table, {{"Codigo", codigo}, {"Nombre", QString(30, 'x')}});
                          });
                      },
                      "datos.sqlite", "No queda espacio en el disco para grabar en el fichero ",
                      ". Libere espacio en ese disco y repita la operación.",
                      "database or disk is full"}),
    [](const testing::TestParamInfo<SqliteFailure> &info) { return std::string(info.param.name); });

TEST(SqliteFailureKinds, AFailureQtReportsWithoutItsCodeIsKnownBySqlitesOwnText) {
    // Qt's driver reports a failed COMMIT (a disk that fills up as the log is written) without
    // SQLite's code.
    EXPECT_EQ(engine::sqliteFailure(QSqlError("Unable to commit transaction", "database or disk is full",
                                              QSqlError::TransactionError)),
              engine::Failure::DiskFull);
    // The same title and error type with an unknown text must give Other: a failed commit alone is
    // not taken for a full disk.
    EXPECT_EQ(engine::sqliteFailure(QSqlError("Unable to commit transaction", "fallo provocado",
                                              QSqlError::TransactionError)),
              engine::Failure::Other);
}

// Most states are raised by hand with their SQLSTATE; the last three parts bring about an
// unreachable server, a read-only session and a lost connection.
TEST_F(Failures, OnTheServerReachTheOfficeInSpanishNamingTheSchemaByTheirSqlState) {
    if (!onPostgres())
        GTEST_SKIP() << "PostgreSQL only";
    struct Case {
        const char *state;
        const char *text; // its start, %1 the schema and server
    };
    const Case cases[] = {
        {"40P01", "Este puesto y otro esperaban el uno al otro para grabar en %1 y la operación se ha anulado."},
        {"40001", "Otro puesto ha cambiado a la vez los mismos datos en %1 y la operación se ha anulado."},
        {"53100", "No queda espacio en el disco para grabar en %1."},
        {"25006", "No se puede grabar en %1: solo admite lectura."},
        {"57P01", "Se ha perdido la conexión con %1."},
        {"08006", "Se ha perdido la conexión con %1."},
        {"53300", "El servidor de base de datos no admite más conexiones ahora (%1)."},
        {"3F000", "No se puede abrir %1: no existe"},
        {"58030", "Ha fallado la lectura o la grabación en %1."},
        {"XX001", "%1 está dañado o no es una base de datos."},
    };
    // These parameters give the host for the expected place, and further down the base of the
    // unreachable alias.
    const QStringList params = aliasParams();
    const QString place = QStringLiteral("el esquema %1 del servidor %2").arg(m_schema, engine::aliasParam(params, "HOST"));
    for (const Case &c : cases) {
        const engine::Error error = errorOf([&] {
            // Both %1 take the state, giving for instance 'fallo 40P01' with ERRCODE '40P01'.
            // RAISE EXCEPTION only aborts the statement, so the server keeps the connection open
            // for the next case, even when the state speaks of a lost one.
            db().run(QStringLiteral("DO $$ BEGIN RAISE EXCEPTION 'fallo %1' USING ERRCODE = '%1'; END $$").arg(c.state));
        });
        QString expected = QString::fromUtf8(c.text).arg(place);
        // The place starts in lower case ("el esquema ..."). In the XX001 case it opens the
        // sentence, so the message is expected to begin with "El esquema"; the other texts start
        // with a capital already and do not change.
        expected[0] = expected[0].toUpper();
        EXPECT_TRUE(error.message.startsWith(expected)) << c.state << ": " << error.message.toStdString();
        EXPECT_TRUE(error.detail.contains(QStringLiteral("fallo %1").arg(c.state))) << error.detail.toStdString();
    }

    // For real: a server that does not answer.
    QStringList unreachable = params;
    // Only the port entry is replaced in this copy, so the host is still the right one and the
    // message can be checked against it.
    unreachable.replaceInStrings(QRegularExpression("^PORT=.*"), "PORT=1");
    const engine::Error noServer = errorOf([&] { engine::Database(QString(), unreachable); });
    EXPECT_TRUE(noServer.message.startsWith("No se puede conectar con el servidor de base de datos " +
                                            engine::aliasParam(params, "HOST") + ". Compruebe la red"))
        << noServer.message.toStdString();
    EXPECT_FALSE(noServer.detail.isEmpty());

    // For real: a session that may only read.
    createStudents();
    // Comes after createStudents, which could not write any more. The setting holds for
    // transactions this session starts from now on, and postStudent posts through that same
    // session.
    db().run("SET default_transaction_read_only = on");
    const engine::Error readOnly = postStudent();
    EXPECT_TRUE(readOnly.message.startsWith("No se puede grabar en " + place)) << readOnly.message.toStdString();

    // For real: a connection the server ends, then every statement after it.
    auto lost = connect();
    // The server process behind `lost` is asked for its number, so that another connection can end
    // exactly that one.
    QSqlQuery pid = lost->run("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid.next());
    connect()->run("SELECT pg_terminate_backend(?)", {pid.value(0)}).finish();
    // The first statement discovers the broken connection and must carry the driver's text as its
    // detail. The second meets a connection already lost: the message must be the same, but the
    // detail may be empty.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const engine::Error error = errorOf([&] { lost->run("SELECT 1"); });
        EXPECT_TRUE(error.message.startsWith("Se ha perdido la conexión con " + place)) << error.message.toStdString();
        EXPECT_TRUE(attempt > 0 || !error.detail.isEmpty()) << "libpq's own text as the detail";
    }
}

TEST_F(Failures, AKeyViolationNamesTheKeyItsValueAndTheTable) {
    createStudents();
    // A key of two fields plus a unique index, so that the cases below cover a simple key, a
    // compound key and a unique field outside the key.
    engine::TableDef teachers;
    teachers.name = "profeso";
    teachers.fields = {{"Serie", FieldKind::Alpha, 1}, {"Numero", FieldKind::LongInt, 0}, {"Dni", FieldKind::Alpha, 9}};
    teachers.primaryKey = {"Serie", "Numero"};
    engine::IndexDef dni;
    dni.name = "IDNI";
    dni.fields = {"Dni"};
    dni.unique = true;
    teachers.indexes = {dni};
    db().createTable(teachers);
    appendRow(*openTable("profeso.DB"), {{"Serie", "A"}, {"Numero", 7}, {"Dni", "12345678Z"}});

    struct Case {
        const char *table;
        FieldValues row;
        const char *message;
    };
    // Each row breaks one rule only: code 20 belongs to a sample student; A/7 repeats the key with
    // a new Dni; B/1 is a new key with a repeated Dni. The messages give the table in capitals and
    // without its extension.
    const Case cases[] = {
        {"alumnos.db", {{"Codigo", 20}, {"Nombre", "Otra"}}, "Ya existe un registro con Codigo 20 en la tabla ALUMNOS"},
        {"profeso.DB",
         {{"Serie", "A"}, {"Numero", 7}, {"Dni", "00000000T"}},
         "Ya existe un registro con Serie A y Numero 7 en la tabla PROFESO"},
        {"profeso.DB",
         {{"Serie", "B"}, {"Numero", 1}, {"Dni", "12345678Z"}},
         "Ya existe un registro con Dni 12345678Z en la tabla PROFESO"},
    };
    for (const Case &c : cases) {
        // A new cursor for each case, since the refused post leaves the old one in the middle of
        // its insert.
        auto table = openTable(c.table);
        const engine::Error error = errorOf([&] { appendRow(*table, c.row); });
        EXPECT_TRUE(error.is(ErrorCode::KeyViolation)) << c.message;
        EXPECT_EQ(error.message, c.message);
        EXPECT_TRUE(error.displayText().startsWith(QString(c.message) + "\nDetalle: ")) << error.displayText().toStdString();
        // A refused post keeps the row being inserted, so its values can be corrected and posted
        // again.
        EXPECT_EQ(table->state(), engine::Cursor::State::Insert) << c.message;
    }
}

} // namespace
} // namespace enginetest
