#pragma once

// Shared pieces of the engine tests: the fixture that gives each test a fresh database, a small
// students table and helpers to fill and walk it.
//
// Every test reaches the database through EngineTest: connect() for a connection, session() for
// an alias. The program runs on SQLite, or on PostgreSQL when started with
// PUMBREL_TEST_BACKEND=postgres (one fresh schema per test on the server scripts/test starts; every
// test skips when no server is named).

#include "engine/database.h"
#include "engine/errors.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/table.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "support/test_server.h"

#include <QDate>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Readable failure messages for values read from fields.
inline void PrintTo(const QVariant &value, std::ostream *out) {
    if (value.isNull())
        *out << "null(" << value.typeName() << ')';
    else
        *out << value.typeName() << '(' << value.toString().toStdString() << ')';
}

namespace enginetest {

using engine::DbError;
using engine::ErrorCode;
using engine::FieldKind;

// One student of the sample data.
struct Student {
    int codigo;
    QString nombre;
    QString curso;
    QDate alta;
    double cuota;
    bool activo;
};

// alumnos: Codigo (primary), Nombre alpha(30), Curso alpha(10), Alta, Cuota, Activo.
// Indexes: INOMBRE (Nombre), INOMBREDESC (Nombre, descending), ICURSO (Curso;Nombre).
inline engine::TableDef studentsDef(const QString &name = QStringLiteral("alumnos")) {
    engine::TableDef def;
    def.name = name;
    def.fields = {
        {"Codigo", FieldKind::LongInt, 0}, {"Nombre", FieldKind::Alpha, 30},
        {"Curso", FieldKind::Alpha, 10},   {"Alta", FieldKind::Date, 0},
        {"Cuota", FieldKind::Money, 0},    {"Activo", FieldKind::Logical, 0},
    };
    def.primaryKey = {"Codigo"};
    engine::IndexDef byName;
    byName.name = "INOMBRE";
    byName.fields = {"Nombre"};
    engine::IndexDef byNameDesc = byName;
    byNameDesc.name = "INOMBREDESC";
    byNameDesc.descending = true;
    engine::IndexDef byCourse;
    byCourse.name = "ICURSO";
    byCourse.fields = {"Curso", "Nombre"};
    def.indexes = {byName, byNameDesc, byCourse};
    return def;
}

// Twelve students whose names exercise the Spanish order: accents and case ignored, n < ñ < o.
// In name order: álvaro Beatriz Carlos Cesar charo Chus Ciro Nunoz Nuñez Penalva Peña Peón.
inline const std::vector<Student> &sampleStudents() {
    static const std::vector<Student> rows = {
        {10, "Carlos", "2A", QDate(2023, 9, 1), 40.0, true},
        {20, "Nuñez", "1A", QDate(2023, 9, 15), 35.5, true},
        {30, "álvaro", "1B", QDate(2022, 9, 1), 40.0, false},
        {40, "Peón", "2A", QDate(2024, 1, 10), 50.0, true},
        {50, "charo", "1A", QDate(2023, 10, 1), 9.5, true},
        {60, "Nunoz", "1B", QDate(2023, 9, 1), 35.5, true},
        {70, "Peña", "3A", QDate(2022, 10, 5), 120.0, false},
        {80, "Beatriz", "2A", QDate(2023, 9, 1), 45.0, true},
        {90, "Chus", "1A", QDate(2024, 2, 1), 30.0, true},
        {100, "Ciro", "3A", QDate(2023, 9, 20), 40.0, true},
        {110, "Penalva", "1B", QDate(2023, 11, 11), 55.0, false},
        {120, "Cesar", "2A", QDate(2022, 9, 1), 45.0, true},
    };
    return rows;
}

using FieldValues = std::vector<std::pair<QString, QVariant>>;

// Appends one row through the cursor and posts it.
inline void appendRow(engine::Table &table, const FieldValues &values) {
    table.append();
    for (const auto &[field, value] : values)
        table.field(field).setValue(value);
    table.post();
}

inline void appendStudent(engine::Table &table, const Student &s) {
    appendRow(table, {{"Codigo", s.codigo},
                      {"Nombre", s.nombre},
                      {"Curso", s.curso},
                      {"Alta", s.alta},
                      {"Cuota", s.cuota},
                      {"Activo", s.activo}});
}

// Sets a cursor's order: "" (primary), an index name ("INOMBRE") or a field list ("Alta;Codigo").
inline void setOrder(engine::Table &table, const QString &order) {
    if (order.contains(';'))
        table.setIndexFieldNames(order);
    else
        table.setIndexName(order);
}

// The values of a field over the whole view, first to last (stops at eof).
inline QStringList walk(engine::Cursor &cursor, const QString &field = QStringLiteral("Nombre")) {
    QStringList values;
    cursor.first();
    for (int guard = 0; !cursor.eof(); ++guard) {
        if (guard > 1000) {
            ADD_FAILURE() << "eof() never became true";
            break;
        }
        values << cursor.field(field).asString();
        cursor.next();
    }
    return values;
}

// The same, last to first (stops at bof).
inline QStringList walkBack(engine::Cursor &cursor, const QString &field = QStringLiteral("Nombre")) {
    QStringList values;
    cursor.last();
    for (int guard = 0; !cursor.bof(); ++guard) {
        if (guard > 1000) {
            ADD_FAILURE() << "bof() never became true";
            break;
        }
        values << cursor.field(field).asString();
        cursor.prior();
    }
    return values;
}

// Runs `action` and returns the engine error code it throws (0 when it throws nothing).
template <typename Action> int errorCodeOf(Action &&action) {
    try {
        action();
    } catch (const DbError &e) {
        return e.code();
    }
    return 0;
}

// Skips the whole program when it was asked to run on PostgreSQL and no server is named.
class BackendEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (testserver::postgresRequested() && !testserver::postgresAvailable())
            GTEST_SKIP() << "No hay servidor PostgreSQL de pruebas (PUMBREL_TEST_PG_HOST)";
    }
};
inline testing::Environment *const backendEnvironment = testing::AddGlobalTestEnvironment(new BackendEnvironment);

