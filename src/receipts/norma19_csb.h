#pragma once

#include "receipts/escritor_csb.h"

// The direct-debit file of CSB Cuaderno 19 ("CSB19.TXT" unless NomFichero says otherwise): records
// 5180 presenter, 5380 ordenante (with the due date), per debit 5680 and, in procedure 1, the
// optional concepts 5681 to 5685 and the domicile 5686 (an error in procedure 1, written all the
// same), 5880 ordenante totals and 5980 file totals ("0..." in pesetas).
class TCVBNorma19CSB : public EscritorCsb {
public:
    TCVBNorma19CSB();

    // Procedure 1 (concepts up to 40 characters and optional concept records) or procedure 2
    // (concepts cut to 17, a domicile record).
    TProcedimiento &Procedimiento = m_procedimiento;
};
