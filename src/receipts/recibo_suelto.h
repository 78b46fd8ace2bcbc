#pragma once

#include "receipts/alumno_recibo.h"
#include "receipts/recibo_generado.h"

#include <QDate>

// The receipt the office writes for one student from the student list, outside the monthly run
// (completed and saved in the receipt record, FichaRecibo).
class ReciboSuelto {
public:
    // The receipt of the student: concept the month in capitals ("MARZO"), amount the fee `cuota`
    // rounded to cents (the association fee and the insurance enter it only when their flags are
    // "S"; for the "O" system the other charges alone, without fee lines), the monthly activities
    // or the daily lines (the "O" system's too) as detail.
    static ReciboGenerado compone(const AlumnoRecibo& alumno, const QDate& fecha, double numero);
};
