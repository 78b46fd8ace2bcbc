#include "receipts/facturacion_albaranes.h"

#include "data/helpers_numeros.h"
#include "data/modules.h"
#include "data/totales_documento.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "receipts/numerador_recibos.h"
#include "receipts/recibo_generado.h"

#include <optional>
#include <utility>

namespace {

struct AlumnoFacturado {
    QString codigo;
    QString nombre;
    QString eb;
    // Bank payers ("B") take series "A", everyone else series "B".
    QString serie() const { return eb == QLatin1String("B") ? QStringLiteral("A") : QStringLiteral("B"); }
};

// The student had no note to invoice: his transaction is undone and nothing is reported.
struct SinAlbaranes {};

QVector<AlumnoFacturado> alumnosDelRango(engine::Database& curso, const QString& desde, const QString& hasta)
{
    engine::Table alumnos(curso, QStringLiteral("alumnos.db"));
    alumnos.open();
    alumnos.setRange({desde}, {hasta});
    QVector<AlumnoFacturado> rango;
    for (alumnos.first(); !alumnos.eof(); alumnos.next())
        rango << AlumnoFacturado{alumnos.field(QStringLiteral("Codigo")).asString(),
                                 alumnos.field(QStringLiteral("Nombre")).asString(),
                                 alumnos.field(QStringLiteral("Eb")).asString()};
    return rango;
}

// The cursors one student's invoicing writes through, on the course's connection.
class EscritorFacturacion {
public:
    explicit EscritorFacturacion(engine::Database& curso)
        : m_abiertos(curso, QStringLiteral("CABALB.DB")), m_albaranes(curso, QStringLiteral("CABALB.DB")),
          m_lineas(curso, QStringLiteral("LINALB.DB")), m_recibos(curso, QStringLiteral("recibos.db")),
          m_pendientes(curso, QStringLiteral("pendientea.DB"))
    {
        m_abiertos.open();
        m_abiertos.setIndexName(QStringLiteral("ifactura"));
        m_albaranes.open();
        m_lineas.open();
        m_lineas.setIndexFieldNames(QStringLiteral("Serie;Albaran"));
        m_recibos.open();
        m_pendientes.open();
    }

    // The student's open notes (no receipt series, receipt 0), as (series, number).
    QVector<std::pair<QString, double>> abiertos(const QString& alumno)
    {
        m_abiertos.setRange({QString(), 0, alumno}, {QString(), 0, alumno});
        QVector<std::pair<QString, double>> notas;
        for (m_abiertos.first(); !m_abiertos.eof(); m_abiertos.next())
            notas << std::pair{m_abiertos.field(QStringLiteral("Serie")).asString(),
                               m_abiertos.field(QStringLiteral("Albaran")).asFloat()};
        return notas;
    }

    // Inside the student's transaction: marks his open notes of series "A" dated up to `hasta`
    // with the receipt, and writes the receipt and its pending charge. SinAlbaranes when none.
    void escribe(const AlumnoFacturado& alumno, const OpcionesFacturacion& opciones, double numero)
    {
        const QString serie = alumno.serie();
        double total = 0;
        bool marcado = false;
        for (const auto& [serieAlbaran, albaran] : abiertos(alumno.codigo)) {
            if (serieAlbaran != QLatin1String("A") || !m_albaranes.findKey({serieAlbaran, albaran}))
                continue;
            if (m_albaranes.field(QStringLiteral("Fecha")).asDate() > opciones.hasta)
                continue;
            total += importeDe(serieAlbaran, albaran);
            m_albaranes.edit();
            m_albaranes.field(QStringLiteral("Factura")).setValue(numero);
            m_albaranes.field(QStringLiteral("Serief")).setValue(serie);
            m_albaranes.field(QStringLiteral("Marca")).setValue(QStringLiteral("F"));
            m_albaranes.field(QStringLiteral("Fechafac")).setValue(opciones.fecha);
            m_albaranes.post();
            marcado = true;
        }
        if (!marcado)
            throw SinAlbaranes{};
        total = redondea(total, 2);

        const auto comunes = [&](engine::Table& tabla) {
            tabla.field(QStringLiteral("Serie")).setValue(serie);
            tabla.field(QStringLiteral("Factura")).setValue(numero);
            tabla.field(QStringLiteral("Cliente")).setValue(alumno.codigo);
            tabla.field(QStringLiteral("Nomcli")).setValue(alumno.nombre);
            tabla.field(QStringLiteral("Eb")).setValue(alumno.eb);
            tabla.field(QStringLiteral("Fechafra")).setValue(opciones.fecha);
            tabla.field(QStringLiteral("Vto")).setValue(opciones.fecha);
            tabla.field(QStringLiteral("Total")).setValue(total);
            tabla.field(QStringLiteral("Pendiente")).setValue(total);
        };
        m_recibos.append();
        comunes(m_recibos);
        m_recibos.field(QStringLiteral("Albaran")).setValue(QStringLiteral("S"));
        m_recibos.field(QStringLiteral("Enletra")).setValue(ReciboGenerado::enLetras(total));
        m_recibos.post();
        m_pendientes.append();
        comunes(m_pendientes);
        m_pendientes.field(QStringLiteral("Descripcion"))
            .setValue(QStringLiteral("N/Recibo:") + QString::number(numero, 'f', 0));
        m_pendientes.post();
    }

