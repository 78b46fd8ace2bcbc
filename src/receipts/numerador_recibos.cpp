/*
 * Numbers receipts from the larger of a stored counter and the highest number found in the
 * receipts table. graba takes the counter's row, computes the number, lets the caller write the
 * receipt and only then stores the counter, all in one transaction. To keep long runs fast, it
 * remembers the row it has taken and the highest number per series, each tied to marks of the
 * transaction or hold it was obtained under, so a stale memory is dropped instead of used.
 * ContadoresReservados holds the record lock across such a run.
 */
#include "receipts/numerador_recibos.h"

#include "engine/backend.h"
#include "engine/database.h"
#include "engine/row_statement.h"
#include "engine/table.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// The counter of the parameters' current row as the database holds it now, whatever the cursor
// last read; 0 without a row.
double contadorGuardado(engine::Table& params, const QString& campo)
{
    if (params.isEmpty())
        return 0;
    engine::Database& curso = params.database();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(curso.backend().columnName(campo),
                                 engine::quoteName(engine::tableKey(params.definition().name)),
                                 curso.backend().rowIdColumn());
    QSqlQuery query = curso.runCached(sql, {params.bookmark().id});
    const double contador = query.next() ? query.value(0).toDouble() : 0;
    // The statement is cached and outlives this call, so its read is closed here.
    query.finish();
    return contador;
}

} // namespace

NumeradorRecibos::NumeradorRecibos(engine::Table& params) : m_params(params) {}

NumeradorRecibos::~NumeradorRecibos() = default;

void NumeradorRecibos::escribeCon(const engine::Table& recibos)
{
    m_recibos = &recibos;
    // Highest numbers remembered under another cursor's hold say nothing about this one.
    m_mayores.reset();
}

std::optional<quint64> NumeradorRecibos::holdDeRecibos() const
{
    return m_recibos ? m_recibos->tableHold() : std::nullopt;
}

void NumeradorRecibos::sigueMayor(const QString& serie, double numero)
{
    const std::optional<quint64> hold = holdDeRecibos();
    if (!hold || !m_mayores || m_mayores->hold != *hold)
        return;
    // Only a series already read is followed. Adding an unread one here would make the number just
    // given pass for the highest in the table.
    const auto mayor = m_mayores->porSerie.find(serie);
    if (mayor != m_mayores->porSerie.end())
        *mayor = std::max(*mayor, numero);
}

double NumeradorRecibos::mayorFactura(const QString& serie)
{
    const std::optional<quint64> hold = holdDeRecibos();
    // In a run within one transaction, the first receipt finds no hold and reads the table, the
    // second reads it under the hold and remembers the result, and later ones answer from memory.
    if (hold && m_mayores && m_mayores->hold == *hold) {
        const auto mayor = m_mayores->porSerie.constFind(serie);
        if (mayor != m_mayores->porSerie.cend())
            return *mayor;
    }
    const double mayor = leeMayorFactura(serie);
    if (hold) {
        // A different hold discards the numbers of every series, since others may have written
        // receipts in between.
        if (!m_mayores || m_mayores->hold != *hold)
            m_mayores = Mayores{*hold, {}};
        m_mayores->porSerie.insert(serie, mayor);
    }
    return mayor;
}

double NumeradorRecibos::leeMayorFactura(const QString& serie)
{
    engine::Database& curso = m_params.database();
    if (!m_mayorFactura) {
        // Compared with the collation of the "serfac" index, so that the index answers.
        m_mayorFactura = curso.prepareRowStatement(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?%4")
                .arg(curso.backend().columnName(QStringLiteral("Factura")),
                     engine::quoteName(engine::tableKey(QStringLiteral("recibos.db"))),
                     curso.backend().columnName(QStringLiteral("Serie")),
                     curso.backend().collate(engine::Collation::Names)));
    }
    m_mayorFactura->bind(0, engine::FieldKind::Alpha, serie);
    const engine::RowStatement::Reading lectura(*m_mayorFactura);
    // MAX over no rows still returns one row, with a null that converts to 0.
    return m_mayorFactura->next() ? m_mayorFactura->valueAt(0, engine::FieldKind::Number).toDouble() : 0;
}

