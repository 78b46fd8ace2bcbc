#pragma once

#include "receipts/sepa_fichero.h"
#include "receipts/sepa_remesa.h"

#include <QHash>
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
    OtroBanco,       // the student's receipts are collected through another of the academy's banks
    AlumnoNoExiste,  // "Alumno no existe"
    DatosIncorrectos // "Datos bancarios no son correctos": the account fails its checks, or nothing is due
};
QString textoElegibilidad(Elegibilidad eleccion);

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
    Elegibilidad elegibilidad(const QString& cliente, double pendiente, const QString& entidadBanco);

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
    Resultado soloFichero(const Opciones& opciones, const QList<double>& cargos);
    Resultado conCargos(const Opciones& opciones, const QList<double>& cargos);

    engine::Database& m_curso;
    QString m_carpeta;
    FicheroSepa1914::Reloj m_reloj;
    std::unique_ptr<engine::Table> m_alumnos;
};

// The charges the user marks for a remittance, with their running total.
class SeleccionRemesa {
public:
    // Marks the charge when the remittance may take it (a charge already marked stays so); what
    // the check found.
    Elegibilidad elige(RemesaBancaria& remesa, double autonum, const QString& cliente, double pendiente,
                       const QString& entidadBanco);
    void quita(double autonum);
    void anula();

    bool contiene(double autonum) const { return m_cargos.contains(autonum); }
    bool vacia() const { return m_cargos.isEmpty(); }
    // The marked charges in the order they were marked.
    QList<double> cargos() const;
    double total() const { return m_centimos / 100.0; }

private:
    QHash<double, qint64> m_cargos; // Autonum -> amount in cents
    QList<double> m_orden;
    qint64 m_centimos = 0;
};
