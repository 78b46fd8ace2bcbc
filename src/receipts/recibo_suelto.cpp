/*
 * Makes one student's receipt by handing the run's composer a set of options built for that
 * student, with the fee as fixed amount, so the detail fills the lines but does not decide the
 * total.
 */
#include "receipts/recibo_suelto.h"

ReciboGenerado ReciboSuelto::compone(const AlumnoRecibo& alumno, const QDate& fecha, double numero)
{
    OpcionesRecibo opciones;
    opciones.fecha = fecha;
    opciones.concepto = mesEnMayusculas(fecha);
    opciones.detalle = DetalleRecibo::Todo;
    opciones.importeFijo = alumno.cuota;
    ReciboGenerado recibo = ReciboGenerado::compone(alumno, opciones, numero);
    // Done after composing, because the full detail has already filled these four; the total,
    // fixed beforehand, does not change.
    if (alumno.sistema == QLatin1String("O")) {
        // The fee of the "O" system is its other charges alone.
        recibo.ampa.reset();
        recibo.seguro.reset();
        recibo.tituloAmpa.clear();
        recibo.tituloSeguro.clear();
    }
    return recibo;
}
