#pragma once

#include <QStringList>

struct AlumnoRecibo;

// What a generated receipt charges; its number is stored in the receipt's Tg.
enum class DetalleRecibo {
    SoloAmpa = 0,
    SoloSeguro = 1,
    SeguroYAmpa = 2,
    ActividadesYAmpa = 3,
    ActividadesYSeguro = 4,
    Actividades = 5,
    Todo = 6,
};

// The dialog's items, in Tg order.
const QStringList& textosDetalle();

// The parts a detail charges.
bool cobraActividades(DetalleRecibo detalle);
bool cobraAmpa(DetalleRecibo detalle);
bool cobraSeguro(DetalleRecibo detalle);

// Whether an active student gets a receipt of this detail: the student has something of it to
// charge (the fees count only when their flag is "S"; the fee `cuota` counts for the details
// that charge activities). A receipt whose amount comes to 0 is still not written (the run's
// ReciboGenerado::importe).
bool llevaRecibo(DetalleRecibo detalle, const AlumnoRecibo& alumno);

// The amount of the student's receipt of this detail, rounded to cents: the activities (for the
// "O" system its fee Totalc) and the fees the detail charges.
double importeRecibo(DetalleRecibo detalle, const AlumnoRecibo& alumno);
