#include "receipts/generacion_recibos.h"

#include "data/modules.h"
#include "engine/table.h"
#include "receipts/grabador_recibos.h"
#include "receipts/numerador_recibos.h"
#include "receipts/recibo_generado.h"

#include <QSet>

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
    ResultadoGeneracion resultado;
    for (const AlumnoRecibo& alumno : alumnos) {
        if (alumno.activo && llevaRecibo(m_opciones.detalle, alumno)) {
            try {
                numerador.graba(alumno.serie(), [&](double numero) {
                    grabador.graba(ReciboGenerado::compone(alumno, m_opciones, numero));
                });
                ++resultado.recibos;
            } catch (const engine::DbError& error) {
                grabador.cancela();
                resultado.fallo = FalloGeneracion{alumno.codigo, alumno.nombre, error.error().displayText()};
                return resultado;
            } catch (const engine::Abort&) {
                grabador.cancela();
                resultado.fallo = FalloGeneracion{alumno.codigo, alumno.nombre, QString()};
                return resultado;
            }
        }
        if (informa && alAvanzar)
            alAvanzar(alumno);
    }
    return resultado;
}
