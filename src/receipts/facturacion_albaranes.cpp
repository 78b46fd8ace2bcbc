#include "receipts/facturacion_albaranes.h"

#include "data/helpers_numeros.h"
#include "data/modules.h"
#include "data/totales_documento.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/query.h"
#include "engine/table.h"
#include "receipts/grabador_recibos.h"
#include "receipts/numerador_recibos.h"
#include "receipts/recibo_generado.h"

#include <QHash>

#include <optional>
#include <utility>

namespace {

const QString kSerieAlbaranes = QStringLiteral("A");

struct AlumnoFacturado {
    QString codigo;
    QString nombre;
    QString eb;
    // Bank payers ("B") take series "A", everyone else series "B".
    QString serie() const { return eb == QLatin1String("B") ? QStringLiteral("A") : QStringLiteral("B"); }
};

// The student had no note left to invoice: his transaction is undone and nothing is reported.
struct SinAlbaranes {};

QVector<AlumnoFacturado> alumnosDelRango(engine::Database& curso, const QString& desde, const QString& hasta)
{
    engine::Table alumnos(curso, QStringLiteral("alumnos.db"));
    alumnos.setRange({desde}, {hasta});
    alumnos.open();
    QVector<AlumnoFacturado> rango;
    for (alumnos.first(); !alumnos.eof(); alumnos.next())
        rango << AlumnoFacturado{alumnos.field(QStringLiteral("Codigo")).asString(),
                                 alumnos.field(QStringLiteral("Nombre")).asString(),
                                 alumnos.field(QStringLiteral("Eb")).asString()};
    return rango;
}

// The numbers of the open notes of series "A" dated up to `hasta`, by student, in one reading.
QHash<QString, QVector<double>> albaranesAbiertos(engine::Database& curso, const QDate& hasta)
{
    engine::Query consulta(curso);
    consulta.setSql(QStringLiteral("SELECT Cliente, Albaran FROM CABALB.DB WHERE Serie = :serie AND Serief IS NULL "
                                   "AND Factura = :abierto AND Fecha <= :hasta ORDER BY Albaran"));
    consulta.setParam(QStringLiteral("serie"), kSerieAlbaranes);
    consulta.setParam(QStringLiteral("abierto"), 0);
    consulta.setParam(QStringLiteral("hasta"), hasta);
    consulta.open();
    QHash<QString, QVector<double>> porAlumno;
    for (consulta.first(); !consulta.eof(); consulta.next())
        porAlumno[consulta.field(QStringLiteral("Cliente")).asString()]
            << consulta.field(QStringLiteral("Albaran")).asFloat();
    return porAlumno;
}

// Inside a student's transaction: marks the notes read before that are still open with the
// receipt, and sums the amounts of their lines. Each cursor is ranged to one note before it reads.
class MarcadorAlbaranes {
public:
    explicit MarcadorAlbaranes(engine::Database& curso)
        : m_albaran(curso, QStringLiteral("CABALB.DB")), m_lineas(curso, QStringLiteral("LINALB.DB"))
    {
        m_lineas.setIndexName(QStringLiteral("ialbaran"));
    }

    // The total, without VAT, of the notes it marked; SinAlbaranes when none was still open.
    double marca(const QVector<double>& albaranes, const QString& serie, double numero, const QDate& fecha)
    {
        double total = 0;
        bool marcado = false;
        for (const double albaran : albaranes) {
            if (!m_albaran.rangeToKey({kSerieAlbaranes, albaran}))
                continue;
            // Taken before it is read: another desktop may have invoiced it since it was listed,
            // and a line saved on it waits for this transaction (its header is taken first).
            m_albaran.edit();
            if (!sigueAbierto()) {
                m_albaran.cancel();
                continue;
            }
            total += importeDe(albaran);
            m_albaran.field(QStringLiteral("Factura")).setValue(numero);
            m_albaran.field(QStringLiteral("Serief")).setValue(serie);
            m_albaran.field(QStringLiteral("Marca")).setValue(QStringLiteral("F"));
            m_albaran.field(QStringLiteral("Fechafac")).setValue(fecha);
            m_albaran.post();
            marcado = true;
        }
        if (!marcado)
            throw SinAlbaranes{};
        return redondea(total, 2);
    }

    void cancela() { m_albaran.cancel(); }

private:
    bool sigueAbierto()
    {
        return m_albaran.field(QStringLiteral("Serief")).asString().isEmpty() &&
               m_albaran.field(QStringLiteral("Factura")).asFloat() == 0;
    }

