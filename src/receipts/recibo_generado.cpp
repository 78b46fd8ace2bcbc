/*
 * Puts a receipt's values together in memory and reads or writes no table. `compone` works out the
 * amount first, has `de` fill the number, the customer and the total, and then adds the blocks
 * that the run's detail charges. Since `de` makes the words from the very total it stores, figure
 * and words agree. `textoPendiente` works from the filled receipt alone, so the concept must be
 * set before it is called.
 */
#include "receipts/recibo_generado.h"

#include "data/helpers_numeros.h"
#include "data/letras.h"

ReciboGenerado ReciboGenerado::de(const Numero& numero, const Cliente& cliente, double total)
{
    ReciboGenerado r;
    r.serie = numero.serie;
    r.numero = numero.numero;
    r.fecha = numero.fecha;
    r.cliente = cliente.codigo;
    r.nombre = cliente.nombre;
    r.formaPago = cliente.formaPago;
    r.total = total;
    r.enLetra = enLetras(total);
    return r;
}

ReciboGenerado ReciboGenerado::compone(const AlumnoRecibo& alumno, const OpcionesRecibo& opciones, double numero)
{
    const DetalleRecibo detalle = opciones.detalle;
    ReciboGenerado r = de({alumno.serie(), numero, opciones.fecha}, {alumno.codigo, alumno.nombre, alumno.formaPago},
                          importe(alumno, opciones));
    r.concepto = opciones.concepto;
    r.tg = static_cast<int>(detalle);
    // The detail decides whether the fee is recorded, and the student's own flag whether it gets a
    // title, so an amount can stand beside an empty title. Insurance below follows the same rule.
    if (cobraAmpa(detalle)) {
        r.ampa = alumno.ampaCobrada();
        if (alumno.pagaAmpa)
            r.tituloAmpa = opciones.tituloAmpa;
    }
    if (cobraSeguro(detalle)) {
        r.seguro = alumno.seguroCobrado();
        if (alumno.pagaSeguro)
            r.tituloSeguro = opciones.tituloSeguro;
    }
    // Any system other than "M", "O" included, takes the daily lines. Without activities in the
    // detail, `diario` stays empty and neither array is filled.
    if (cobraActividades(detalle)) {
        if (alumno.sistema == QLatin1String("M")) {
            r.diario = QStringLiteral("M");
            r.actividades = alumno.actividades;
        } else {
            r.diario = QStringLiteral("D");
            r.lineas = alumno.lineas;
        }
    }
    return r;
}

double ReciboGenerado::importe(const AlumnoRecibo& alumno, const OpcionesRecibo& opciones)
{
    // A fixed amount wins by being present, so even a fixed 0 replaces what the detail would
    // charge.
    return opciones.importeFijo ? redondea(*opciones.importeFijo, 2) : importeRecibo(opciones.detalle, alumno);
}

QString ReciboGenerado::enLetras(double importe)
{
    TLetras letras;
    letras.Separador = QLatin1Char(',');
    letras.Numero = importe;
    const QString palabras = letras.EnLetras().trimmed();
    return (palabras.isEmpty() ? QStringLiteral("cero") : palabras) + QStringLiteral(" euros");
}

QString ReciboGenerado::textoPendiente() const
{
    // Format 'f' keeps long numbers whole: 1234567 gives "N/Recibo:1234567", where the default
    // format would give an exponent.
    const QString texto = QStringLiteral("N/Recibo:") + QString::number(numero, 'f', 0);
    return albaranes ? texto : texto + QLatin1Char(' ') + concepto;
}