bool NumeradorRecibos::tieneLaFila() const
{
    const engine::Database& curso = m_params.database();
    // All must match: the same row, the same transaction still running, and no rollback since, as
    // a rollback to a savepoint may have released the row lock.
    return m_filaTomada && curso.inTransaction() && m_filaTomada->fila == m_params.bookmark().id &&
           m_filaTomada->transaccion == curso.transactionSerial() && m_filaTomada->rewinds == curso.rewinds();
}

void NumeradorRecibos::anotaFilaTomada()
{
    const engine::Database& curso = m_params.database();
    // Outside a caller's transaction the commit has just ended the row lock, so there is nothing
    // to remember.
    if (curso.inTransaction())
        m_filaTomada = FilaTomada{m_params.bookmark().id, curso.transactionSerial(), curso.rewinds()};
    else
        m_filaTomada.reset();
}

QString NumeradorRecibos::campoContador(const QString& serie)
{
    if (serie == QLatin1String("A"))
        return QStringLiteral("Reciboa");
    if (serie == QLatin1String("B"))
        return QStringLiteral("Recibo");
    throw engine::DbError(engine::ErrorCode::General, QStringLiteral("Serie de recibo desconocida: %1").arg(serie));
}

double NumeradorRecibos::siguiente(const QString& serie)
{
    const double contador = m_params.isEmpty() ? 0 : m_params.field(campoContador(serie)).asFloat();
    // With the counter at 120 and a highest receipt of 125 the result is 126; with 130 and 125 it
    // is 131. Nothing is reserved by asking.
    return std::max(contador, mayorFactura(serie)) + 1;
}

double NumeradorRecibos::graba(const QString& serie, const std::function<void(double numero)>& escribe)
{
    // Resolved first, so an unknown series throws before any transaction or lock is taken.
    const QString contador = campoContador(serie);
    engine::TransactionGuard transaccion(m_params.database());
    try {
        // Desktops sharing a server take the counter's row in turn until each one commits (on
        // SQLite the write transaction already does); editing then takes the parameters' lock and
        // reads the counter again. A receipt numbered earlier in the caller's transaction, and not
        // undone, already holds the row until that transaction ends.
        if (!m_params.isEmpty() && !tieneLaFila())
            m_params.database().lockRowForWrite(m_params.definition().name, m_params.bookmark().id);
        m_params.edit();
        // Computed after edit has reread the counter; earlier, it could repeat a number another
        // desktop has just used.
        const double numero = siguiente(serie);
        escribe(numero);
        // Must follow the write, so that the remembered highest includes this receipt when the
        // next one is numbered.
        sigueMayor(serie, numero);
        m_params.field(contador).setValue(numero);
        m_params.post();
        transaccion.commit();
        anotaFilaTomada();
        return numero;
    } catch (...) {
        if (m_params.isEditing())
            m_params.cancel();
        throw;
    }
}

void NumeradorRecibos::reservaHasta(const QString& serie, double numero)
{
    const QString contador = campoContador(serie);
    engine::TransactionGuard transaccion(m_params.database());
    try {
        // As in graba: the counter's row in turn on a server, then its stored value.
        if (!m_params.isEmpty())
            m_params.database().lockRowForWrite(m_params.definition().name, m_params.bookmark().id);
        // Compares with the stored value because the cursor may hold an older one. With 120
        // stored, 125 raises it, while 110 leaves the row unedited.
        if (contadorGuardado(m_params, contador) < numero) {
            m_params.edit();
            // Checked again on the value seen in edit, so the counter cannot be lowered.
            if (m_params.field(contador).asFloat() < numero)
                m_params.field(contador).setValue(numero);
            m_params.post();
        }
        transaccion.commit();
    } catch (...) {
        if (m_params.isEditing())
            m_params.cancel();
        throw;
    }
}

ContadoresReservados::ContadoresReservados(engine::Table& params) : m_params(params)
{
    if (params.isEmpty())
        return;
    const qint64 fila = params.bookmark().id;
    params.database().locks().acquire(params.definition().name, fila);
    // Set only once the lock is acquired; -1 tells the destructor there is nothing to release.
    m_fila = fila;
}

ContadoresReservados::~ContadoresReservados()
{
    if (m_fila < 0)
        return;
    // An exception leaving a destructor would end the program, so a failed release is swallowed.
    try {
        m_params.database().locks().release(m_params.definition().name, m_fila);
    } catch (...) {
    }
}
