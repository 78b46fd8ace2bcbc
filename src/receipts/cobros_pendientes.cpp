/*
 * Collects a pending charge in two steps, with the user's changes in between. preparaCobro leaves
 * a collection being inserted, filled from the charge; registra then posts it, writes the cash
 * book and reduces or deletes the charge in one transaction. Both cursors carry the state from one
 * step to the next, so `pendiente` must still stand on the same charge when registra runs.
 */
#include "receipts/cobros_pendientes.h"
#include "data/helpers_texto.h"

#include "backoffice/caja_automatica.h"
#include "data/filas.h"
#include "data/helpers_numeros.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/table.h"

namespace {

void copia(engine::Table& de, const QString& campoDe, engine::Table& a, const QString& campoA)
{
    a.field(campoA).setValue(de.field(campoDe).value());
}

void copia(engine::Table& de, engine::Table& a, const QString& campo) { copia(de, campo, a, campo); }

// The cash-book rows of a collection whose method adds to the cash book.
void anotaEnCaja(engine::Database& curso, const MovimientoCaja& cobro)
{
    // An unknown payment method, or one whose Caja is not "S", leaves the cash book untouched
    // without being an error.
    engine::Table formas(curso, QStringLiteral("fpago.DB"));
    formas.open();
    if (!formas.locate(QStringLiteral("Codigo"), cobro.formaPago) ||
        formas.field(QStringLiteral("Caja")).asString() != QLatin1String("S"))
        return;
    CajaAutomatica caja(curso);
    caja.anota(cobro);
    if (formas.field(QStringLiteral("Nombre")).asString() == QLatin1String("VISA")) {
        // The second row cancels the first in the balance: 50 in Debe is followed by 50 in Haber.
        MovimientoCaja salida = cobro;
        salida.haber = cobro.debe;
        salida.debe = 0;
        caja.anota(salida);
    }
}

// Inside the collection's transaction: what it leaves open on its pending charge, the rest (below
// zero when more than that was collected) or nothing. The charge is taken before its amount is
// read, so that another desktop's collection of the same charge counts too.
void saldaPendiente(engine::Table& pendiente, double cobrado)
{
    pendiente.edit();
    // Rounding makes the comparison with 0 reliable: 0.3 less 0.1 would otherwise leave
    // 0.19999999999999998. Of 100, collecting 60 leaves 40, collecting 100 deletes the charge and
    // collecting 120 leaves -20.
    const double resto = redondea(pendiente.field(QStringLiteral("Pendiente")).asFloat() - cobrado, 2);
    if (resto == 0) {
        pendiente.deleteRecord();
        return;
    }
    pendiente.field(QStringLiteral("Pendiente")).setValue(resto);
    pendiente.post();
}

} // namespace

void CobrosPendientes::nuevoPendiente(engine::Table& pendientes, const QDate& hoy, const QString& alumno,
                                      const QString& nombre)
{
    pendientes.append();
    pendientes.field(QStringLiteral("Fechafra")).setValue(hoy);
    // Code and name are cut to the width of their fields.
    pendientes.field(QStringLiteral("Cliente")).setValue(alumno.left(pendientes.field(QStringLiteral("Cliente")).size()));
    pendientes.field(QStringLiteral("Nomcli")).setValue(nombre.left(pendientes.field(QStringLiteral("Nomcli")).size()));
}

void CobrosPendientes::preparaCobro(engine::Table& pendiente, engine::Table& cobros, const QDate& hoy)
{
    cobros.setIndexName(QString());
    if (cobros.hasRange())
        cobros.cancelRange();
    cobros.append();
    for (const char* campo : {"Cliente", "Serie", "Factura", "Diario", "Eb"})
        copia(pendiente, cobros, QLatin1String(campo));
    // Any kind other than "M" takes the daily branch. Fpago is not filled in here, though registra
    // reads it to decide on the cash book.
    if (pendiente.field(QStringLiteral("Diario")).asString() == QLatin1String("M")) {
        copia(pendiente, QStringLiteral("Descripcion"), cobros, QStringLiteral("Concepto"));
        for (int i = 1; i <= 3; ++i)
            copia(pendiente, QStringLiteral("Descripcion%1").arg(i), cobros, QStringLiteral("Concepto%1").arg(i));
    } else {
        for (int i = 1; i <= 9; ++i)
            for (const char* prefijo : {"Des", "D", "P"})
                copia(pendiente, cobros, QLatin1String(prefijo) + dosCifras(i));
    }
    copia(pendiente, QStringLiteral("Pendiente"), cobros, QStringLiteral("Importe"));
    cobros.field(QStringLiteral("Fecha")).setValue(hoy);
}

void CobrosPendientes::registra(engine::Table& cobros, engine::Table& pendiente)
{
    engine::Database& curso = cobros.database();
    // The typed row and the charge's position are saved before anything changes, since a failure
    // has to bring both back.
    const FilaInsertada insertado(cobros);
    const engine::Bookmark filaPendiente = pendiente.bookmark();

    MovimientoCaja movimiento;
    movimiento.fecha = cobros.field(QStringLiteral("Fecha")).asDate();
    movimiento.debe = cobros.field(QStringLiteral("Importe")).asFloat();
    movimiento.alumno = cobros.field(QStringLiteral("Cliente")).asString();
    movimiento.serie = cobros.field(QStringLiteral("Serie")).asString();
    movimiento.numero = cobros.field(QStringLiteral("Factura")).asFloat();
    movimiento.formaPago = cobros.field(QStringLiteral("Fpago")).asFloat();
    movimiento.profesor = cobros.field(QStringLiteral("Prof")).asFloat();
    movimiento.mes = static_cast<int>(cobros.field(QStringLiteral("Nmes")).asInteger());
    // The name is read now because saldaPendiente may delete the charge.
    movimiento.concepto = CajaAutomatica::conceptoCobroPendiente(
        movimiento.serie, movimiento.numero, pendiente.field(QStringLiteral("Nomcli")).asString());

    curso.startTransaction();
    try {
        cobros.post();
        anotaEnCaja(curso, movimiento);
        saldaPendiente(pendiente, movimiento.debe);
        curso.commit();
    } catch (...) {
        // Restoring goes in order: undo the tables, leave the edit, return to the charge, insert
        // the collection again. An error on the way ends the restoring and is swallowed, so that
        // the caller gets the original one.
        try {
            curso.rollback();
            if (pendiente.isEditing())
                pendiente.cancel();
            pendiente.gotoBookmark(filaPendiente);
            insertado.reinserta(cobros);
        } catch (...) {
        }
        throw;
    }
}

double CobrosPendientes::saldo(engine::Database& curso)
{
    engine::Query suma(curso);
    // Charges left below zero by an excess collection lower the total.
    suma.setSql(QStringLiteral("SELECT SUM(Pendiente) AS saldo FROM pendientea.DB"));
    suma.open();
    return redondea(suma.field(QStringLiteral("saldo")).asFloat(), 2);
}
