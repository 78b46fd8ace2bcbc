/*
 * Fills the two tables of the listings tree from a fixed list in the code. Each group becomes a
 * row of infor.DB and each of its listings a row of infor1.DB, tied to the group by PADRE, which
 * holds the CODIGO of the group.
 */
#include "data/listados_predefinidos.h"

#include "engine/table.h"

namespace {

struct Listado {
    const char* titulo;
    const char* codigo;
};

struct Grupo {
    int codigo;
    const char* titulo;
    std::initializer_list<Listado> listados;
};

// The group codes are stored in the tables as the link between both, so they must stay distinct.
const Grupo kGrupos[] = {
    {1,
     "Alumnos",
     {{"Alumnos", "sociosg"},
      {"Alumnos - Teléfonos", "sociostel"},
      {"Alumnos - Actividades", "sociosacti"},
      {"Alumnos - Datos bancarios", "sociosdb"}}},
    {2, "Profesores", {{"Profesores general", "profgen"}, {"Profesores - Teléfonos", "proftel"}}},
    {3, "Recibos", {{"Recibos - Alumnos", "recialu"}, {"Recibos - Alumnos - Actividades", "recialuacti"}}},
    {4, "Caja", {{"Cierre de caja", "cajas"}}},
    {5,
     "Proveedores y gastos",
     {{"Proveedores", "proveedorg"}, {"Facturas de proveedores", "frapro"}, {"Gastos por grupos", "gastos"}}},
};

} // namespace

void anadeListadosPredefinidos(engine::Database& comun)
{
    engine::Table grupos(comun, QStringLiteral("infor.DB"));
    engine::Table listados(comun, QStringLiteral("infor1.DB"));
    grupos.open();
    listados.open();
    // A single row in either table is enough to add nothing, so a second call does not duplicate
    // the tree.
    if (!grupos.isEmpty() || !listados.isEmpty())
        return;
    int fila = 0;
    for (const Grupo& grupo : kGrupos) {
        grupos.append();
        grupos.field(QStringLiteral("CODIGO")).setValue(grupo.codigo);
        grupos.field(QStringLiteral("TITULO")).setValue(QString::fromUtf8(grupo.titulo));
        grupos.post();
        for (const Listado& listado : grupo.listados) {
            listados.append();
            listados.field(QStringLiteral("PADRE")).setValue(grupo.codigo);
            // Auto runs on across the groups and does not restart: the first listing of group 2
            // gets 5, after the four of group 1.
            listados.field(QStringLiteral("Auto")).setValue(++fila);
            // The titles have accents and need UTF-8; the codes are plain ASCII.
            listados.field(QStringLiteral("TITULO")).setValue(QString::fromUtf8(listado.titulo));
            listados.field(QStringLiteral("PROCEDIMIENTO")).setValue(QString::fromLatin1(listado.codigo));
            listados.post();
        }
    }
}
