#pragma once

#include "data/helpers_cuentas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace engine {
class Database;
}

// A remittance already made, written again as a CSB file for the bank: Cuaderno 19 ("N19") through
// TCVBNorma19CSB, or Cuaderno 58 ("N58") through TCVBNorma58CSB, from its collections in cobrosa.db.
// Every check of the writer runs on every debit, and a file with any error is not written: the
// errors come back by student instead.

enum class NormaRemesaCsb { N19, N58 };

// The academy's bank and the presenter, as the maintenance window shows them.
struct BancoRemesaCsb {
    QString entidad;
    QString oficina;
    QString dc;
    QString cuenta;
    QString titular;           // presenter and ordenante name
    QString nif;               // presenter and ordenante NIF
    QString sufijoPresentador; // written by "N58" only; "N19" leaves the suffixes empty ("000")
    QString sufijoOrdenante;
};

// One collection of the remittance as the file needs it.
struct AdeudoRemesaCsb {
    QString alumno; // Cliente: the debtor's reference
    QString nombre; // the student's name
    CuentaBancaria cuenta;
    double importe = 0;
    QString serie;
    double factura = 0;
    bool mensual = true;   // Diario "M"
    QString concepto;      // monthly: Concepto
    QStringList conceptos; // monthly: Concepto1 to Concepto6; daily: Des01 to Des09
    QList<double> precios; // daily: P01 to P09
};

struct RemesaCsb {
    NormaRemesaCsb norma = NormaRemesaCsb::N19;
    BancoRemesaCsb banco;
    QDate hoy;            // the presenter's date of creation
    QDate fechaPresenta;  // the ordenante's date, the charge date and, in "N58", the due date
    QString fichero;      // a bare file name, written inside the remittances folder
    QList<AdeudoRemesaCsb> adeudos;
};

// An error of the file: of one debit (its student and receipt), or of the file as a whole (both
// empty).
struct ErrorRemesaCsb {
    QString alumno;
    QString nombre;
    QString recibo; // series and number, "A123"
    QString texto;

    // "Alumno 001234 PÉREZ, recibo A123: <texto>", or the text alone.
    QString linea() const;
};

struct ResultadoRemesaCsb {
    QString fichero;                 // the path written; empty when nothing was
    QList<ErrorRemesaCsb> errores;   // the checks that failed; no file then
    QString error;                   // why nothing could be written at all
    QString resumen;                 // "Doc.Ordenante: ...", for the office when the file is written

    bool hecho() const { return !fichero.isEmpty(); }
    // Every error, one line each.
    QStringList textosErrores() const;
};

// The receipt as the internal reference carries it: the series and the number, "A123".
QString referenciaInternaCsb(const QString &serie, double factura);

// The collections of the remittance `numero` (cobrosa.db, in their order on "iremesa") with their
// students' bank data, as the file needs them.
QList<AdeudoRemesaCsb> leeAdeudosRemesaCsb(engine::Database &curso, double numero);

// Writes the file `remesa.fichero` into `carpetaRemesas` ("_2", "_3"... when the name is taken),
// unless a check fails.
ResultadoRemesaCsb escribeRemesaCsb(const RemesaCsb &remesa, const QString &carpetaRemesas);
