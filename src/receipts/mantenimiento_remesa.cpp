/*
 * Undoes or corrects collections that belong to a bank remittance, keeping three places in step:
 * the collections, the pending charges and the automatic cash rows. Cancelling a whole remittance
 * and deleting one collection share devuelveCargo, which rebuilds the charge from the collection's
 * current row, so it has to run while that row still exists. Both report a database error as text
 * in their result, whereas registraImporte rethrows it after putting the caller's cursor back in
 * edit.
 */
#include "receipts/mantenimiento_remesa.h"

#include "backoffice/caja_automatica.h"
#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"

namespace {

const QString kCobros = QStringLiteral("cobrosa.db");
const QString kPendientes = QStringLiteral("pendientea.DB");
const QString kRemesa = QStringLiteral("Remesa");
const QString kImporte = QStringLiteral("Importe");

QString texto(engine::Table& t, const QString& campo) { return t.field(campo).asString().trimmed(); }

void copia(engine::Table& de, const QString& campoDe, engine::Table& a, const QString& campoA)
{
    a.field(campoA).setValue(de.field(campoDe).value());
}

// The pending charge a collection of a remittance came from, appended to `pendientes` and posted:
// its series, student, number, detail lines, Dca and Dseg, and the collected amount still due.
void devuelveCargo(engine::Table& cobro, engine::Table& pendientes, engine::Table& alumnos)
{
    // Reads whatever row `cobro` stands on and leaves that cursor where it is, so anula can call
    // it inside its loop.
    pendientes.append();
    for (const char* campo : {"Serie", "Cliente", "Factura", "Eb", "Dca", "Dseg"})
        copia(cobro, QLatin1String(campo), pendientes, QLatin1String(campo));
    const QString cliente = texto(cobro, QStringLiteral("Cliente"));
    const QString nombre =
        alumnos.lookup({QStringLiteral("Codigo")}, {cliente}, QStringLiteral("Nombre")).toString();
    // Cut to the field's own size, so a longer student name fits the pending charge.
    pendientes.field(QStringLiteral("Nomcli")).setValue(nombre.left(pendientes.field(QStringLiteral("Nomcli")).size()));
    copia(cobro, QStringLiteral("Fecha"), pendientes, QStringLiteral("Fechafra"));
    // Diario decides which detail is copied: "M" has a concept and six numbered lines under other
    // names in the charge, while any other value has nine groups of Des, D and P fields with the
    // same names on both sides and is stored as "D".
    if (texto(cobro, QStringLiteral("Diario")) == QLatin1String("M")) {
        copia(cobro, QStringLiteral("Concepto"), pendientes, QStringLiteral("Descripcion"));
        for (int i = 1; i <= 6; ++i)
            copia(cobro, QStringLiteral("Concepto%1").arg(i), pendientes, QStringLiteral("Descripcion%1").arg(i));
        pendientes.field(QStringLiteral("Diario")).setValue(QStringLiteral("M"));
    } else {
        for (int i = 1; i <= 9; ++i)
            for (const char* prefijo : {"Des", "D", "P"}) {
                const QString campo = QLatin1String(prefijo) + dosCifras(i);
                copia(cobro, campo, pendientes, campo);
            }
        pendientes.field(QStringLiteral("Diario")).setValue(QStringLiteral("D"));
    }
    // Total and Pendiente both take the collected amount: a collection of 30 comes back as a
    // charge of 30 with 30 still due.
    const double importe = cobro.field(kImporte).asFloat();
    pendientes.field(QStringLiteral("Total")).setValue(importe);
    pendientes.field(QStringLiteral("Pendiente")).setValue(importe);
    pendientes.post();
}

MantenimientoRemesa::Resultado fallo(const QString& error)
{
    MantenimientoRemesa::Resultado resultado;
    resultado.error = error;
    return resultado;
}

} // namespace

MantenimientoRemesa::MantenimientoRemesa(engine::Database& curso) : m_curso(curso) {}

std::optional<double> MantenimientoRemesa::numeroRemesa(const QString& texto)
{
    bool ok = false;
    // The whole text must be a number: " 45 " gives 45, while "45a" and "4,5" fail the conversion
    // and give nothing.
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    if (!ok || numero <= 0)
        return std::nullopt;
    return static_cast<double>(numero);
}

