/*
 * Keeps a template's queries consistent while they are edited, and checks and runs them.
 * ListaConsultas holds the queries beside the names they came with; a new name passes
 * compruebaNombre before anything changes, and renombres() compares both lists at the end.
 * compruebaConsulta is the common gate: compruebaTodas applies it to the list, and pruebaConsulta
 * applies it before it evaluates the parameters and opens the query.
 */
#include "printing/diseno/consultas_diseno.h"

#include "data/modules.h"
#include "engine/errors.h"
#include "printing/band_renderer.h"
#include "printing/diseno/expresion_diseno.h"
#include "printing/expression.h"
#include "printing/report_data.h"

#include <QRegularExpression>

namespace printing::diseno {

namespace {

// Whether `nombre` is one word that expressions reach as the dataset of `nombre.campo`.
bool esNombreDeDatos(const QString& nombre)
{
    if (nombre.contains(QLatin1Char('.')))
        return false;
    // The expression parser itself decides, so the rule cannot drift from what expressions accept:
    // "ventas" passes when "ventas.campo" parses to a single field whose dataset is exactly
    // "ventas".
    std::optional<Expression> e = Expression::parse(nombre + QStringLiteral(".campo"));
    if (!e || e->fields().size() != 1)
        return false;
    return e->fields().front()->dataset == nombre;
}

// The form of the parameters the engine binds (":nombre").
bool esNombreDeParametro(const QString& nombre)
{
    static const QRegularExpression forma(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return forma.match(nombre).hasMatch();
}

} // namespace

ListaConsultas::ListaConsultas(std::vector<QuerySpec> consultas) : m_consultas(std::move(consultas))
{
    // Both vectors run in parallel by index, so whatever adds or erases a query must do the same
    // to its given name.
    for (const QuerySpec& consulta : m_consultas)
        m_nombresDados.push_back(consulta.name);
}

std::vector<std::pair<QString, QString>> ListaConsultas::renombres() const
{
    std::vector<std::pair<QString, QString>> cambios;
    // Only the first and the present name count: A renamed to B and then C gives (A, C), and A
    // renamed to B and back gives nothing. The comparison minds case, so "ventas" to "Ventas" is
    // reported. Added queries have an empty given name and are skipped; deleted ones have left
    // both lists.
    for (size_t i = 0; i < m_consultas.size(); ++i)
        if (!m_nombresDados[i].isEmpty() && m_nombresDados[i] != m_consultas[i].name)
            cambios.emplace_back(m_nombresDados[i], m_consultas[i].name);
    return cambios;
}

QString ListaConsultas::compruebaNombre(const QString& nombre, std::optional<size_t> excepto) const
{
    if (nombre.isEmpty())
        return QStringLiteral("Escriba el nombre de la consulta.");
    if (!esNombreDeDatos(nombre))
        return QStringLiteral("El nombre de la consulta debe ser una sola palabra de letras, números y _, "
                              "empezando por una letra.");
    // An empty `excepto` differs from every index, so a new name is compared with the whole list.
    // A rename leaves out its own position, which lets a query keep its name or change only its
    // case.
    for (size_t i = 0; i < m_consultas.size(); ++i)
        if (i != excepto && m_consultas[i].name.compare(nombre, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Ya hay una consulta llamada %1.").arg(m_consultas[i].name);
    if (resolveDataset(nombre))
        return QStringLiteral("Ya hay un conjunto de datos llamado %1.").arg(nombre);
    return {};
}

QString ListaConsultas::anade(const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    if (QString error = compruebaNombre(limpio, std::nullopt); !error.isEmpty())
        return error;
    m_consultas.push_back({limpio, {}, {}});
    m_nombresDados.emplace_back();
    return {};
}

QString ListaConsultas::renombra(size_t indice, const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    if (QString error = compruebaNombre(limpio, indice); !error.isEmpty())
        return error;
    // The given name stays as it was, since renombres() needs it. The position must exist: at()
    // throws otherwise, while borra() ignores a bad one.
    m_consultas.at(indice).name = limpio;
    return {};
}

void ListaConsultas::borra(size_t indice)
{
    if (indice >= m_consultas.size())
        return;
    m_consultas.erase(m_consultas.begin() + static_cast<std::ptrdiff_t>(indice));
    m_nombresDados.erase(m_nombresDados.begin() + static_cast<std::ptrdiff_t>(indice));
}

std::optional<ListaConsultas::Fallo> ListaConsultas::compruebaTodas() const
{
    for (size_t i = 0; i < m_consultas.size(); ++i)
        if (QString motivo = compruebaConsulta(m_consultas[i]); !motivo.isEmpty())
            return Fallo{i, motivo};
    return std::nullopt;
}

QString compruebaConsulta(const QuerySpec& consulta)
{
    if (consulta.sql.trimmed().isEmpty())
        return QStringLiteral("La consulta %1 no tiene texto SQL.").arg(consulta.name);
    if (!consulta.isReadOnly())
        return QStringLiteral("La consulta %1 solo puede leer datos: debe empezar por SELECT o WITH y no modificar nada.")
            .arg(consulta.name);
    QStringList vistos;
    for (const QueryParameter& p : consulta.parameters) {
        if (p.name.isEmpty())
            return QStringLiteral("Un parámetro de la consulta %1 no tiene nombre.").arg(consulta.name);
        if (!esNombreDeParametro(p.name))
            return QStringLiteral("El parámetro %1 de la consulta %2 debe llamarse con letras sin acento, números y _, "
                                  "empezando por una letra.")
                .arg(p.name, consulta.name);
        // Compared without case, so "Desde" and "desde" count as the same parameter.
        if (vistos.contains(p.name, Qt::CaseInsensitive))
            return QStringLiteral("El parámetro %1 está repetido en la consulta %2.").arg(p.name, consulta.name);
        vistos << p.name;
        if (p.value.isValid() && p.expression.isEmpty())
            continue; // the printing code gives its value
        if (QString motivo = compruebaExpresion(p.expression); !motivo.isEmpty())
            return QStringLiteral("Parámetro %1 de la consulta %2: %3").arg(p.name, consulta.name, motivo);
    }
    return {};
}

PruebaConsulta pruebaConsulta(const QuerySpec& consulta, int maxFilas)
{
    PruebaConsulta prueba;
    // This check has to come first: the loop below dereferences the parsed expressions without
    // testing them, and openQuery gets only a query that passed as read-only.
    if (QString motivo = compruebaConsulta(consulta); !motivo.isEmpty()) {
        prueba.error = motivo;
        return prueba;
    }
    ReportData datos;
    datos.addQuery(consulta);
    ReportScope ambito(datos);
    QVariantMap valores;
    for (const QueryParameter& p : consulta.parameters) {
        // A value that is set wins over the expression, even when the parameter has both.
        if (p.value.isValid()) {
            valores.insert(p.name, p.value);
            continue;
        }
        std::optional<Expression> expresion = Expression::parse(p.expression);
        // Each field needs its slot in `datos` before evaluate() can read it.
        for (FieldReference* campo : expresion->fields())
            campo->slot = datos.slotOf(campo->dataset, campo->field);
        valores.insert(p.name, ambito.evaluate(*expresion));
    }
    try {
        datos.openQuery(consulta.name, valores);
        engine::Cursor* filas = datos.cursor(consulta.name);
        prueba.columnas = filas->fieldNames();
        prueba.totalFilas = filas->recordCount();
        // The limit applies to the rows kept, not to the count: with 250 rows and maxFilas 10,
        // totalFilas is 250 and filas has 10. With 0 the loop never runs and just the columns and
        // the count remain.
        for (filas->first(); !filas->eof() && static_cast<int>(prueba.filas.size()) < maxFilas; filas->next()) {
            QStringList textos;
            for (int i = 0; i < filas->fieldCount(); ++i)
                textos << filas->field(i).asString();
            prueba.filas.push_back(textos);
        }
    } catch (const engine::DbError& e) {
        // Starts afresh, so that columns or rows read before the failure are not returned along
        // with the error.
        prueba = PruebaConsulta{};
        prueba.error = e.error().displayText();
    }
    return prueba;
}

} // namespace printing::diseno
