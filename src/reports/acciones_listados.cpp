/*
 * Turns a listing code into the action it starts, by searching two constant tables: first the
 * range listings, then the windows. The first match is returned at once. A code found in neither
 * comes back as Tipo::Ninguna with its texts empty.
 */
#include "reports/acciones_listados.h"

namespace {

struct Rango {
    const char* codigo;
    const char* titulo;
    const char* tabla;
    const char* formulario;
};

const Rango kRangos[] = {
    {"sociosg", "Alumnos", "alumnos", "Trepsoc"},
    {"sociostel", "Alumnos-Teléfonos", "alumnos", "Trepsoctel"},
    {"sociosacti", "Alumnos-Actividades", "alumnos", "Trepsocacti"},
    {"sociosdb", "Alumnos-Datos bancarios", "alumnos", "Trepsocdb"},
    {"profgen", "Profesores general", "prof", "Trepprof"},
    {"proftel", "Profesores Teléfonos", "prof", "Trepproftel"},
    {"proveedorg", "Proveedores", "pro", "Trepprov"},
};

struct Ventana {
    const char* codigo;
    const char* clase;
};

const Ventana kVentanas[] = {
    {"cajas", "Tdlgcierrecaj"}, {"frapro", "Tprovfras"},          {"gastos", "Tgrupfrasdlg"},
    {"recialu", "Tdlgrecicli"}, {"recialuacti", "Tdlgrecialuacti"},
};

} // namespace

AccionListado accionListado(const QString& codigo)
{
    AccionListado accion;
    for (const Rango& r : kRangos) {
        if (codigo != QLatin1String(r.codigo))
            continue;
        // The column names are spelt differently by table: "sociostel" lists "alumnos" with
        // "Codigo" and "Nombre", "proftel" lists "prof" with "CODIGO" and "NOMBRE".
        const bool alumnos = QLatin1String(r.tabla) == QLatin1String("alumnos");
        accion.tipo = AccionListado::Tipo::Rango;
        // The values follow the declaration order of ParametrosListado; all are strings, so
        // reordering its fields would mix them up without a compile error. The title is read as
        // UTF-8 because it may carry accents.
        accion.rango = {QString::fromLatin1(r.tabla),
                        alumnos ? QStringLiteral("Codigo") : QStringLiteral("CODIGO"),
                        alumnos ? QStringLiteral("Nombre") : QStringLiteral("NOMBRE"),
                        QString::fromUtf8(r.titulo),
                        QString(),
                        QStringLiteral("INOMBRE"),
                        QString::fromLatin1(r.formulario)};
        return accion;
    }
    for (const Ventana& v : kVentanas) {
        if (codigo == QLatin1String(v.codigo)) {
            accion.tipo = AccionListado::Tipo::Ventana;
            accion.ventana = QString::fromLatin1(v.clase);
            return accion;
        }
    }
    return accion;
}
