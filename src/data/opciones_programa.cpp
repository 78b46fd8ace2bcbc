/*
 * Supplies one fixed, ordered list of option titles to code that needs to go through them or look
 * one up. The list is built on the first call and shared from then on, so callers get a reference
 * to the same read-only object and need not copy it.
 */
#include "data/opciones_programa.h"

const QStringList& opcionesPrograma()
{
    // Position matters as well as text: index 0 is "Alumnos" and index 32 is "Generador de
    // informes". Titles are plain strings without accents, so an exact comparison with "Artículos"
    // finds nothing.
    static const QStringList titles = {
        QStringLiteral("Alumnos"),
        QStringLiteral("Profesores"),
        QStringLiteral("Grupos"),
        QStringLiteral("Actividades"),
        QStringLiteral("Precios"),
        QStringLiteral("Familias"),
        QStringLiteral("Articulos"),
        QStringLiteral("Formas de pago"),
        QStringLiteral("Proveedores"),
        QStringLiteral("Cuentas contables"),
        QStringLiteral("Conceptos de gastos"),
        QStringLiteral("Entidades bancarias"),
        QStringLiteral("Parametros"),
        QStringLiteral("Cambio de empresa"),
        QStringLiteral("Configuracion adicional"),
        QStringLiteral("Generar recibo caja-banco"),
        QStringLiteral("Preparar remesa domiciliaciones"),
        QStringLiteral("Mantenimiento recibos"),
        QStringLiteral("Mantenimiento remesa"),
        QStringLiteral("Cobros pendientes"),
        QStringLiteral("Borrar recibos"),
        QStringLiteral("Impresion de recibos"),
        QStringLiteral("Notas"),
        QStringLiteral("Control horario"),
        QStringLiteral("Presencia alumnos"),
        QStringLiteral("Albaranes de compra"),
        QStringLiteral("Facturas compras - gastos"),
        QStringLiteral("Albaranes alumnos"),
        QStringLiteral("Facturar albaranes alumnos"),
        QStringLiteral("Movimientos caja"),
        QStringLiteral("Cierre de caja"),
        QStringLiteral("Informes definidos"),
        QStringLiteral("Generador de informes"),
    };
    return titles;
}
