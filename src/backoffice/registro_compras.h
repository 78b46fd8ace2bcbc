#pragma once

#include <QDate>

namespace engine {
class Database;
class Table;
} // namespace engine

// The register of purchase and expense invoices (FRAPROV.db): how a new entry starts, its number,
// the entry remembered from one new entry to the next, the VAT and surcharge amounts of a bracket,
// and the post of an entry whose number another desktop took meanwhile. The totals are the
// dataset's calculated fields.
namespace registro_compras {

// What the last new entry accepted leaves for the next one of the same supplier; it lasts while
// the program runs, whatever course is open (all 0 at start).
struct ApunteRecordado {
    double proveedor = 0;
    double grupo = 0;
    double fpago = 0;
    double re[3] = {0, 0, 0};
};
ApunteRecordado& recordado();

// The number of a new entry: the last entry's Orden in primary order + 1, read apart from any
// window's dataset; 1 for an empty register or a number that cannot be read. Deleting the last
// entry gives its number again.
double siguienteOrden(engine::Database& curso);

// Appends a new entry to `fpro`: the next number, today's dates (entry, invoice and due date),
// expense group 1, the supplier of the filter (the remembered one when `proveedorFiltro` is 0) with
// its name, and the company's VAT and surcharge rates. `fpro` is left inserting it.
void nuevoApunte(engine::Table& fpro, double proveedorFiltro, const QDate& hoy);

// After the supplier of the current entry was checked: a new entry of the remembered supplier takes
// the remembered group, payment method and surcharge rates.
void proveedorElegido(engine::Table& fpro);

// Keeps the current new entry's supplier, group, payment method and surcharge rates.
void recuerda(engine::Table& fpro);

// Bracket 1, 2 or 3: Cuotai = VAT rate x base / 100 and Cuotar = surcharge rate x base / 100, both
// rounded to cents; an empty base or rate gives 0.
void calculaCuotas(engine::Table& fpro, int tramo);

// Posts the current entry. A new entry whose number another desktop took since it was proposed
// takes the highest number + 1 and is posted again; any other failure goes on to the caller.
void grabaApunte(engine::Table& fpro);

} // namespace registro_compras