    // After a failure: nothing left in edit.
    void cancela()
    {
        m_albaranes.cancel();
        m_recibos.cancel();
        m_pendientes.cancel();
    }

    const engine::Table& recibos() const { return m_recibos; }

private:
    // The sum of the amounts of the note's lines, without VAT.
    double importeDe(const QString& serie, double albaran)
    {
        m_lineas.setRange({serie, albaran}, {serie, albaran});
        double importe = 0;
        for (m_lineas.first(); !m_lineas.eof(); m_lineas.next()) {
            DatosLinea linea;
            linea.cantidad = m_lineas.field(QStringLiteral("Cantidad")).asFloat();
            linea.precio = m_lineas.field(QStringLiteral("Precio")).asFloat();
            linea.dto = m_lineas.field(QStringLiteral("Dto")).asFloat();
            linea.pcoste = m_lineas.field(QStringLiteral("Pcoste")).asFloat();
            importe += calculaLineaVenta(linea).importe;
        }
        return importe;
    }

    engine::Table m_abiertos;
    engine::Table m_albaranes;
    engine::Table m_lineas;
    engine::Table m_recibos;
    engine::Table m_pendientes;
};

} // namespace

QString ResultadoFacturacion::mensaje() const
{
    QStringList lineas{QStringLiteral("No se han facturado los albaranes de:")};
    for (const AlumnoNoFacturado& fallo : fallos)
        lineas << QStringLiteral("%1 %2: %3").arg(fallo.codigo, fallo.nombre, fallo.motivo);
    return lineas.join(QLatin1Char('\n'));
}

FacturacionAlbaranes::FacturacionAlbaranes(OpcionesFacturacion opciones) : m_opciones(std::move(opciones)) {}

ResultadoFacturacion FacturacionAlbaranes::ejecuta()
{
    engine::Table& params = dm1()->dataset(QStringLiteral("params"));
    engine::Database& curso = params.database();
    const ContadoresReservados reservados(params);
    NumeradorRecibos numerador(params);
    EscritorFacturacion escritor(curso);
    numerador.escribeCon(escritor.recibos());
    ResultadoFacturacion resultado;
    for (const AlumnoFacturado& alumno : alumnosDelRango(curso, m_opciones.desde, m_opciones.hastaAlumno)) {
        if (alAvanzar)
            alAvanzar(alumno.codigo, alumno.nombre);
        try {
            if (escritor.abiertos(alumno.codigo).isEmpty())
                continue;
            // A proof is laid out with everything written, then all of it is undone.
            std::optional<engine::TransactionGuard> prueba;
            if (!m_opciones.marcar)
                prueba.emplace(curso);
            const double numero = numerador.graba(
                alumno.serie(), [&](double numero) { escritor.escribe(alumno, m_opciones, numero); });
            if (prueba && alComponerPrueba)
                alComponerPrueba(alumno.serie(), numero);
            ++resultado.recibos;
        } catch (const SinAlbaranes&) {
            escritor.cancela();
        } catch (const engine::DbError& error) {
            escritor.cancela();
            resultado.fallos << AlumnoNoFacturado{alumno.codigo, alumno.nombre, error.error().displayText()};
        } catch (const engine::Abort&) {
            escritor.cancela();
            resultado.fallos << AlumnoNoFacturado{alumno.codigo, alumno.nombre, QString()};
        }
    }
    return resultado;
}
