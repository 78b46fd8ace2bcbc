/*
 * Describes the teaching side's tables as data: field order, sizes, keys and indexes, without
 * opening or creating a table. academicTables() gathers the entries; the two long layouts come
 * from students() and marks(), and the run helpers append numbered fields to a spec they receive
 * by reference. Field names are a contract with other code: the fee rule in calc_rules.cpp builds
 * the same numbered names and reads the student row by them, so a renamed field or a changed
 * number width must change there too.
 */
#include "data/catalogue.h"

namespace {

// The width is a minimum, filled with zeros: ("Acti", 1) gives "Acti1" and ("Acti", 1, 2) gives
// "Acti01", while 10 gives "Acti10" at either width.
QString numbered(const char* prefix, int n, int width = 1)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// Both ends are included, so 1 to 8 adds eight fields; a run with from above to adds none. The
// size is each field's length, the width only the digits in its name.
void alphaRun(TableSpec& spec, const char* prefix, int from, int to, int size, int width = 1)
{
    for (int n = from; n <= to; ++n)
        spec.alpha(numbered(prefix, n, width), size);
}

void numberRun(TableSpec& spec, const char* prefix, int from, int to, int width = 1)
{
    for (int n = from; n <= to; ++n)
        spec.number(numbered(prefix, n, width));
}

CatalogueEntry students()
{
    TableSpec t("alumnos.db");
    t.alpha("Codigo", 6)
        .alpha("Nombre", 50)
        .alpha("CIF", 10)
        .alpha("Razonsocial", 35)
        .alpha("Nombrepadres", 45)
        .alpha("DOMICILIO", 65)
        .alpha("CPOSTAL", 5)
        .alpha("POBLACION", 35)
        .alpha("PROVINCIA", 20)
        .alpha("TELEFONO", 13)
        .alpha("TELEFONO1", 13)
        .alpha("Telefono2", 13)
        .alpha("FAX", 13)
        .alpha("EMAIL", 35)
        .date("Fecnac")
        .date("Falta")
        .alpha("Activo", 1)
        .number("Anti")
        .alpha("Nacionalidad", 15)
        .alpha("Nss", 15)
        .alpha("Colegio", 35)
        .alpha("Curso", 5)
        .number("Prof")
        .memo("Notas1")
        .memo("NOTAS")
        .alpha("Photo", 50)
        .blob("Foto")
        .date("Fechaini")
        .date("Fechafin")
        .alpha("Curso1", 10)
        .number("Horas")
        .number("Horas1")
        .alpha("Hms", 1)
        .alpha("ENTIDAD", 4)
        .alpha("OFICINA", 4)
        .alpha("DC", 2)
        .alpha("CCC", 10)
        .alpha("NB", 30)
        .alpha("DB", 30)
        .alpha("PB", 30)
        .alpha("PRB", 20)
        .alpha("Titularcta", 35)
        .alpha("Ibann", 2)
        .alpha("IBAN", 24)
        .alpha("Entidadn", 4)
        .alpha("CONTABLE", 12);

    // Fee terms.
    t.alpha("Diario", 1).number("Pc").alpha("Eb", 1).alpha("Iva", 1);
    // One single-character field per month, named by the month alone and placed in calendar order.
    for (const char* month : {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"})
        t.alpha(month, 1);
    // Acti and Dto each appear in two separate sets told apart only by the zero: Acti1 to Acti8
    // here, Acti01 to Acti12 below. Extending this run to 10 would produce Acti10 a second time,
    // since the padded run already holds that name. The fee rule reads Acti1 to Acti7 and Dto1 to
    // Dto7 from the unpadded sets.
    alphaRun(t, "Acti", 1, 8, 6);
    numberRun(t, "Dto", 1, 8);
    t.number("Recargo").alpha("Txtrecar", 50);
    alphaRun(t, "Acti", 1, 12, 6, 2);
    alphaRun(t, "Nom", 1, 12, 20, 2);
    // The fee rule reads Cant01 to Cant09 and Pr01 to Pr09, pairing quantity and price by number,
    // so the two runs must keep the same numbering.
    numberRun(t, "Cant", 1, 12, 2);
    numberRun(t, "Pr", 1, 12, 2);
    numberRun(t, "Dto", 1, 12, 2); // unused daily-line discounts, typed like the monthly ones
    t.number("Cuotaampa").number("Cuotaseguro").alpha("Sc", 1).alpha("Seg", 1).number("Totalc");

    t.number("Importe");
    numberRun(t, "Nga", 1, 6);
    numberRun(t, "Ngd", 1, 9);
    t.alpha("Tarifa", 1).number("Acuenta").number("Fpago").shortInt("Diapago").alpha("Na", 1);

    // Names may repeat, as the index on Nombre is not unique; the code alone identifies a student.
    return t.key({"Codigo"}).index("INOMBRE", {"Nombre"}).build();
}

// A monthly marks sheet; the print copy has the same layout.
CatalogueEntry marks(const QString& fileName, TableScope scope)
{
    // The spec is a named variable because alphaRun() needs an object it can refer to between the
    // chained calls.
    TableSpec t(fileName, scope);
    t.number("Codigo")
        .alpha("Alumno", 6)
        .autoInc("Auto")
        .alpha("Nombre", 35)
        .date("Fecha")
        .number("Mes")
        .alpha("Lmes", 20);
    for (const char* name : {"Evalexe", "Evalmb", "Evalb", "Evalsu", "Evalin", "Evalmd", "Compomb", "Compob",
                             "Compodi", "Compoin", "Compotr", "Partima", "Partiac", "Partino", "Partipa"})
        t.alpha(name, 1);
    // Adds thirty one-character fields, grouped by prefix: Gr1 to Gr6 first, then Re1 to Re6, and
    // so on. Swapping the two levels of this loop would change the field order of the table.
    for (const char* prefix : {"Gr", "Re", "Cl", "Ca", "Co"})
        alphaRun(t, prefix, 1, 6, 1);
    alphaRun(t, "Pr", 1, 4, 1);
    t.number("Dias").alpha("Fec", 20).memo("Txt");
    return t.build();
}

} // namespace

// Students, teachers, activities and price lists, groups, marks and attendance.
QVector<CatalogueEntry> academicTables()
{
    QVector<CatalogueEntry> tables;

    tables << students();

    // The student code is text, as the student's own: a number would file the lines of "A101"
    // under no student.
    tables << TableSpec("lincon.DB")
                  .alpha("Codigo", 6)
                  .autoInc("Auto")
                  .alpha("Descripcion", 50)
                  .alpha("Des1", 25)
                  .alpha("Des2", 25)
                  .number("Pvp")
                  .number("Dto")
                  .number("Total")
                  .alpha("Ca", 6)
                  .index("Codigo", {"Codigo"})
                  .build();

    // Has neither key nor index, so the table itself does not stop a pair of Codigo and Codh from
    // being entered twice.
    tables << TableSpec("lalumnos.db").autoInc("Auto").alpha("Codigo", 6).alpha("Codh", 6).build();

    // Codigo is as wide as the student's Acti fields, and Precio as wide as the Codigo of
    // precacti.db, which it is matched against when a price is looked up. Each pair has to be
    // widened together, or longer codes would no longer fit on one side.
    tables << TableSpec("actividades.db")
                  .alpha("Codigo", 6)
                  .alpha("Nombre", 50)
                  .number("Prof")
                  .number("Prof1")
                  .alpha("Precio", 3)
                  .alpha("Duraccion", 25)
                  .alpha("Asistencia", 7)
                  .alpha("Horario", 11)
                  .alpha("Facturar", 1)
                  .key({"Codigo"})
                  .index("NOM", {"Nombre"})
                  .build();

    // Pe and Pd have six columns each, as many as the periodicities 1 to 6 that the fee rule
    // accepts in the student's Pc.
    TableSpec prices("precacti.db");
    prices.alpha("Codigo", 3).alpha("Nombre", 45).number("Prof").number("Prof1");
    numberRun(prices, "Pe", 1, 6);
    numberRun(prices, "Pd", 1, 6);
    tables << prices.key({"Codigo"}).index("NOM", {"Nombre"}).build();

    // The index on Prof is not unique, so one teacher can have several groups.
    tables << TableSpec("grupos.db")
                  .number("Codigo")
                  .alpha("Nombre", 50)
                  .alpha("Horario", 50)
                  .number("Prof")
                  .key({"Codigo"})
                  .index("INOMBRE", {"Nombre"})
                  .index("pro", {"Prof"})
                  .build();

    // Codigo leads the index, so a range on it alone selects the rows of one code, already ordered
    // by Alumno.
    tables << TableSpec("lgrupos.DB")
                  .number("Codigo")
                  .autoInc("Auto")
                  .alpha("Alumno", 5)
                  .alpha("Nombre", 35)
                  .index("Codigo", {"Codigo", "Alumno"})
                  .build();

    tables << TableSpec("profeso.DB")
                  .number("CODIGO")
                  .alpha("NOMBRE", 35)
                  .alpha("DOMICILIO", 35)
                  .alpha("POBLACION", 35)
                  .alpha("CPOSTAL", 5)
                  .alpha("PROVINCIA", 20)
                  .alpha("TELEFONO", 13)
                  .alpha("TELEFONO1", 13)
                  .alpha("FAX", 13)
                  .alpha("CIF", 10)
                  .alpha("EMAIL", 35)
                  .memo("NOTAS")
                  .blob("Foto")
                  .number("Preciohora")
                  .alpha("Titulacion", 30)
                  .alpha("Photo", 50)
                  .key({"CODIGO"})
                  .index("INOMBRE", {"NOMBRE"})
                  .build();

    // Keyed by teacher first; the row number keeps several rows of one teacher apart.
    tables << TableSpec("horasprof.DB")
                  .number("Prof")
                  .autoInc("Autonum")
                  .date("Fecha")
                  .number("Horas")
                  .number("Grupo")
                  .key({"Prof", "Autonum"})
                  .build();

    tables << marks("notas.db", TableScope::Course);

    // Keyed by day first; the row number keeps several students of one day apart.
    tables << TableSpec("presencia.db")
                  .date("Fecha")
                  .autoInc("Autonum")
                  .alpha("Codigo", 6)
                  .key({"Fecha", "Autonum"})
                  .build();

    // Comes from the same function as notas.db, so a field added to marks() reaches both tables;
    // only the file name and the scope differ.
    tables << marks("tmpnotas.db", TableScope::Work);

    tables << TableSpec("tmpetinotas.db", TableScope::Work)
                  .autoInc("Auto")
                  .alpha("Nombre", 35)
                  .alpha("Apellidos", 35)
                  .alpha("DOMICILIO", 35)
                  .alpha("POBLACION", 35)
                  .alpha("CPOSTAL", 5)
                  .alpha("PROVINCIA", 20)
                  .alpha("Nombrepadres", 50)
                  .build();

    return tables;
}
