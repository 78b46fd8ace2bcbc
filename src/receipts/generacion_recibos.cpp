#include "receipts/generacion_recibos.h"

#include "data/modules.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/table.h"
#include "receipts/grabador_recibos.h"
#include "receipts/numerador_recibos.h"
#include "receipts/recibo_generado.h"
#include "receipts/recibos_en_la_base.h"

#include <QSet>

#include <optional>
#include <utility>

namespace {

engine::Table& tabla(const char* nombre) { return dm1()->dataset(QString::fromLatin1(nombre)); }

// Grids over the shared datasets stay still while the run changes their views.
class SinControles {
public:
    explicit SinControles(std::initializer_list<engine::Table*> tablas) : m_tablas(tablas)
    {
        for (engine::Table* t : m_tablas)
            t->disableControls();
    }
    ~SinControles()
    {
        for (engine::Table* t : m_tablas)
            t->enableControls();
    }
    SinControles(const SinControles&) = delete;
    SinControles& operator=(const SinControles&) = delete;

private:
    QVector<engine::Table*> m_tablas;
};

AlumnoNombrado nombrado(const AlumnoRecibo& alumno) { return {alumno.codigo, alumno.nombre}; }

QString texto(const AlumnoNombrado& alumno) { return alumno.codigo + QLatin1Char(' ') + alumno.nombre; }

// The run writes in batches of receipts, each batch one transaction in which every student's
// receipt is a savepoint: one commit for many students instead of one each, while a failure still
// undoes only the student it happened on. A batch is short, so that another desktop writing to the
// course waits little for it.
class TandaDeRecibos {
public:
    static constexpr int kRecibos = 200;

    explicit TandaDeRecibos(engine::Database& curso) : m_curso(curso) {}
    // Should anything unforeseen leave the run, what the students before wrote is kept: each of
    // them finished its savepoint whole or had it undone.
    ~TandaDeRecibos()
    {
        try {
            if (m_transaccion)
                m_transaccion->commit();
        } catch (...) {
        }
    }
    TandaDeRecibos(const TandaDeRecibos&) = delete;
    TandaDeRecibos& operator=(const TandaDeRecibos&) = delete;

    // Before a student writes: the batch's transaction, opened when there is none.
    void abre()
    {
        if (!m_transaccion)
            m_transaccion.emplace(m_curso);
    }
    // A student whose receipt went into the batch with that series and number.
    void anota(const AlumnoRecibo& alumno, const QString& serie, double numero)
    {
        m_alumnos << &alumno;
        m_recibos << ReciboEscrito{serie, numero, alumno.codigo};
    }
    bool llena() const { return m_recibos.size() >= kRecibos; }
    // The last student whose receipt the database holds, as far as the run knows.
    std::optional<AlumnoNombrado> ultimoGrabado() const { return m_ultimoGrabado; }

    // Commits the batch and counts its receipts. When the commit fails, what the database holds
    // decides what is reported: a commit whose answer was lost may have been done.
    bool cierra(ResultadoGeneracion& resultado)
    {
        const QVector<const AlumnoRecibo*> alumnos = std::exchange(m_alumnos, {});
        const QVector<ReciboEscrito> recibos = std::exchange(m_recibos, {});
        if (!m_transaccion)
            return true;
        try {
            m_transaccion->commit();
        } catch (const engine::DbError& error) {
            m_transaccion.reset(); // rolls back what is still open; nothing when the connection is gone
            if (alumnos.isEmpty())
                return true;
            resultado.fallo = falloAlConfirmar(alumnos, recibos, error.error().displayText(), resultado);
            return false;
        }
        m_transaccion.reset();
        anotaGrabados(alumnos, resultado);
        return true;
    }

private:
    void anotaGrabados(const QVector<const AlumnoRecibo*>& alumnos, ResultadoGeneracion& resultado)
    {
        resultado.recibos += static_cast<int>(alumnos.size());
        if (!alumnos.isEmpty())
            m_ultimoGrabado = nombrado(*alumnos.last());
    }

    FalloGeneracion falloAlConfirmar(const QVector<const AlumnoRecibo*>& alumnos,
                                     const QVector<ReciboEscrito>& recibos, const QString& error,
                                     ResultadoGeneracion& resultado)
    {
        const AlumnoRecibo& primero = *alumnos.first();
        FalloGeneracion fallo{primero.codigo, primero.nombre, error, m_ultimoGrabado, std::nullopt};
        const std::optional<QVector<bool>> enLaBase = recibosEnLaBase(m_curso, recibos);
        if (!enLaBase) {
            fallo.sinConfirmar = std::pair{nombrado(primero), nombrado(*alumnos.last())};
        } else if (!enLaBase->contains(false)) {
            // Done, though unanswered: the run stops after the batch's last student.
            anotaGrabados(alumnos, resultado);
            fallo.codigo.clear();
            fallo.nombre.clear();
            fallo.ultimoGrabado = m_ultimoGrabado;
        } else if (enLaBase->contains(true)) {
            // A transaction is whole or nothing: a batch found in part is not to be trusted either.
            fallo.sinConfirmar = std::pair{nombrado(primero), nombrado(*alumnos.last())};
        }
        return fallo;
    }

