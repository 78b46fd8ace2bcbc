#include "receipts/borrado_recibos.h"

#include "backoffice/caja_automatica.h"
#include "engine/database.h"
#include "engine/table.h"
#include "receipts/numerador_recibos.h"

#include <algorithm>
#include <optional>

namespace {

const QString kSerie = QStringLiteral("Serie");
const QString kFactura = QStringLiteral("Factura");

// A cursor of its own on a table of the course, in the order of `indice` (Serie, Factura first),
// limited to the series and the numbers from `desde` to `hasta`.
void abreRango(engine::Table& tabla, const QString& indice, const QString& serie, double desde, double hasta)
{
    tabla.setIndexName(indice);
    tabla.open();
    tabla.setRange({serie, desde}, {serie, hasta});
}

// Deletes every row of the view, one by one, each after the check that nobody else edits it.
void borraTodas(engine::Table& tabla)
{
    for (tabla.last(); !tabla.isEmpty(); tabla.last())
        tabla.deleteRecord();
}

// The delivery notes invoiced by the receipt become uninvoiced again.
void liberaAlbaranes(engine::Table& albaranes, const QString& serie, double factura)
{
    albaranes.setRange({serie, factura}, {serie, factura});
    // Each note leaves the range when posted.
    for (albaranes.first(); !albaranes.isEmpty(); albaranes.first()) {
        albaranes.edit();
        try {
            albaranes.field(QStringLiteral("Serief")).clear();
            albaranes.field(QStringLiteral("Fechafac")).clear();
            albaranes.field(QStringLiteral("Marca")).clear();
            albaranes.field(kFactura).setValue(0);
            albaranes.post();
        } catch (...) {
            albaranes.cancel();
            throw;
        }
    }
}

} // namespace

const QString BorradoRecibos::kErrorBorrado = QStringLiteral("Error al borrar recibo");
const QString BorradoRecibos::kNumeroNoValido = QStringLiteral("Número de recibo no válido");

std::optional<double> BorradoRecibos::numeroRecibo(const QString& texto)
{
    bool ok = false;
    const qlonglong numero = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<double>(static_cast<double>(numero)) : std::nullopt;
}

BorradoRecibos::BorradoRecibos(engine::Table& params) : m_params(params), m_curso(params.database()) {}

int BorradoRecibos::borraRecibos(const QString& serie, double desde, double hasta)
{
    engine::Table recibos(m_curso, QStringLiteral("recibos.db"));
    abreRango(recibos, QStringLiteral("serfac"), serie, desde, hasta);
    double mayor = 0;
    QList<double> conAlbaranes;
    for (recibos.first(); !recibos.eof(); recibos.next()) {
        const double factura = recibos.field(kFactura).asFloat();
        mayor = std::max(mayor, factura);
        if (recibos.field(QStringLiteral("Albaran")).asString() == QLatin1String("S"))
            conAlbaranes << factura;
    }
    if (!conAlbaranes.isEmpty()) {
        engine::Table albaranes(m_curso, QStringLiteral("CABALB.DB"));
        albaranes.setIndexName(QStringLiteral("ifactura")); // Serief, Factura, Cliente
        albaranes.open();
        for (double factura : conAlbaranes)
            liberaAlbaranes(albaranes, serie, factura);
    }
    const int borrados = recibos.recordCount();
    borraTodas(recibos);

    engine::Table pendientes(m_curso, QStringLiteral("pendientea.DB"));
    abreRango(pendientes, QStringLiteral("serfac"), serie, desde, hasta);
    borraTodas(pendientes);
    engine::Table cobros(m_curso, QStringLiteral("cobrosa.db"));
    abreRango(cobros, QStringLiteral("cobfac"), serie, desde, hasta);
    borraTodas(cobros);
    CajaAutomatica caja(m_curso);
    if (desde == hasta)
        caja.borra(serie, desde);
    else
        caja.borraRango(serie, desde, hasta);

    if (borrados > 0)
        NumeradorRecibos(m_params).reservaHasta(serie, mayor);
    return borrados;
}

BorradoRecibos::Resultado BorradoRecibos::borra(const QString& serie, double factura)
{
    Resultado resultado;
    try {
        engine::TransactionGuard transaccion(m_curso);
        resultado.recibos = borraRecibos(serie, factura, factura);
        transaccion.commit();
        resultado.hecho = true;
    } catch (const engine::DbError& e) {
        resultado.error = kErrorBorrado + QLatin1Char('\n') + e.error().displayText();
    }
    return resultado;
}

int BorradoRecibos::borraVarios(const QList<ReciboABorrar>& recibos,
                                const std::function<bool(const ReciboABorrar&)>& confirma,
                                const std::function<void(const ReciboABorrar&, const QString&)>& alFallar)
{
    int borrados = 0;
    for (const ReciboABorrar& recibo : recibos) {
        if (!confirma(recibo))
            continue;
        const Resultado resultado = borra(recibo.serie, recibo.factura);
        if (resultado.hecho)
            borrados += resultado.recibos;
        else
            alFallar(recibo, resultado.error);
    }
    return borrados;
}

BorradoRecibos::Resultado BorradoRecibos::borraRango(const QString& serie, const QString& desde, const QString& hasta)
{
    Resultado resultado;
    const std::optional<double> primero = numeroRecibo(desde);
    const std::optional<double> ultimo = numeroRecibo(hasta);
    if (!primero || !ultimo) {
        resultado.error = kNumeroNoValido;
        return resultado;
    }
    if (*primero > *ultimo) {
        resultado.hecho = true;
        return resultado;
    }
    try {
        engine::TransactionGuard transaccion(m_curso);
        resultado.recibos = borraRecibos(serie, *primero, *ultimo);
        transaccion.commit();
        resultado.hecho = true;
    } catch (const engine::DbError& e) {
        resultado.error = e.error().displayText();
    }
    return resultado;
}
