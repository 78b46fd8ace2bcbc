#pragma once

#include "receipts/sepa_cuenta.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a direct-debit remittance file needs, as plain values the remittance run fills in from the
// tables, and the rules on each value that do not depend on the file layout.

// CORE is the scheme for consumers; COR1 (one-day clearing) is kept for banks that still ask for it.
enum class EsquemaSepa { Core, Cor1 };

// The academy as creditor and presenter, and the bank account that collects.
struct AcreedorSepa {
    QString nif;
    QString sufijo; // business code of the creditor identifier, "000" when empty
    QString nombre;
    QString direccion;
    QString codigoPostal;
    QString poblacion;
    QString provincia;
    CuentaBancaria cuenta;
};

// One charge of one student.
struct AdeudoSepa {
    QString codigoAlumno;
    QDate fechaAlta;       // the student's enrolment, which dates the mandate
    QString titularCuenta; // the account holder; the student's own name stands in when empty
    QString nombreAlumno;
    QString domicilio;
    CuentaBancaria cuenta;
    qint64 importeCentimos = 0;
    QStringList conceptos; // up to five descriptions of the charge
    QString serie;         // the receipt charged, which the debit reference carries
    double factura = 0;
};

struct RemesaSepa {
    AcreedorSepa acreedor;
    QDate fechaCargo;
    EsquemaSepa esquema = EsquemaSepa::Core;
    QList<AdeudoSepa> adeudos;
};

// The version the records carry: "19143" for CORE, "19154" for COR1.
QString versionCuaderno(EsquemaSepa esquema);

// Euros as stored (a floating-point amount) to whole cents, rounded as written: 20.5 -> 2050.
qint64 importeEnCentimos(double euros);

// Mandates signed before SEPA started in Spain carry its start date, 31 October 2009.
QDate fechaFirmaMandato(const QDate &fechaAlta);

// The same student always has the same mandate: the code in file characters, a numeric code with
// leading zeros to 6 digits so "123" and "000123" are one mandate.
QString referenciaMandato(const QString &codigoAlumno);

// The debit reference (end to end) that the bank returns with a debit, 35 characters unique within
// the file that lead back to the receipt: the series (one letter, "0" for none), the receipt number
// in 9 digits, "-", the student in 6 characters (as the mandate reference, zeros on the left), "-",
// the file's moment yyMMddhhmmss, "-", the debit's position in the file in 4 digits (the last four
// past 9999: the receipt keeps it unique). "A000000123-001234-240305090703-0001".
QString referenciaAdeudo(const AdeudoSepa &adeudo, const QDateTime &momento, int posicion);

// The student as the debit reference carries it: "1234" -> "001234", "A7" -> "0000A7".
QString alumnoEnReferencia(const QString &codigoAlumno);

// What a debit reference says of the receipt; nothing for a reference of another form (files
// written before references carried the receipt).
struct ReciboDeReferencia {
    QString serie; // empty for "0"
    double factura = 0;
    QString alumno; // as alumnoEnReferencia gives it
};
std::optional<ReciboDeReferencia> leeReferenciaAdeudo(const QString &referencia);

// Why the charge cannot be collected by the bank (empty when it can): kDatosBancariosIncorrectos for
// an account that fails its checks or an amount that is not positive; a missing student code, an
// amount beyond 11 digits of cents and a receipt that does not fit the debit reference have their own
// message.
QString compruebaAdeudo(const AdeudoSepa &adeudo);

// The user must confirm a due date that is not after today (banks need time to present a debit).
bool fechaCargoPideConfirmacion(const QDate &fechaCargo, const QDate &hoy);
QString textoAvisoFechaCargo(const QDate &fechaCargo);