    // The sum of the amounts of the note's lines, without VAT.
    double importeDe(double albaran)
    {
        m_lineas.rangeToKey({kSerieAlbaranes, albaran});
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

    engine::Table m_albaran;
    engine::Table m_lineas;
};

ReciboGenerado reciboDe(const AlumnoFacturado& alumno, const OpcionesFacturacion& opciones, double numero,
                        double total)
{
    ReciboGenerado recibo =
        ReciboGenerado::de({alumno.serie(), numero, opciones.fecha}, {alumno.codigo, alumno.nombre, alumno.eb}, total);
    recibo.albaranes = true;
    return recibo;
}

// Whether the database holds the note invoiced, asked through a connection of its own (the run's
// may be gone); nothing when it cannot be reached.
std::optional<bool> facturadoEnLaBase(const engine::Database& curso, double albaran)
{
    try {
        engine::Database otra(curso.alias(), curso.params());
        engine::Table notas(otra, QStringLiteral("CABALB.DB"));
        if (!notas.rangeToKey({kSerieAlbaranes, albaran}))
            return false;
        return notas.field(QStringLiteral("Factura")).asFloat() != 0;
    } catch (const engine::DbError&) {
        return std::nullopt;
    }
}

} // namespace

QString ResultadoFacturacion::mensaje() const
{
    QStringList lineas;
    if (!fallos.isEmpty()) {
        lineas << QStringLiteral("No se han facturado los albaranes de:");
        for (const AlumnoNoFacturado& fallo : fallos)
            lineas << QStringLiteral("%1 %2: %3").arg(fallo.codigo, fallo.nombre, fallo.motivo);
    }
    if (detenida) {
        if (!lineas.isEmpty())
            lineas << QString();
        const QString grabados = recibos == 1 ? QStringLiteral("1 recibo grabado")
                                              : QStringLiteral("%1 recibos grabados").arg(recibos);
        lineas << QStringLiteral("La facturación se ha detenido en el alumno %1 %2, con %3: %4")
                      .arg(detenida->codigo, detenida->nombre, grabados, detenida->motivo)
               << QStringLiteral("Vuelva a abrir el programa y repita la facturación: solo se facturan los albaranes "
                                 "que siguen abiertos, ninguno dos veces.");
    }
    return lineas.join(QLatin1Char('\n'));
}

FacturacionAlbaranes::FacturacionAlbaranes(OpcionesFacturacion opciones) : m_opciones(std::move(opciones)) {}

ResultadoFacturacion FacturacionAlbaranes::ejecuta()
{
    engine::Table& params = dm1()->dataset(QStringLiteral("params"));
    engine::Database& curso = params.database();
    const QHash<QString, QVector<double>> abiertos = albaranesAbiertos(curso, m_opciones.hasta);
    const ContadoresReservados reservados(params);
    NumeradorRecibos numerador(params);
    GrabadorRecibos grabador(curso);
    numerador.escribeCon(grabador.recibos());
    MarcadorAlbaranes marcador(curso);
    const auto cancela = [&] {
        try {
            marcador.cancela();
            grabador.cancela();
        } catch (const engine::DbError&) {
            // A connection that is gone has nothing left to cancel.
        }
    };
    ResultadoFacturacion resultado;
    for (const AlumnoFacturado& alumno : alumnosDelRango(curso, m_opciones.desde, m_opciones.hastaAlumno)) {
        if (alAvanzar)
            alAvanzar(alumno.codigo, alumno.nombre);
        const QVector<double> albaranes = abiertos.value(alumno.codigo);
        if (albaranes.isEmpty())
            continue;
        try {
            // A proof is laid out with everything written, then all of it is undone.
            std::optional<engine::TransactionGuard> prueba;
            if (!m_opciones.marcar)
                prueba.emplace(curso);
            const double numero = numerador.graba(alumno.serie(), [&](double numero) {
                const double total = marcador.marca(albaranes, alumno.serie(), numero, m_opciones.fecha);
                grabador.graba(reciboDe(alumno, m_opciones, numero, total));
            });
            if (prueba && alComponerPrueba)
                alComponerPrueba(alumno.serie(), numero);
            ++resultado.recibos;
        } catch (const SinAlbaranes&) {
            cancela();
        } catch (const engine::DbError& error) {
            cancela();
            const AlumnoNoFacturado fallo{alumno.codigo, alumno.nombre, error.error().displayText()};
            if (!error.is(engine::ErrorCode::ConnectionLost)) {
                resultado.fallos << fallo;
                continue;
            }
            // A commit without answer: the database says whether the student was invoiced.
            if (m_opciones.marcar && facturadoEnLaBase(curso, albaranes.first()).value_or(false))
                ++resultado.recibos;
            else
                resultado.fallos << AlumnoNoFacturado{alumno.codigo, alumno.nombre,
                                                      QStringLiteral("quedan abiertos por la conexión perdida")};
            resultado.detenida = fallo;
            break;
        } catch (const engine::Abort&) {
            cancela();
            resultado.fallos << AlumnoNoFacturado{alumno.codigo, alumno.nombre, QString()};
        }
    }
    return resultado;
}
