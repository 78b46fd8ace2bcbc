#pragma once

#include "receipts/sepa_remesa.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The records of a SEPA direct-debit file in the Spanish fixed-width layout (norm 19-14): 01 presenter,
// 02 creditor and due date, one 03 per debit, 04 and 05 creditor totals, 99 file totals; each record
// 600 ASCII characters and CR LF.
struct ContenidoSepa {
    QByteArray bytes;
    QString error; // why nothing could be written, in words for the user

    bool valido() const { return error.isEmpty(); }
};

// The file for the remittance, dated by `momento` (creation date, file and debit references). Refused
// as a whole, naming the problem, when the creditor or any debit fails its checks or there is no debit.
ContenidoSepa contenidoSepa1914(const RemesaSepa &remesa, const QDateTime &momento);
