#pragma once

#include "engine/dbf_file.h"
#include "engine/schema.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Where a table lives.
enum class TableScope {
    Course, // one per course ("db" + code); the shared folder keeps a template copy for new courses
    Shared, // only in the shared folder "db"
    Work,   // scratch tables ("tmp*"), in the per-user work database
};

struct CatalogueEntry {
    QString fileName; // as the program names it: "alumnos.db", "PARAMS.DB", "caixa", "XDIARIO.DBF"
    TableScope scope = TableScope::Course;
    engine::TableDef def;
    QVector<engine::DbfField> dbase; // a dBase file's fields as it is created (names ending in ".DBF")
};

struct IndexOptions {
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = true;
    bool numbersRepeats = false; // see engine::IndexDef
};

// Builds a catalogue entry field by field, in the table's field order:
//   TableSpec("alumnos.db").alpha("Codigo", 10).alpha("Nombre", 40).money("Cuota")
//       .key({"Codigo"}).index("INOMBRE", {"Nombre"}).build()
class TableSpec {
public:
    explicit TableSpec(const QString& fileName, TableScope scope = TableScope::Course);

    TableSpec& alpha(const QString& name, int size);
    TableSpec& number(const QString& name); // floating point (also counters and codes stored as numbers)
    TableSpec& money(const QString& name);
    TableSpec& shortInt(const QString& name);
    TableSpec& longInt(const QString& name);
    TableSpec& autoInc(const QString& name);
    TableSpec& logical(const QString& name);
    TableSpec& date(const QString& name);
    TableSpec& time(const QString& name);
    TableSpec& timestamp(const QString& name);
    TableSpec& memo(const QString& name);
    TableSpec& blob(const QString& name); // pictures and other binary data
    // The fields of a dBase file, as it is created (see dbase in CatalogueEntry).
    TableSpec& dbase(const QVector<engine::DbfField>& fields);

    TableSpec& key(const QStringList& fields);
    TableSpec& index(const QString& name, const QStringList& fields, IndexOptions options = {});

    CatalogueEntry build() const;

private:
    TableSpec& field(const QString& name, engine::FieldKind kind, int size = 0);
    CatalogueEntry m_entry;
};

// Every table of the system.
const QVector<CatalogueEntry>& catalogue();
// The entry of a table by name (file name with or without extension, any case) in a scope; for
// the shared scope a course table's template is found too. nullptr if none.
const CatalogueEntry* catalogueEntry(const QString& table, TableScope scope = TableScope::Course);

// The tables of each subsystem, as the catalogue gathers them.
QVector<CatalogueEntry> shellTables();      // courses, users and rights, parameters, listings
QVector<CatalogueEntry> academicTables();   // students, teachers, activities, groups, marks
QVector<CatalogueEntry> receiptTables();    // receipts, pending charges, collections, payments, banks
QVector<CatalogueEntry> backofficeTables(); // cash book, accounting, suppliers, invoices, stock