    engine::Database& m_curso;
    std::optional<engine::TransactionGuard> m_transaccion;
    QVector<const AlumnoRecibo*> m_alumnos;
    QVector<ReciboEscrito> m_recibos;
    std::optional<AlumnoNombrado> m_ultimoGrabado;
};

} // namespace

QString FalloGeneracion::mensaje() const
{
    QStringList lineas;
    if (sinConfirmar) {
        lineas << QStringLiteral("La base de datos no ha confirmado la grabación de los recibos de los alumnos %1 a %2, "
                                 "y no se ha podido comprobar si los tiene: revise esos recibos antes de volver a "
                                 "generarlos.")
                      .arg(texto(sinConfirmar->first), texto(sinConfirmar->second))
               << QStringLiteral("La generación se ha detenido; los recibos de los alumnos anteriores quedan grabados.");
        if (ultimoGrabado)
            lineas << QStringLiteral("El último alumno con su recibo grabado con seguridad es %1.")
                          .arg(texto(*ultimoGrabado));
    } else if (codigo.isEmpty()) {
        lineas << QStringLiteral("La base de datos no ha confirmado la grabación de los últimos recibos, pero los tiene "
                                 "grabados.")
               << QStringLiteral("La generación se ha detenido tras el alumno %1; sus recibos y los de los alumnos "
                                 "anteriores quedan grabados.")
                      .arg(ultimoGrabado ? texto(*ultimoGrabado) : QString());
    } else {
        lineas << QStringLiteral("No se ha podido grabar el recibo del alumno %1 %2.").arg(codigo, nombre)
               << QStringLiteral("La generación se ha detenido; los recibos de los alumnos anteriores quedan grabados.")
               << (ultimoGrabado ? QStringLiteral("El último alumno con su recibo grabado es %1.").arg(texto(*ultimoGrabado))
                                 : QStringLiteral("No ha quedado grabado ningún recibo."));
    }
    if (!error.isEmpty())
        lineas << error;
    return lineas.join(QLatin1Char('\n'));
}

GeneracionRecibos::GeneracionRecibos(OpcionesRecibo opciones) : m_opciones(std::move(opciones)) {}

ResultadoGeneracion GeneracionRecibos::porAlumnos(const QString& desde, const QString& hasta,
                                                  const QSet<QString>& saltar)
{
    engine::Table& alumnos = tabla("alumnos");
    QVector<AlumnoRecibo> rango;
    {
        SinControles quietos{&alumnos};
        alumnos.setIndexName(QString());
        alumnos.setRange({desde}, {hasta});
        const int total = alumnos.recordCount();
        rango.reserve(total);
        const AlumnoRecibo::Lector lector(alumnos);
        for (int posicion = 0; posicion < total; ++posicion)
            rango << lector.lee(posicion);
        // The shared student dataset is left showing every student again.
        alumnos.cancelRange();
    }
    if (alEmpezar)
        alEmpezar(static_cast<int>(rango.size()));
    return genera(rango, saltar, true);
}

namespace {

// The members of the groups of a range, each once, group by group in code order.
QStringList miembrosDeLosGrupos(double desde, double hasta)
{
    engine::Table& grupos = tabla("grupos");
    engine::Table& miembros = tabla("lgrupos"); // follows the current group
    SinControles quietos{&grupos, &miembros};
    grupos.cancelRange();
    grupos.setIndexName(QString());
    grupos.setRange({desde}, {hasta});
    QStringList codigos;
    QSet<QString> vistos;
    for (grupos.first(); !grupos.eof(); grupos.next()) {
        for (miembros.first(); !miembros.eof(); miembros.next()) {
            const QString codigo = miembros.field(QStringLiteral("Alumno")).asString();
            if (!vistos.contains(codigo)) {
                vistos.insert(codigo);
                codigos << codigo;
            }
        }
    }
    grupos.cancelRange();
    return codigos;
}

} // namespace

