#pragma once

#include "receipts/sepa_fichero.h"
#include "receipts/sepa_remesa.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace engine {
class Database;
class Table;
} // namespace engine

// The academy's collecting bank as the remittance uses it: its row of bancosb.DB.
struct BancoRemesa {
    QString entidad;
    QString oficina;
    QString dc;
    QString cuenta;
    QString titular;           // presenter and creditor name
    QString nif;               // the academy's NIF, which gives the creditor identifier
    QString sufijoPresentador; // business code of the creditor identifier
    QString nombre;            // the bank's name

    // The current row of a bancosb.DB cursor.
    static BancoRemesa deFila(engine::Table& bancos);
};

// Whether a pending charge can go into a remittance through a bank.
enum class Elegibilidad {
    Elegible,
    OtroBanco,         // the student's receipts are collected through another of the academy's banks
    AlumnoNoExiste,    // "Alumno no existe"
    SinDatosBancarios, // the student has no account at all
    CuentaIncorrecta,  // the account fails its checks
    SinImporte,        // nothing is due
};

// What the check of a pending charge found: the first rule it fails, in the order the window
// checks them (the student, the bank data and the amount, then the bank), and whether the student's
// receipts go through the picked bank.
struct Eleccion {
    Elegibilidad motivo = Elegibilidad::Elegible;
    bool delBanco = false;
    QString problemaCuenta; // what is wrong with the account, when that is the fault

    bool elegible() const { return motivo == Elegibilidad::Elegible; }
};

// What the window's status line says: "Alumno no existe", "Datos bancarios no son correctos" for
// any fault of the bank data or the amount, nothing otherwise.
QString textoElegibilidad(Elegibilidad motivo);

// The bank remittance of pending charges: the SEPA 19-14 file of the chosen charges and, when the
// charges are marked as sent, their move to the collections with one cash-book row each, under the
// next remittance number (PARAMS.DB Remesa).
//
// A run with "Marcar" is all or nothing, and its file goes with it (see FicherosRemesa): the raised
// counter, the file written under a temporary name and recorded, the collections, the cash rows and
// the removal of the charges are one transaction; the file takes its final name after the commit.
// A failure before the commit leaves the tables and the folder as they were; a commit whose answer
// is lost is asked about before the file is removed. Without "Marcar" only the file is written.
// The charges are read once and moved in one pass, so a run grows with the charges it moves.
class RemesaBancaria {
public:
    struct Opciones {
        BancoRemesa banco;
        QDate fechaCargo;
        EsquemaSepa esquema = EsquemaSepa::Core;
        bool marcar = true; // move the charges to the collections
    };
    struct Resultado {
        bool hecho = false;
        QString error;   // why nothing was done
        QString aviso;   // done, with something the office must know
        QString fichero; // the file written
        double numero = 0; // the remittance number used; 0 without "marcar"
        int cargos = 0;
        qint64 totalCentimos = 0;
    };

    RemesaBancaria(engine::Database& curso, QString carpeta, FicheroSepa1914::Reloj reloj = &QDateTime::currentDateTime);
    ~RemesaBancaria();

    // A pending charge of the student `cliente` with `pendiente` due, checked against the
    // collecting bank.
    Eleccion elegibilidad(const QString& cliente, double pendiente, const QString& entidadBanco);

    // The remittance of the pending charges given by their Autonum, in the table's order.
    Resultado ejecuta(const Opciones& opciones, const QList<double>& cargos);

    // The question to ask before a run due today or earlier; empty when none is needed.
    QString avisoFechaCargo(const QDate& fechaCargo) const;

    // The next remittance number: PARAMS.DB Remesa + 1.
    double siguienteNumero();

    // Settles the files that earlier runs of this course left under a temporary name; one message
    // for the office per file.
    QStringList recupera();

    // For the crash tests only: called as a run with "Marcar" passes each step.
    enum class Paso { FicheroEscrito, Confirmando, Confirmada, FicheroRenombrado };
    static inline std::function<void(Paso)> pasoDePrueba;

private:
    // The two kinds of run, under the course's lock of its remittance files.
    Resultado soloFichero(const Opciones& opciones, const QList<double>& cargos);
    Resultado conCargos(const Opciones& opciones, const QList<double>& cargos);

    engine::Database& m_curso;
    QString m_carpeta;
    FicheroSepa1914::Reloj m_reloj;
    std::unique_ptr<engine::Table> m_alumnos;
};
