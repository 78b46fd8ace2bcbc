/*
 * Translates the user's filter lines into one SQL condition with its values apart, and uses it to
 * choose the rows of a cursor. condicionFiltro joins what condicionLinea makes of each line and
 * gives up at the first one that fails. clavesFiltradas runs the condition and collects the keys
 * that meet it. filtroPorClaves wraps that set in a row filter, so testing a row is a set lookup
 * and not a query.
 */
#include "framework/filtro_registros.h"

#include "engine/backend.h"
#include "engine/database.h"
#include "engine/values.h"

#include <QDate>
#include <QSqlQuery>

#include <memory>

namespace {

// These kinds are the ones that accept the "%" wild card and compare under the Names collation.
bool esTexto(engine::FieldKind kind) { return kind == engine::FieldKind::Alpha || kind == engine::FieldKind::Memo; }

bool comparable(engine::FieldKind kind)
{
    return kind != engine::FieldKind::Blob && kind != engine::FieldKind::Time && kind != engine::FieldKind::Timestamp;
}

// "%" stays the wild card; "_" and the escape character itself are taken literally.
QString patronLike(QString valor)
{
    // The backslash goes first, or those added for "_" would be doubled too. The text a_b\c
    // becomes a_b\\c and then a\_b\\c.
    valor.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    valor.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return valor;
}

// The typed value as the field stores it, or nothing with the reason.
std::optional<QVariant> valorAlmacenado(const engine::FieldDef& campo, const QString& texto, QString* error)
{
    using engine::FieldKind;
    QVariant valor;
    if (engine::isNumericKind(campo.kind)) {
        QString numero = texto;
        // A decimal comma is accepted: "12,5" is read as 12.5. With a thousands point, "1.234,5"
        // becomes "1.234.5" and is refused.
        numero.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = numero.toDouble(&ok);
        if (!ok) {
            *error = QStringLiteral("«%1» no es un número válido para %2.").arg(texto, campo.name);
            return std::nullopt;
        }
        valor = d;
    } else if (campo.kind == FieldKind::Date) {
        // A day that does not exist, such as 31/2/2024, gives an invalid date and is refused.
        const QDate fecha = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
        if (!fecha.isValid()) {
            *error = QStringLiteral("«%1» no es una fecha válida para %2 (dd/mm/aaaa).").arg(texto, campo.name);
            return std::nullopt;
        }
        valor = fecha;
    } else if (campo.kind == FieldKind::Logical) {
        // Lower case is accepted as well; "s" stores true and "n" false.
        const QString s = texto.toUpper();
        if (s != QLatin1String("S") && s != QLatin1String("N")) {
            *error = QStringLiteral("%1 solo admite S o N.").arg(campo.name);
            return std::nullopt;
        }
        valor = s == QLatin1String("S");
    } else {
        valor = texto;
    }
    return engine::toStorage(campo.kind, valor);
}

// One line as SQL, its value (if any) appended to `valores`.
std::optional<QString> condicionLinea(const engine::TableDef& tabla, const CriterioFiltro& linea,
                                      const engine::Backend& backend, QVariantList& valores, QString* error)
{
    const int indice = tabla.fieldIndex(linea.campo.trimmed());
    if (indice < 0) {
        *error = QStringLiteral("No existe el campo %1.").arg(linea.campo);
        return std::nullopt;
    }
    const engine::FieldDef& campo = tabla.fields[indice];
    if (!comparable(campo.kind)) {
        *error = QStringLiteral("No se puede filtrar por el campo %1.").arg(campo.name);
        return std::nullopt;
    }
    const QString& op = linea.operador;
    if (!operadoresFiltro().contains(op)) {
        *error = QStringLiteral("Condición no válida: %1.").arg(op);
        return std::nullopt;
    }
    // The column name comes from the table's definition and the operator from the fixed list, so
    // the typed value is the one part that goes into valores.
    const QString columna = backend.columnName(campo.name);
    const QString valor = linea.valor.trimmed();
    const bool igual = op == QLatin1String("=");
    const bool distinto = op == QLatin1String("<>");
    // Empty fields are stored as nothing at all.
    const QString oVacio = QStringLiteral("(%1 OR ") + columna + QStringLiteral(" IS NULL)");

    // Emptiness is tested with IS NULL, which takes no "?", so nothing is added to valores. The
    // order comparisons have no meaning here and are refused.
    if (valor.isEmpty()) {
        if (igual || distinto)
            return columna + (igual ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
        *error = QStringLiteral("Escriba el valor con el que comparar %1.").arg(campo.name);
        return std::nullopt;
    }
    if (valor.contains(QLatin1Char('%'))) {
        if (!esTexto(campo.kind)) {
            *error = QStringLiteral("El comodín % solo vale en campos de texto (%1).").arg(campo.name);
            return std::nullopt;
        }
        if (!igual && !distinto) {
            *error = QStringLiteral("El comodín % solo vale con = y <> (%1).").arg(campo.name);
            return std::nullopt;
        }
        // Added only once the line has passed its checks, and just one for the "?" below: the
        // values are matched to the marks by position.
        valores << patronLike(valor);
        const QString like = columna + QLatin1Char(' ') + backend.likeOperator() + QStringLiteral(" ? ESCAPE '\\'");
        // In SQL a LIKE over NULL gives NULL, and so does its NOT, which would drop the rows with
        // an empty field. The added IS NULL brings them back.
        return igual ? like : oVacio.arg(QStringLiteral("NOT ") + like);
    }
    const std::optional<QVariant> almacenado = valorAlmacenado(campo, valor, error);
    if (!almacenado)
        return std::nullopt;
    valores << *almacenado;
    const QString comparada =
        esTexto(campo.kind) ? columna + backend.collate(engine::Collation::Names) : columna;
    const QString sql = comparada + QLatin1Char(' ') + op + QStringLiteral(" ?");
    // "<>" with 5 gives (COL <> ? OR COL IS NULL). The brackets keep that OR inside its own line
    // when an AND comes before or after it.
    return distinto ? oVacio.arg(sql) : sql;
}

} // namespace

const QStringList& operadoresFiltro()
{
    static const QStringList operadores = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                           QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">=")};
    return operadores;
}

