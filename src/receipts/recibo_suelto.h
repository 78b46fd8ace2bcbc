#pragma once

#include "receipts/alumno_recibo.h"
#include "receipts/recibo_generado.h"

#include <QDate>

namespace engine {
class Table;
}

// The receipt the office writes for one student from the student list, outside the monthly run:
// the student's fee for the month of the date, numbered in the student's series like the run's
// receipts, and written with its pending charge and the raised counter in one transaction.
class ReciboSuelto {
public:
    // The receipt of the student: concept the month in capitals ("MARZO"), amount the fee `cuota`
    // rounded to cents (the association fee and the insurance enter it only when their flags are
    // "S"; for the "O" system the other charges alone, without fee lines), the monthly activities
    // or the daily lines (the "O" system's too) as detail.
    static ReciboGenerado compone(const AlumnoRecibo& alumno, const QDate& fecha, double numero);

    // Writes it and returns it with its number. `profesor`: the student's teacher, recorded on a
    // monthly receipt (0: none). `params`: the dataset of PARAMS.DB of the course. On failure
    // nothing stays written and the engine's error goes on to the caller.
    static ReciboGenerado graba(const AlumnoRecibo& alumno, double profesor, const QDate& fecha, engine::Table& params);
};