class EngineTest : public testing::Test {
protected:
    ~EngineTest() override {
        m_session.reset();
        m_db.reset();
        if (onPostgres())
            testserver::dropSchema(m_schema);
    }
    void TearDown() override { engine::Session::setCurrent(nullptr); }

    static bool onPostgres() { return testserver::postgresAvailable(); }

    // The test's database: created on first use, empty.
    engine::Database &db() {
        if (!m_db)
            m_db = connect();
        return *m_db;
    }

    // A new, separate connection to the test's database.
    std::unique_ptr<engine::Database> connect() { return std::make_unique<engine::Database>(QString(), aliasParams()); }

    // The alias parameters of the test's database (first line "PATH=").
    QStringList aliasParams() const {
        if (onPostgres())
            return testserver::postgresAliasParams(m_folder.path(), m_schema);
        return {"PATH=" + m_folder.path()};
    }

    // A session (configuration file inside the test folder) with the session-only alias "prueba"
    // on the test's database.
    engine::Session &session() {
        if (!m_session) {
            m_session = std::make_unique<engine::Session>(m_folder.filePath("motor.ini"));
            m_session->setAlias("prueba", aliasParams(), false);
        }
        return *m_session;
    }

    // Creates the students table holding `rows`.
    void createStudents(const std::vector<Student> &rows = sampleStudents()) {
        db().createTable(studentsDef());
        engine::Table table(db(), "alumnos.db");
        table.open();
        for (const Student &s : rows)
            appendStudent(table, s);
    }

    // An open cursor on a table of the test's database, in the given order (see setOrder).
    std::unique_ptr<engine::Table> openTable(const QString &name = QStringLiteral("alumnos.db"),
                                             const QString &order = {}) {
        auto table = std::make_unique<engine::Table>(db(), name);
        if (!order.isEmpty())
            setOrder(*table, order);
        table->open();
        return table;
    }

    TempFolder m_folder;
    const QString m_schema = testserver::newSchema();
    std::unique_ptr<engine::Session> m_session;
    std::unique_ptr<engine::Database> m_db;
};

} // namespace enginetest