ResultadoGeneracion GeneracionRecibos::porGrupos(double desde, double hasta, const QSet<QString>& saltar)
{
    const QStringList codigos = miembrosDeLosGrupos(desde, hasta);
    engine::Table& alumnos = tabla("alumnos");
    QVector<AlumnoRecibo> rango;
    {
        SinControles quietos{&alumnos};
        alumnos.cancelRange();
        alumnos.setIndexName(QString());
        for (const QString& codigo : codigos)
            if (alumnos.findKey({codigo}))
                rango << AlumnoRecibo::lee(alumnos, alumnos.recNo() - 1);
    }
    return genera(rango, saltar, false);
}

QSet<QString> GeneracionRecibos::yaGeneradosPorAlumnos(const QString& desde, const QString& hasta)
{
    engine::Table alumnos(tabla("alumnos").database(), QStringLiteral("alumnos.db"));
    alumnos.setRange({desde}, {hasta});
    alumnos.open();
    QSet<QString> codigos;
    for (const QVariant& codigo : alumnos.columnValues(alumnos.field(QStringLiteral("Codigo")).index()))
        codigos.insert(codigo.toString());
    return conReciboDeLaGeneracion(codigos);
}

QSet<QString> GeneracionRecibos::yaGeneradosPorGrupos(double desde, double hasta)
{
    const QStringList miembros = miembrosDeLosGrupos(desde, hasta);
    return conReciboDeLaGeneracion(QSet<QString>(miembros.begin(), miembros.end()));
}

QSet<QString> GeneracionRecibos::conReciboDeLaGeneracion(const QSet<QString>& codigos)
{
    engine::Query recibos(tabla("params").database());
    recibos.setSql(m_opciones.concepto.isEmpty()
                       ? QStringLiteral("SELECT DISTINCT Cliente FROM recibos.db WHERE Fechafra = :fecha AND Tg = :tg "
                                        "AND (Descripcion IS NULL OR Descripcion = '')")
                       : QStringLiteral("SELECT DISTINCT Cliente FROM recibos.db WHERE Fechafra = :fecha AND Tg = :tg "
                                        "AND Descripcion = :concepto"));
    recibos.setParam(QStringLiteral("fecha"), m_opciones.fecha);
    recibos.setParam(QStringLiteral("tg"), static_cast<int>(m_opciones.detalle));
    if (!m_opciones.concepto.isEmpty())
        recibos.setParam(QStringLiteral("concepto"), m_opciones.concepto);
    recibos.open();
    QSet<QString> con;
    for (recibos.first(); !recibos.eof(); recibos.next()) {
        const QString codigo = recibos.field(QStringLiteral("Cliente")).asString();
        if (codigos.contains(codigo))
            con.insert(codigo);
    }
    return con;
}

ResultadoGeneracion GeneracionRecibos::genera(const QVector<AlumnoRecibo>& alumnos, const QSet<QString>& saltar,
                                              bool informa)
{
    engine::Table& params = tabla("params");
    const ContadoresReservados reservados(params);
    NumeradorRecibos numerador(params);
    GrabadorRecibos grabador(params.database());
    numerador.escribeCon(grabador.recibos());
    TandaDeRecibos tanda(params.database());
    ResultadoGeneracion resultado;
    for (const AlumnoRecibo& alumno : alumnos) {
        if (saltar.contains(alumno.codigo)) {
            ++resultado.saltados;
        } else if (alumno.activo && llevaRecibo(m_opciones.detalle, alumno) &&
                   ReciboGenerado::importe(alumno, m_opciones) != 0) {
            std::optional<FalloGeneracion> fallo;
            try {
                tanda.abre();
                const double numero = numerador.graba(alumno.serie(), [&](double numero) {
                    grabador.graba(ReciboGenerado::compone(alumno, m_opciones, numero));
                });
                tanda.anota(alumno, alumno.serie(), numero);
            } catch (const engine::DbError& error) {
                fallo = FalloGeneracion{alumno.codigo, alumno.nombre, error.error().displayText(), {}, {}};
            } catch (const engine::Abort&) {
                fallo = FalloGeneracion{alumno.codigo, alumno.nombre, QString(), {}, {}};
            }
            if (fallo) {
                try {
                    grabador.cancela();
                } catch (const engine::DbError&) {
                    // A connection that is gone has nothing left to cancel: the batch is asked below.
                }
                if (tanda.cierra(resultado)) {
                    fallo->ultimoGrabado = tanda.ultimoGrabado();
                    resultado.fallo = fallo;
                }
                return resultado;
            }
        }
        if (tanda.llena() && !tanda.cierra(resultado))
            return resultado;
        if (informa && alAvanzar)
            alAvanzar(alumno);
    }
    tanda.cierra(resultado);
    return resultado;
}
