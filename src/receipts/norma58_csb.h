#pragma once

#include "receipts/escritor_csb.h"

// The file of credits presented for collection of CSB Cuaderno 58 ("CSB58.TXT" unless NomFichero
// says otherwise), in the public AEB layout: records 5170 presenter, 5370 ordenante (procedure code
// set by the caller, usually "06"), per debit 5670 with its due date, the optional concepts 5671 to
// 5675 and the domicile 5676 when given, 5870 ordenante totals and 5970 file totals. A debit without
// FechaVencimiento is an error (212).
class TCVBNorma58CSB : public EscritorCsb {
public:
    TCVBNorma58CSB();

    // The due date of the debit, at positions 155-160 of 5670; Individual keeps it for the next one.
    QDate &FechaVencimiento = m_fechaVencimiento;
    // The domicile record 5676 carries, after the debtor's address (Domicilio, Plaza, CodigoPostal),
    // the town of the ordenante who was advanced the credit, its province code and the date the
    // credit was granted (the last cleared by each debit, the first two by IniciaOrdenante).
    QString &LocalidadOrdenante = m_localidadOrdenante;
    QString &ProvinciaOrdenante = m_provinciaOrdenante;
    QDate &FechaCredito = m_fechaCredito;
};
