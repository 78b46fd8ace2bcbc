#include "receipts/recibo_generado.h"

#include "data/helpers_numeros.h"
#include "data/letras.h"

ReciboGenerado ReciboGenerado::compone(const AlumnoRecibo& alumno, const OpcionesRecibo& opciones, double numero)
{
    const DetalleRecibo detalle = opciones.detalle;
    ReciboGenerado r;
    r.serie = alumno.serie();
    r.numero = numero;
    r.fecha = opciones.fecha;
    r.cliente = alumno.codigo;
    r.nombre = alumno.nombre;
    r.formaPago = alumno.formaPago;
    r.concepto = opciones.concepto;
    r.total = importe(alumno, opciones);
    r.enLetra = enLetras(r.total);
    r.tg = static_cast<int>(detalle);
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
    const QString texto = QStringLiteral("N/Recibo:") + QString::number(numero, 'f', 0);
    return concepto.isEmpty() ? texto : texto + QLatin1Char(' ') + concepto;
}
