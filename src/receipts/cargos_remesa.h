#pragma once

#include "engine/cursor.h"
#include "engine/field_names.h"
#include "receipts/sepa_remesa.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace engine {
class Database;
class Table;
} // namespace engine

// What the bank files need of a student.
struct AlumnoRemesa {
    QDate alta;
    QString nombre;
    QString titular; // the account holder
    QString domicilio;
    CuentaBancaria cuenta;
};

// The students of the given codes that exist, by code.
QHash<QString, AlumnoRemesa> leeAlumnosRemesa(engine::Database& curso, const QStringList& codigos);

// A charge chosen for a remittance as it was read, before anything is written: its row of
// pendientea.DB and the account holder of its student.
struct CargoLeido {
    engine::RowId fila = -1;
    engine::Record valores;
    QString titular;
};

// The chosen charges, read in one pass over pendientea.DB with their students: what the file says
// (the debits added to the given header) and what moves; `error` names why they cannot go.
struct LecturaRemesa {
    engine::FieldNames campos; // of CargoLeido::valores
    std::vector<CargoLeido> cargos;
    RemesaSepa remesa;
    QString error;

    engine::RowView fila(const CargoLeido& cargo) const { return engine::RowView(campos, cargo.valores); }
};

// Reads the charges given by their Autonum from `pendientes` (a cursor on pendientea.DB in its
// order), and their students.
LecturaRemesa leeCargosRemesa(engine::Database& curso, engine::Table& pendientes, const RemesaSepa& cabecera,
                             const QList<double>& elegidos);

// Moves the charges read to the collections (cobrosa.db) with one cash-book row each, under the
// remittance `numeroRemesa`: the charges are deleted from `pendientes` together first, checked
// against the record locks as any deleted row is, so one that another desktop is editing stops the
// run (DbError) before anything is written. Inside the caller's transaction.
void mueveCargosRemesa(engine::Database& curso, engine::Table& pendientes, const LecturaRemesa& lectura,
                       double numeroRemesa, const QDate& hoy);
