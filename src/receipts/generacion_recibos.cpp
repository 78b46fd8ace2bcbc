#include "receipts/generacion_recibos.h"

#include "data/modules.h"
#include "engine/database.h"
#include "engine/table.h"
#include "receipts/grabador_recibos.h"
#include "receipts/numerador_recibos.h"
#include "receipts/recibo_generado.h"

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
    // A student whose receipt went into the batch.
    void anota(const AlumnoRecibo& alumno)
    {
        if (!m_primero)
            m_primero = &alumno;
        ++m_recibos;
    }
    bool llena() const { return m_recibos >= kRecibos; }

    // Commits the batch and counts its receipts. When the commit fails none of them is written:
    // the run's failure then names the batch's first student, the one from which on nothing stays.
    bool cierra(ResultadoGeneracion& resultado)
    {
        const AlumnoRecibo* primero = std::exchange(m_primero, nullptr);
        const int recibos = std::exchange(m_recibos, 0);
        if (!m_transaccion)
            return true;
        try {
            m_transaccion->commit();
        } catch (const engine::DbError& error) {
            m_transaccion.reset(); // rolls the batch back
            if (!primero)
                return true;
            resultado.fallo = FalloGeneracion{primero->codigo, primero->nombre, error.error().displayText()};
            return false;
        }
        m_transaccion.reset();
        resultado.recibos += recibos;
        return true;
    }

private:
    engine::Database& m_curso;
    std::optional<engine::TransactionGuard> m_transaccion;
    const AlumnoRecibo* m_primero = nullptr;
    int m_recibos = 0;
};

} // namespace

QString FalloGeneracion::mensaje() const
{
    QString texto = QStringLiteral("No se ha podido grabar el recibo del alumno %1 %2.\n"
                                   "La generación se ha detenido; los recibos de los alumnos anteriores quedan grabados.")
                        .arg(codigo, nombre);
    if (!error.isEmpty())
        texto += QLatin1Char('\n') + error;
    return texto;
}

GeneracionRecibos::GeneracionRecibos(OpcionesRecibo opciones) : m_opciones(std::move(opciones)) {}

ResultadoGeneracion GeneracionRecibos::porAlumnos(const QString& desde, const QString& hasta)
{
    engine::Table& alumnos = tabla("alumnos");
    QVector<AlumnoRecibo> rango;
    {
        SinControles quietos{&alumnos};
        alumnos.setIndexName(QString());
        alumnos.setRange({desde}, {hasta});
        const int total = alumnos.recordCount();
        rango.reserve(total);
        for (int posicion = 0; posicion < total; ++posicion)
            rango << AlumnoRecibo::lee(alumnos, posicion);
        // The shared student dataset is left showing every student again.
        alumnos.cancelRange();
    }
    if (alEmpezar)
        alEmpezar(static_cast<int>(rango.size()));
    return genera(rango, true);
}

ResultadoGeneracion GeneracionRecibos::porGrupos(double desde, double hasta)
{
    engine::Table& alumnos = tabla("alumnos");
    engine::Table& grupos = tabla("grupos");
    engine::Table& miembros = tabla("lgrupos"); // follows the current group
    QVector<AlumnoRecibo> rango;
    {
        SinControles quietos{&alumnos, &grupos, &miembros};
        alumnos.cancelRange();
        alumnos.setIndexName(QString());
        grupos.cancelRange();
        grupos.setIndexName(QString());
        grupos.setRange({desde}, {hasta});
        QSet<QString> vistos;
        for (grupos.first(); !grupos.eof(); grupos.next()) {
            for (miembros.first(); !miembros.eof(); miembros.next()) {
                const QString codigo = miembros.field(QStringLiteral("Alumno")).asString();
                if (vistos.contains(codigo))
                    continue;
                vistos.insert(codigo);
                if (alumnos.findKey({codigo}))
                    rango << AlumnoRecibo::lee(alumnos, alumnos.recNo() - 1);
            }
        }
        grupos.cancelRange();
    }
    return genera(rango, false);
}

ResultadoGeneracion GeneracionRecibos::genera(const QVector<AlumnoRecibo>& alumnos, bool informa)
{
    engine::Table& params = tabla("params");
    const ContadoresReservados reservados(params);
    NumeradorRecibos numerador(params);
    GrabadorRecibos grabador(params.database());
    TandaDeRecibos tanda(params.database());
    ResultadoGeneracion resultado;
    for (const AlumnoRecibo& alumno : alumnos) {
        if (alumno.activo && llevaRecibo(m_opciones.detalle, alumno) &&
            ReciboGenerado::importe(alumno, m_opciones) != 0) {
            std::optional<FalloGeneracion> fallo;
            try {
                tanda.abre();
                numerador.graba(alumno.serie(), [&](double numero) {
                    grabador.graba(ReciboGenerado::compone(alumno, m_opciones, numero));
                });
                tanda.anota(alumno);
            } catch (const engine::DbError& error) {
                fallo = FalloGeneracion{alumno.codigo, alumno.nombre, error.error().displayText()};
            } catch (const engine::Abort&) {
                fallo = FalloGeneracion{alumno.codigo, alumno.nombre, QString()};
            }
            if (fallo) {
                grabador.cancela();
                if (tanda.cierra(resultado))
                    resultado.fallo = fallo;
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