std::optional<CondicionFiltro> condicionFiltro(const engine::TableDef& tabla, const QVector<CriterioFiltro>& lineas,
                                               const engine::Backend& backend, QString* error)
{
    CondicionFiltro condicion;
    for (const CriterioFiltro& linea : lineas) {
        const std::optional<QString> sql = condicionLinea(tabla, linea, backend, condicion.valores, error);
        if (!sql)
            return std::nullopt;
        // No brackets are added between lines, so A, "Y" B, "O" C gives A AND B OR C, which SQL
        // reads as (A AND B) OR C. The first line's own joining word is ignored.
        if (!condicion.sql.isEmpty())
            condicion.sql += linea.o ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        condicion.sql += *sql;
    }
    // Without lines the text stays empty, which clavesFiltradas takes as every row.
    return condicion;
}

QSet<QString> clavesFiltradas(engine::Database& base, const QString& tabla, const QString& campoClave,
                              const CondicionFiltro& condicion)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(base.backend().columnName(campoClave), engine::quoteName(engine::tableKey(tabla)));
    if (!condicion.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicion.sql;
    QSqlQuery query = base.run(sql, condicion.valores);
    QSet<QString> claves;
    while (query.next())
        claves.insert(query.value(0).toString());
    return claves;
}

engine::RowFilter filtroPorClaves(engine::Database& base, const QString& tabla, const QString& campoClave,
                                  const CondicionFiltro& condicion)
{
    struct Estado {
        QSet<QString> claves;
        quint64 escrito = 0;
    };
    // Shared so that copies of the filter use one set of keys, and so that the function, whose own
    // captures are constant, can renew it.
    auto estado = std::make_shared<Estado>();
    estado->claves = clavesFiltradas(base, tabla, campoClave, condicion);
    estado->escrito = engine::Database::writeGeneration();
    // The database is captured by reference and must outlive the filter; the rest is copied.
    return [&base, tabla, campoClave, condicion, estado](const engine::RowView& fila) {
        // The counter belongs to the whole program, not to this table, so a write elsewhere also
        // causes a new query. While nothing is written, a pass over the rows runs none.
        if (estado->escrito != engine::Database::writeGeneration()) {
            estado->claves = clavesFiltradas(base, tabla, campoClave, condicion);
            estado->escrito = engine::Database::writeGeneration();
        }
        return estado->claves.contains(fila.asString(campoClave));
    };
}
