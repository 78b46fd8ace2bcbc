#pragma once

#include "receipts/sepa_cuenta.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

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

// Why the charge cannot be collected by the bank (empty when it can): kDatosBancariosIncorrectos for
// an account that fails its checks or an amount that is not positive; a missing student code or an
// amount beyond 11 digits of cents have their own message.
QString compruebaAdeudo(const AdeudoSepa &adeudo);
// The same with the IBAN of the charge's account (ibanCuenta) already made by the caller, who writes it.
QString compruebaAdeudo(const AdeudoSepa &adeudo, const QString &iban);

// The user must confirm a due date that is not after today (banks need time to present a debit).
bool fechaCargoPideConfirmacion(const QDate &fechaCargo, const QDate &hoy);
QString textoAvisoFechaCargo(const QDate &fechaCargo);
