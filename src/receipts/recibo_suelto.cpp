#include "receipts/recibo_suelto.h"

#include "engine/query.h"
#include "engine/table.h"
#include "receipts/grabador_recibos.h"
#include "receipts/numerador_recibos.h"

namespace {

// The teacher of a receipt and of its pending charge, found by series and number.
void ponProfesor(engine::Database& curso, const ReciboGenerado& recibo, double profesor)
{
    for (const char* tabla : {"recibos.db", "pendientea.DB"}) {
        engine::Query query(curso);
        query.setSql(QStringLiteral("UPDATE %1 SET Prof = :prof WHERE Serie = :serie AND Factura = :numero")
                         .arg(QString::fromLatin1(tabla)));
        query.setParam(QStringLiteral("prof"), profesor);
        query.setParam(QStringLiteral("serie"), recibo.serie);
        query.setParam(QStringLiteral("numero"), recibo.numero);
        query.execSql();
    }
}

} // namespace

ReciboGenerado ReciboSuelto::compone(const AlumnoRecibo& alumno, const QDate& fecha, double numero)
{
    OpcionesRecibo opciones;
    opciones.fecha = fecha;
    opciones.concepto = mesEnMayusculas(fecha);
    opciones.detalle = DetalleRecibo::Todo;
    opciones.importeFijo = alumno.cuota;
    ReciboGenerado recibo = ReciboGenerado::compone(alumno, opciones, numero);
    if (alumno.sistema == QLatin1String("O")) {
        // The fee of the "O" system is its other charges alone.
        recibo.ampa.reset();
        recibo.seguro.reset();
        recibo.tituloAmpa.clear();
        recibo.tituloSeguro.clear();
    }
    return recibo;
}

ReciboGenerado ReciboSuelto::graba(const AlumnoRecibo& alumno, double profesor, const QDate& fecha,
                                   engine::Table& params)
{
    NumeradorRecibos numerador(params);
    GrabadorRecibos grabador(params.database());
    ReciboGenerado recibo;
    try {
        numerador.graba(alumno.serie(), [&](double numero) {
            recibo = compone(alumno, fecha, numero);
            grabador.graba(recibo);
            if (recibo.diario == QLatin1String("M") && profesor != 0)
                ponProfesor(params.database(), recibo, profesor);
        });
    } catch (...) {
        grabador.cancela();
        throw;
    }
    return recibo;
}
