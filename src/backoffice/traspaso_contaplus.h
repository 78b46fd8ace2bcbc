#pragma once

#include <QDate>
#include <QString>

#include <functional>

namespace engine {
class Database;
class Table;
} // namespace engine

// The accounts and codes of the accounting export: the one row of CUENTAS1.db.
struct CuentasContables {
    QString socio;    // "Cuenta de socios" (not used by the export)
    QString dir;      // the folder the files are left in
    QString cbanco;   // the bank account of remittance collections
    QString ingresos; // the income account of receipts
    QString caja;     // the cash account (not used by the export)
    QString proy;     // "Proyecto", written as CLAVE of receipts
    QString depar;    // "Dpto", written as DEPARTA of receipts (its first three characters)

    // The row the cursor stands on, as it is being edited; all empty when the table has none.
    static CuentasContables deFila(engine::Table& cuentas);
};

// The four steps of an export, in order, as the window shows their progress.
enum class FaseTraspaso {
    Recibos,           // "Recibos"
    MovimientosCaja,   // "Movimientos de caja"
    Remesas,           // "Remesas": the collections
    Devoluciones,      // "Devoluciones": the entries of asientos.DB
};

struct AvanceTraspaso {
    FaseTraspaso fase = FaseTraspaso::Recibos;
    int total = 0;     // rows of the step
    int hechos = 0;    // rows done (collections: those of a remittance)
    QString actual;    // the row at hand: a receipt's series, number and name; a cash row's concept
};

// The export of postings to the accounting package (Contaplus): the journal XDIARIO.DBF and the
// sub-accounts Xsubcta.DBF, left in the folder CUENTAS1 Dir (made when missing) as "xdiario.dbf"
// and "xsubcta.dbf", for everything not yet exported dated up to a day.
//
// Four steps, each over the rows whose export flag is not "S" (empty or "N": not exported), in
// the order of their index "contafec" ("contcaja" for the cash book), dated up to the day:
//   1. receipts (recibos.db, flag Modif): one entry each, the student's sub-account
//      (subcuentaalumno of Cliente, as on cash rows) in debit, CUENTAS1 Ingresos in credit, and
//      the student's sub-account row (once per code) with the student's name and address;
//   2. cash rows (caixa, flag Contabil): marked only, no journal line;
//   3. collections (cobrosa.db, flag Modif): one entry each for those of a remittance, CUENTAS1
//      Cbanco in debit and the student's sub-account in credit; every collection is marked;
//   4. entries (asientos.DB, flag Marca): one entry each, Ctadebe in debit, Ctahaber in credit.
// Entry numbers run from 1 over steps 1, 3 and 4; each entry is two lines of the same number.
//
// All or nothing: both files are written under temporary names in the folder, then the rows are
// marked "S" and the files take their names inside one transaction, and only its commit keeps
// them. Any failure tells the engine's or the file system's error, marks nothing and leaves the
// files the folder had. A second export of the same day has nothing left to write: its files hold
// no rows.
class TraspasoContaplus {
public:
    struct Opciones {
        QDate hasta;               // "Contabilizar hasta dia"
        CuentasContables cuentas;  // as the window edits them
        QDate fechaFicheros;       // the files' last-update date; today when not valid
    };
    struct Resultado {
        bool hecho = false;
        QString error; // why nothing was done (or, when it cannot be told, what to check)
        int recibos = 0;
        int movimientosCaja = 0;
        int cobros = 0;
        int remesas = 0; // collections of a remittance, exported
        int asientos = 0;
        int apuntes = 0;    // journal lines written
        int subcuentas = 0; // sub-account rows written
        QString diario;     // the files left in the folder
        QString ficheroSubcuentas;
    };
    using Avance = std::function<void(const AvanceTraspaso&)>;

    static const QString kNombreDiario;     // "xdiario.dbf"
    static const QString kNombreSubcuentas; // "xsubcta.dbf"

    explicit TraspasoContaplus(engine::Database& curso);

    Resultado ejecuta(const Opciones& opciones, const Avance& avance = {});

    // For the tests of a lost commit only: called just before the marks are committed.
    static inline std::function<void()> antesDeConfirmarDePrueba;

private:
    engine::Database& m_curso;
};
