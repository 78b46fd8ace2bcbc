// Tables of receipts, pending charges, collections, payment methods, ledger accounts, the
// academy's banks and bank returns.
#include "data/catalogue.h"

namespace {

// Nine daily detail lines: descriptions, then quantities, then prices.
TableSpec& dailyLines(TableSpec& table)
{
    for (int i = 1; i <= 9; ++i)
        table.alpha(QStringLiteral("Des%1").arg(i, 2, 10, QLatin1Char('0')), 20);
    for (int i = 1; i <= 9; ++i)
        table.number(QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')));
    for (int i = 1; i <= 9; ++i)
        table.number(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')));
    return table;
}

CatalogueEntry recibos()
{
    TableSpec table("recibos.db");
    table.date("Fechafra").date("Vto").alpha("Descripcion", 40).number("Total").number("Pendiente")
        .number("Factura").alpha("Serie", 1).alpha("Nomcli", 35).alpha("Modif", 1).alpha("Eb", 1)
        .number("Remesa");
    for (int i = 1; i <= 7; ++i)
        table.alpha(QStringLiteral("Des%1").arg(i), 40);
    table.alpha("Enletra", 100).autoInc("Autonum").alpha("Cliente", 6);
    dailyLines(table);
    table.alpha("Diario", 1).alpha("Albaran", 1).alpha("Dca", 40).alpha("Dseg", 40).number("Prof")
        .number("Nmes").alpha("Mes", 15).number("Tg").number("Campa").number("Csegur");
    // No primary key: Autonum identifies the row and the primary order is the order of entry.
    table.index("serfac", {"Serie", "Factura"})
        .index("pencli", {"Cliente"})
        .index("fechaf", {"Fechafra", "Eb"})
        // The posted flag of the accounting export is Modif, the one flag no operation writes.
        .index("contafec", {"Modif", "Fechafra"});
    return table.build();
}

CatalogueEntry pendientea()
{
    TableSpec table("pendientea.DB");
    table.alpha("Cliente", 6).date("Fechafra").autoInc("Autonum").date("Vto").alpha("Descripcion", 40);
    for (int i = 1; i <= 3; ++i)
        table.alpha(QStringLiteral("Descripcion%1").arg(i), 40);
    dailyLines(table);
    table.number("Total").number("Pendiente").number("Factura").alpha("Serie", 1).alpha("Nomcli", 35)
        .alpha("Modif", 1).number("Remesa").alpha("Eb", 1).alpha("Diario", 1);
    for (int i = 4; i <= 6; ++i)
        table.alpha(QStringLiteral("Descripcion%1").arg(i), 40);
    table.alpha("Dca", 40).alpha("Dseg", 40).number("Prof");
    table.key({"Cliente", "Fechafra", "Autonum"}).index("serfac", {"Serie", "Factura"});
    return table.build();
}

CatalogueEntry cobrosa()
{
    TableSpec table("cobrosa.db");
    table.alpha("Serie", 1).number("Factura").alpha("Concepto", 40).alpha("Comentario", 30).date("Fecha")
        .number("Importe").number("Fpago").number("Remesa").alpha("Modif", 1).autoInc("Clave")
        .alpha("Cliente", 6);
    for (int i = 1; i <= 6; ++i)
        table.alpha(QStringLiteral("Concepto%1").arg(i), 40);
    dailyLines(table);
    table.alpha("Diario", 1).alpha("Eb", 1).alpha("Dca", 40).alpha("Dseg", 40).number("Prof")
        .alpha("Mes", 15).number("Nmes");
    // No primary key: Clave identifies the row.
    table.index("iremesa", {"Remesa"})
        .index("irecibo", {"Factura"})
        .index("cobfac", {"Serie", "Factura"})
        .index("cobcli", {"Cliente"})
        // As on recibos.db, Modif is the posted flag of the accounting export.
        .index("contafec", {"Modif", "Fecha"});
    return table.build();
}

CatalogueEntry fpago()
{
    TableSpec table("fpago.DB");
    table.number("Codigo").alpha("Nombre", 40).alpha("Tipo", 1).number("Importefijo").number("Dias");
    for (int i = 1; i <= 5; ++i)
        table.number(QStringLiteral("Porcenapla%1").arg(i));
    for (int i = 1; i <= 5; ++i)
        table.number(QStringLiteral("Diasapla%1").arg(i));
    table.number("Plazos").alpha("Contable", 12).alpha("Caja", 1);
    table.key({"Codigo"}).index("nom", {"Nombre"});
    return table.build();
}

CatalogueEntry cuentas()
{
    // CODIGO is the account code: the browser's code order is the primary order and a repeated
    // code is refused as a key violation.
    return TableSpec("cuentas.DB")
        .alpha("CODIGO", 12)
        .alpha("NOMBRE", 30)
        .key({"CODIGO"})
        .index("INOMBRE", {"NOMBRE"})
        .build();
}

CatalogueEntry bancosb()
{
    // No primary key: Autonum identifies the row.
    return TableSpec("bancosb.DB")
        .alpha("Entidad", 4)
        .alpha("Nombre", 40)
        .alpha("Oficina", 4)
        .alpha("Dc", 2)
        .alpha("Ccclib", 10)
        .autoInc("Autonum")
        .alpha("Modif", 1)
        .alpha("Titular", 35)
        .alpha("Nif", 13)
        .alpha("Sufijopres", 3)
        .alpha("Sufijoord", 3)
        .alpha("Iban", 2)
        .build();
}

CatalogueEntry ficremesa()
{
    // The file of each remittance saved with its charges moved, recorded in the same transaction:
    // the file's final name, the remittance number, and the size and SHA-256 (hexadecimal) of the
    // bytes written under its temporary name. A temporary file whose row exists is published; one
    // without is what a run that did not save left behind.
    return TableSpec("ficremesa.db")
        .alpha("Fichero", 60)
        .number("Remesa")
        .number("Tamano")
        .alpha("Huella", 64)
        .key({"Fichero"})
        .build();
}

CatalogueEntry tmpdevol()
{
    // The returns read from a bank's returns file; Socio is the debtor's reference as the bank
    // gives it back (the student's code).
    return TableSpec("tmpdevol", TableScope::Work)
        .alpha("Socio", 12)
        .alpha("Nombre", 35)
        .alpha("Recibo", 10)
        .date("Fecha")
        .number("Importe")
        .autoInc("Clave")
        .key({"Clave"})
        .build();
}

} // namespace

QVector<CatalogueEntry> receiptTables()
{
    return {recibos(), pendientea(), cobrosa(), fpago(), cuentas(), bancosb(), ficremesa(), tmpdevol()};
}
