#pragma once

#include <QDate>
#include <QString>

#include <vector>

// One line of the journal file XDIARIO.DBF: half of an entry, the debit or the credit.
struct ApunteDiario {
    int asiento = 0;       // ASIEN
    QDate fecha;           // FECHA
    QString subcuenta;     // SUBCTA
    QString contrapartida; // CONTRA
    QString concepto;      // CONCEPTO
    QString documento;     // DOCUMENTO
    QString departamento;  // DEPARTA
    QString clave;         // CLAVE
    double factura = 0;    // FACTURA; 0: not written
    bool alDebe = true;    // the amount goes to EURODEBE, else to EUROHABER
    double importe = 0;
};

// Appends the two lines of an entry numbered `asiento`: `apunte` (date, concept, document...) in
// debit on `debe` against `haber`, then in credit on `haber` against `debe`, both for `importe`.
void anotaAsiento(std::vector<ApunteDiario>& apuntes, ApunteDiario apunte, int asiento, const QString& debe,
                  const QString& haber, double importe);

// One row of the sub-accounts file Xsubcta.DBF.
struct SubcuentaContable {
    QString codigo; // COD
    QString titulo;
    QString nif;
    QString domicilio;
    QString poblacion;
    QString provincia;
    QString codigoPostal;
};

// Writes the journal and the sub-accounts into two dBase files of the package's layouts
// (camposXdiario, camposXsubcta), made anew at those paths: every line with MONEDAUSO "2", texts
// cut to their fields by characters, amounts with their two decimals, fields not given left blank;
// `fecha` is the files' last-update date. Each file is opened once for all its records. Throws
// engine::DbError, and then the files may be half made: the caller writes them under temporary
// names.
void escribeFicherosContaplus(const QString& diario, const QString& subcuentas, const std::vector<ApunteDiario>& apuntes,
                              const std::vector<SubcuentaContable>& filasSubcuentas, const QDate& fecha);
