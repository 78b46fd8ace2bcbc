/*
 * Builds the catalogue entries of the shell tables and returns them in one list. Each entry is a
 * chain of field calls on a TableSpec, ended by build(); loops add runs of fields of the same
 * width. Entries that name TableScope::Shared belong to the shared folder, and the others take
 * TableSpec's default scope. The company parameters are the special case: one spec yields two
 * entries, the second a shorter shared copy.
 */
#include "data/catalogue.h"

// Courses, users and rights, company parameters, report and listing catalogues, and the small
// tables every course folder keeps.
QVector<CatalogueEntry> shellTables()
{
    QVector<CatalogueEntry> tables;

    tables << TableSpec("empresas.db", TableScope::Shared)
                  .alpha("CODIGO", 4)
                  .alpha("NOMBRE", 30)
                  .shortInt("YEAR")
                  .key({"CODIGO"})
                  .build();

    tables << TableSpec("usuarios.db", TableScope::Shared)
                  .autoInc("Codigo")
                  .alpha("Usuario", 15)
                  .alpha("Clave", 128) // holds the salted hash of the password, not the typed text
                  .key({"Codigo"})
                  .index("nom", {"Usuario"})
                  .build();

    // Keyed on the option number: derechos.DB rows refer to it.
    tables << TableSpec("opciones.db", TableScope::Shared)
                  .number("Opcion")
                  // 40, not 30: the title "Preparar remesa domiciliaciones" is 31 characters long
                  .alpha("Titulo", 40)
                  .key({"Opcion"})
                  .index("titol", {"Titulo"})
                  .build();

    // One row per user and option, held by the two-field key. consultaderecho() passes its letter
    // straight through as the field to read, so these one-letter names must stay equal to the
    // letters callers ask for.
    tables << TableSpec("derechos.DB", TableScope::Shared)
                  .number("Usuario")
                  .number("Opcion")
                  .alpha("V", 1)
                  .alpha("M", 1)
                  .alpha("B", 1)
                  .alpha("F", 1)
                  .alpha("E", 1)
                  .alpha("I", 1)
                  .key({"Usuario", "Opcion"})
                  .build();

    // Company parameters of the course: one row.
    TableSpec params("PARAMS.DB");
    // Kept in a named variable rather than one chain, because a loop adds fields midway and the
    // shared entry below is built from the same spec.
    params.alpha("NOMBRE", 40)
        .alpha("RAZONSOCIAL", 40)
        .alpha("DIRECCION", 35)
        .alpha("POBLACION", 35)
        .alpha("CP", 5)
        .alpha("PROVINCIA", 20)
        .alpha("TELEFONO", 13)
        .alpha("TELEFONO1", 13)
        .alpha("FAX", 13)
        .alpha("CIF", 10)
        .alpha("EMAIL", 30)
        .blob("LOGO")
        .number("VAL_EURO")
        .number("ALBARAN")
        .number("FACTURAA")
        .number("FACTURAB")
        .number("FACTURAC")
        .number("CLIENTE")
        .number("IVAN")
        .number("IVAR")
        .number("IVAS")
        .alpha("CAJA", 12);
    for (const char* name : {"PfacturaA", "PfacturaB", "Palbaran", "Precibo", "Ptaller", "Ppedido", "Palmacen",
                             "Ppresup", "Precibo1"})
        params.alpha(name, 50);
    params.memo("Nota_taller")
        .number("Remesa")
        .number("CODIGO")
        .number("Re1")
        .number("Re2")
        .number("Re3")
        .number("Recibo")
        .number("Reciboa")
        .alpha("Fichero", 12)
        .alpha("Modif", 1)
        .alpha("Curso", 9)
        .number("P1")
        .number("H1")
        .number("P2")
        .number("H2")
        .number("P3")
        .number("P4");
    // The course entry is built separately from the shared one, so what is removed below does not
    // reach it.
    tables << params.build();

    // The shared folder's template row: the course row without the contract terms (Curso to P4),
    // so that a course made from it has every other parameter.
    CatalogueEntry shared = params.build();
    shared.fileName = QStringLiteral("Params.DB");
    shared.scope = TableScope::Shared;
    // Names are compared exactly, case included: "P1" goes while "Precibo1" stays. Of the 48
    // fields declared above, 7 go and 41 remain. A contract field added to the spec must be listed
    // here too, or the shared template gains it.
    shared.def.fields.removeIf([](const engine::FieldDef& f) {
        return QStringList{"Curso", "P1", "H1", "P2", "H2", "P3", "P4"}.contains(f.name);
    });
    tables << shared;

    // The report is the key, so each has a single row and title; the index gives the order by
    // title.
    tables << TableSpec("listados.DB", TableScope::Shared)
                  .alpha("Informe", 100)
                  .alpha("Titulo", 50)
                  .key({"Informe"})
                  .index("title", {"Titulo"})
                  .build();

    tables << TableSpec("infor.DB", TableScope::Shared)
                  .shortInt("CODIGO")
                  .alpha("TITULO", 40)
                  .alpha("PROCEDIMIENTO", 20)
                  .build();

    // Auto is a plain short integer here, not an autoInc field, so whoever adds a row must supply
    // its value. With no key declared, nothing in this definition stops a repeated one.
    tables << TableSpec("infor1.DB", TableScope::Shared)
                  .shortInt("PADRE")
                  .shortInt("Auto")
                  .alpha("TITULO", 40)
                  .alpha("PROCEDIMIENTO", 20)
                  .alpha("Plantilla", 30)
                  .alpha("Plantilla1", 30)
                  .build();

    TableSpec contable("contable.DB");
    for (const char* name : {"CAJA", "VENTAS", "PUENTE"})
        contable.alpha(name, 12);
    for (const char* name : {"CLIENTES", "PROVEEDORES"})
        contable.alpha(name, 3);
    // Twelve characters is also the width of CODIGO in cuentas.DB and of Contable in fpago.DB, so
    // a full code from either fits.
    for (const char* name : {"PENDIENTE", "IVA16", "IVA7", "IVA4", "Re4", "Re1", "Re05"})
        contable.alpha(name, 12);
    contable.date("HASTA");
    for (const char* name : {"FCLI", "FPRO", "FCAJA"})
        contable.alpha(name, 1);
    contable.alpha("RUTA", 75);
    // The spelling is uneven: Ivas07 has a leading zero, Iva7r and the earlier IVA7 have none.
    // Code that composes these names from a rate must follow each form.
    for (const char* name : {"Ivas16", "Ivas07", "Ivas04", "Iva16r", "Iva7r", "Iva4r"})
        contable.alpha(name, 12);
    contable.number("CLAVE");
    tables << contable.build();

    // The delivery moment is split between Hentrega and Fentrega, so both fields are needed to
    // place it in time.
    tables << TableSpec("sms.db")
                  .date("Fecha")
                  .alpha("De", 15)
                  .alpha("A", 15)
                  .memo("Texto")
                  .autoInc("Auto")
                  .time("Hentrega")
                  .date("Fentrega")
                  .alpha("Entregado", 1)
                  .build();

    return tables;
}