MantenimientoRemesa::Resultado MantenimientoRemesa::anula(double remesa)
{
    if (remesa <= 0)
        return fallo(QStringLiteral("Indique el número de remesa"));
    Resultado resultado;
    try {
        engine::TransactionGuard transaccion(m_curso);
        engine::Table cobros(m_curso, kCobros);
        cobros.setIndexName(QStringLiteral("iremesa"));
        cobros.open();
        // The range works on the iremesa index chosen above, and both the loop and the final
        // deleteAll depend on it to stay within this remittance.
        cobros.setRange({remesa}, {remesa});
        engine::Table pendientes(m_curso, kPendientes);
        pendientes.open();
        engine::Table alumnos(m_curso, QStringLiteral("alumnos.db"));
        alumnos.open();
        for (cobros.first(); !cobros.eof(); cobros.next()) {
            devuelveCargo(cobros, pendientes, alumnos);
            ++resultado.cobros;
        }
        CajaAutomatica(m_curso).borraRemesa(remesa);
        // Deleted only after the loop, so that no row vanishes under the cursor while it advances.
        // A remittance without collections passes through here too and ends as done with a count
        // of 0.
        cobros.deleteAll();
        transaccion.commit();
    } catch (const engine::DbError& e) {
        // A fresh result is returned, so if the third collection fails the count reads 0 and not
        // the 2 already put back.
        return fallo(e.error().displayText());
    }
    resultado.hecho = true;
    return resultado;
}

MantenimientoRemesa::Resultado MantenimientoRemesa::suprimeCobro(double clave)
{
    Resultado resultado;
    try {
        engine::TransactionGuard transaccion(m_curso);
        engine::Table cobros(m_curso, kCobros);
        cobros.open();
        // The row is looked up again by its key because it may have been deleted, or its Remesa
        // cleared, since the office saw it.
        if (!cobros.locate(QStringLiteral("Clave"), clave) || cobros.field(kRemesa).asFloat() <= 0)
            return fallo(QStringLiteral("El cobro ya no está en ninguna remesa"));
        engine::Table pendientes(m_curso, kPendientes);
        pendientes.open();
        engine::Table alumnos(m_curso, QStringLiteral("alumnos.db"));
        alumnos.open();
        devuelveCargo(cobros, pendientes, alumnos);
        // Series, number, remittance and amount are read from the collection itself, so the cash
        // row goes before the record is deleted.
        CajaAutomatica(m_curso).borraDeRemesa(texto(cobros, QStringLiteral("Serie")),
                                              cobros.field(QStringLiteral("Factura")).asFloat(),
                                              cobros.field(kRemesa).asFloat(), cobros.field(kImporte).asFloat());
        cobros.deleteRecord();
        transaccion.commit();
    } catch (const engine::DbError& e) {
        return fallo(e.error().displayText());
    }
    resultado.hecho = true;
    resultado.cobros = 1;
    return resultado;
}

void MantenimientoRemesa::registraImporte(engine::Table& cobros)
{
    engine::Database& curso = cobros.database();
    // Rounded to two decimals once, so that the collection and the cash row receive the same
    // figure.
    const double importe = redondea(cobros.field(kImporte).asFloat(), 2);
    const QVariant clave = cobros.field(QStringLiteral("Clave")).value();
    const QString serie = texto(cobros, QStringLiteral("Serie"));
    const double factura = cobros.field(QStringLiteral("Factura")).asFloat();
    const double remesa = cobros.field(kRemesa).asFloat();
    // The cash row carries the amount as it was stored, which tells it from another of the receipt.
    engine::Table guardado(curso, kCobros);
    guardado.open();
    // Read through a second table because `cobros` is in edit and its field already holds the
    // typed amount.
    const double anterior = guardado.lookup({QStringLiteral("Clave")}, {clave}, kImporte).toDouble();

    curso.startTransaction();
    try {
        cobros.field(kImporte).setValue(importe);
        cobros.post();
        CajaAutomatica(curso).cambiaImporteDeRemesa(serie, factura, remesa, anterior, importe);
        curso.commit();
    } catch (...) {
        try {
            curso.rollback();
            // If the post had gone through before the failure, the cursor has left edit and shows
            // a row that was rolled back: it is refreshed, found again by key and given the typed
            // amount. If the post itself failed, the edit is still open and stays as it is.
            if (!cobros.isEditing()) {
                cobros.refresh();
                if (cobros.locate(QStringLiteral("Clave"), clave)) {
                    cobros.edit();
                    cobros.field(kImporte).setValue(importe);
                }
            }
        } catch (...) {
        }
        // Errors while restoring the cursor are swallowed above, so the caller gets the one that
        // made the operation fail.
        throw;
    }
}
