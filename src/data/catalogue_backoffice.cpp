// Tables of the cash book, the accounting link, suppliers and expenses, articles and stock,
// delivery notes and direct invoices.
#include "data/catalogue.h"
#include "data/ficheros_contaplus.h"

namespace {

// Number fields name1, name2, name3.
TableSpec& numbered3(TableSpec& table, const QString& name)
{
    for (int i = 1; i <= 3; ++i)
        table.number(name + QString::number(i));
    return table;
}

CatalogueEntry caixa()
{
    TableSpec table("caixa");
    table.date("Fecha").alpha("Concept", 40).number("Debe").number("Haber").alpha("Cuenta", 12)
        .alpha("Tipo", 1).number("Numero").alpha("Serie", 1).alpha("Contabil", 1).alpha("Tipocta", 1)
        .number("Fpago").alpha("Ne", 1).autoInc("Autonum").alpha("Modif", 1).number("Remesa")
        .number("Prof").alpha("Mes", 15).number("Nmes").alpha("Codigo", 6);
    // The primary index ranges by date; Autonum completes it, so that a repeated row number is a
    // key violation that the post retries with the next number.
    table.key({"Fecha", "Autonum"})
        .index("iremesa", {"Remesa"})
        .index("sernum", {"Tipo", "Numero", "Serie"})
        .index("contcaja", {"Contabil", "Fecha"});
    return table.build();
}

CatalogueEntry saldos()
{
    return TableSpec("saldos.DB").date("FETXA").number("SALDO").key({"FETXA"}).build();
}

CatalogueEntry cuentas1()
{
    // One row: the accounts and codes of the accounting export.
    return TableSpec("CUENTAS1.db")
        .alpha("Socio", 3)
        .alpha("Dir", 35)
        .alpha("Puente", 8)
        .alpha("Cbanco", 35)
        .alpha("Iva16", 8)
        .alpha("Ivae", 8)
        .alpha("Iva7", 8)
        .alpha("Venta", 8)
        .alpha("Otros", 8)
        .alpha("Ingresos", 8)
        .alpha("Caja", 8)
        .alpha("Proy", 3)
        .alpha("Depar", 20)
        .build();
}

CatalogueEntry asientos()
{
    return TableSpec("asientos.DB")
        .autoInc("Auto")
        .alpha("Ctadebe", 8)
        .alpha("Ctahaber", 8)
        .number("Importe")
        .alpha("Concepto", 40)
        .date("Fecha")
        .alpha("Marca", 1)
        .key({"Auto"})
        .index("contafec", {"Marca", "Fecha"})
        .build();
}

// The accounting package's import files (dBase).
CatalogueEntry xdiario() { return TableSpec("XDIARIO.DBF").dbase(camposXdiario()).build(); }

CatalogueEntry xsubcta() { return TableSpec("Xsubcta.DBF").dbase(camposXsubcta()).index("COD", {"COD"}).build(); }

CatalogueEntry proveedo()
{
    return TableSpec("proveedo.DB")
        .number("CODIGO")
        .alpha("NOMBRE", 35)
        .alpha("RAZONSOCIAL", 35)
        .alpha("DOMICILIO", 35)
        .alpha("POBLACION", 35)
        .alpha("CPOSTAL", 5)
        .alpha("PROVINCIA", 20)
        .alpha("CIF", 10)
        .alpha("TELEFONO", 13)
        .alpha("TELEFONO1", 13)
        .alpha("FAX", 13)
        .alpha("EMAIL", 35)
        .alpha("ENTIDAD", 4)
        .alpha("OFICINA", 4)
        .alpha("DC", 2)
        .alpha("CCC", 10)
        .alpha("NB", 30)
        .alpha("DB", 30)
        .alpha("PB", 30)
        .alpha("PRB", 20)
        .alpha("CONTABLE", 12)
        .memo("NOTAS")
        .number("Fpago")
        .shortInt("Diapago")
        .key({"CODIGO"})
        .index("INOMBRE", {"NOMBRE"})
        .build();
}

CatalogueEntry conceptosgi()
{
    return TableSpec("conceptosgi.db")
        .number("Codigo")
        .alpha("Des", 35)
        .key({"Codigo"})
        .index("nom", {"Des"})
        .build();
}

CatalogueEntry fraprov()
{
    TableSpec table("FRAPROV.db");
    table.number("Orden").date("FECHA").number("PROVEEDOR").alpha("Nompro", 35).alpha("FACTURA", 10)
        .date("Fechafra").date("Vto").alpha("Des", 35).number("Grupo").alpha("Nomgrupo", 35)
        .number("Fpago");
    numbered3(table, "Base");
    numbered3(table, "Iva");
    numbered3(table, "Cuotai");
    numbered3(table, "Re");
    numbered3(table, "Cuotar");
    table.number("Baseexe").number("Retencion").alpha("Serie", 1).alpha("Pagada", 1).alpha("Conta", 1)
        .logical("Iv");
    // The primary index orders by entry number: its last row holds the highest Orden.
    table.key({"Orden"}).index("prov", {"PROVEEDOR", "FACTURA"});
    return table.build();
}

CatalogueEntry articulo()
{
    return TableSpec("ARTICULO.DB")
        .alpha("Ref", 15)
        .alpha("Nombre", 50)
        .alpha("Barras", 15)
        .alpha("Familia", 3)
        .alpha("Subfamilia", 3)
        .alpha("Cstock", 1)
        .number("Stock")
        .number("Minimo")
        .number("Maximo")
        .number("Pedipr")
        .number("Pedicl")
        .number("Pventa")
        .number("Pventa2")
        .number("Pventa3")
        .number("Dto")
        .alpha("Iva", 1)
        .number("Upcoste")
        .number("Pcostem")
        .alpha("Editar", 1)
        .alpha("Modif", 1)
        .key({"Ref"})
        .index("INOMBRE", {"Nombre"})
        .index("IBARRAS", {"Barras"})
        // Family first, so that a range on the family code selects its articles; then by name.
        .index("IFAMNOM", {"Familia", "Nombre"})
        .build();
}

CatalogueEntry familias()
{
    return TableSpec("Familias.db")
        .alpha("Codigo", 3)
        .alpha("Nombre", 35)
        .key({"Codigo"})
        .index("INOMBRE", {"Nombre"})
        .build();
}

CatalogueEntry artprov()
{
    // One row per article and supplier: the key begins with the article, which orders and links the
    // article dialog's price grid, and a second row for the same pair is a key violation.
    return TableSpec("artprov")
        .alpha("Ref", 15)
        .number("Proveedor")
        .number("Pventa")
        .number("Dto")
        .number("Pcoste")
        .date("Ultcompra")
        .alpha("Refp", 15)
        .alpha("Modif", 1)
        .key({"Ref", "Proveedor"})
        .build();
}

CatalogueEntry cabalb()
{
    TableSpec table("CABALB.DB");
    table.alpha("Serie", 1).number("Albaran").date("Fecha").alpha("Cliente", 6).alpha("Nombre", 35)
        .alpha("Observ", 40).number("Base0");
    numbered3(table, "Base");
    numbered3(table, "Iva");
    numbered3(table, "Re");
    table.alpha("Serief", 1).number("Factura").date("Fechafac").alpha("Marca", 1).alpha("Modif", 1);
    table.key({"Serie", "Albaran"})
        .index("INOMBRE", {"Nombre"})
        .index("icliente", {"Cliente"})
        .index("ifactura", {"Serief", "Factura", "Cliente"});
    return table.build();
}

// A line's number is 1 + the highest of its document, never given twice in one document; lines
// that repeated one before the rule are numbered after the last when the index is made.
const IndexOptions kNumeroDeLinea{.unique = true, .caseInsensitive = false, .numbersRepeats = true};

// Lines of a student delivery note or of a direct invoice: the same fields in both.
CatalogueEntry saleLines(const QString& fileName)
{
    // No primary key: the lines follow their header through Serie and Albaran, in order of entry.
    return TableSpec(fileName)
        .alpha("Serie", 1)
        .number("Albaran")
        .number("Numlin")
        .alpha("Ref", 15)
        .alpha("Concepto", 60)
        .number("Cantidad")
        .number("Precio")
        .shortInt("Dto")
        .number("Pcoste")
        .number("Iva")
        .alpha("Nserie", 1)
        .alpha("Modif", 1)
        .index("ialbaran", {"Serie", "Albaran"})
        .index("ilinea", {"Serie", "Albaran", "Numlin"}, kNumeroDeLinea)
        .build();
}

CatalogueEntry cabcom()
{
    TableSpec table("cabcom.db");
    table.number("Proveedor").alpha("Albaran", 10).date("Fecha").alpha("Nombre", 35);
    numbered3(table, "Base");
    numbered3(table, "Iva");
    numbered3(table, "Re");
    table.alpha("Stock", 1).alpha("Pedidos", 1).alpha("Factura", 10).date("Fechafac").alpha("Marca", 1);
    table.key({"Proveedor", "Albaran"}).index("INOMBRE", {"Nombre"}).index("Ifecha", {"Fecha"});
    return table.build();
}

CatalogueEntry lincom()
{
    // No primary key: the lines follow their note through Proveedor and Albaran, in order of entry.
    // Refp is as wide as the supplier reference of artprov, which a line writes back.
    return TableSpec("lincom.db")
        .number("Proveedor")
        .alpha("Albaran", 10)
        .number("Numlin")
        .alpha("Ref", 15)
        .alpha("Refp", 15)
        .alpha("Concepto", 60)
        .number("Cantidad")
        .number("Precio")
        .number("Dto")
        .number("Pcoste")
        .number("Iva")
        .alpha("Nserie", 1)
        // The stock (not below 0) over which the line's save averaged its article's cost, so that
        // an edit or a deletion takes the line's part out again; empty when it averaged none.
        .number("Stockmedio")
        .index("ialbaran", {"Proveedor", "Albaran"})
        .index("ilinea", {"Proveedor", "Albaran", "Numlin"}, kNumeroDeLinea)
        .build();
}

CatalogueEntry cabfdir()
{
    TableSpec table("cabfdir.DB");
    table.alpha("Serie", 1).number("Factura").date("Fecha").alpha("Cliente", 6).alpha("Nombre", 35)
        .number("Base0");
    numbered3(table, "Base");
    numbered3(table, "Iva");
    numbered3(table, "Re");
    table.number("Fpago1").alpha("Conta", 1).number("Benef").number("Icobro1").number("Fpago2")
        .number("Icobro2").number("Fpago3").number("Anticipo").alpha("Ne", 1).alpha("Vtos", 32)
        .alpha("Modif", 1);
    table.key({"Serie", "Factura"}).index("CLIFEC", {"Cliente", "Fecha"});
    return table.build();
}

} // namespace

QVector<CatalogueEntry> backofficeTables()
{
    return {caixa(),    saldos(),   cuentas1(), asientos(), xdiario(),   xsubcta(),
            proveedo(), conceptosgi(), fraprov(), articulo(), familias(), artprov(),
            cabalb(),   saleLines("LINALB.DB"), cabcom(), lincom(), cabfdir(), saleLines("linfdir.DB")};
}
