#pragma once

#include "engine/cursor.h"
#include "engine/schema.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace engine {
class Backend;
class Database;
}

// One line of "Filtrar registro según criterios": a stored field, a comparison and the value as
// typed. A line after the first joins the ones before it with "Y" (and) or "O" (or), "Y" binding
// first as usual. With "=" and "<>", a "%" in a text value stands for any run of characters.
struct CriterioFiltro {
    QString campo;
    QString operador = QStringLiteral("=");
    QString valor;
    bool o = false; // joined with "O"

    bool operator==(const CriterioFiltro&) const = default;
};

// "=", "<>", "<", "<=", ">", ">=".
const QStringList& operadoresFiltro();

// The condition of a filter: SQL text with a "?" for each value, the values apart, so that what
// the user typed never becomes SQL.
struct CondicionFiltro {
    QString sql;
    QVariantList valores;
};

// The condition of the lines over the table, or nothing with the reason in *error (a Spanish
// sentence for the user): an unknown field, a field that cannot be compared, a value that is not
// of the field's kind, a "%" where it cannot stand. Texts compare without case or accents; an
// empty value means an empty field; "<>" also takes the rows whose field is empty.
std::optional<CondicionFiltro> condicionFiltro(const engine::TableDef& tabla, const QVector<CriterioFiltro>& lineas,
                                               const engine::Backend& backend, QString* error);

// The values of `campoClave` in the rows of the table that meet the condition.
QSet<QString> clavesFiltradas(engine::Database& base, const QString& tabla, const QString& campoClave,
                              const CondicionFiltro& condicion);

// A filter for a cursor over the table: a row passes when its key is among the rows that meet the
// condition. The rows that do are asked again whenever this program has written since, so an
// edited or a new row shows or goes as it now meets the condition.
engine::RowFilter filtroPorClaves(engine::Database& base, const QString& tabla, const QString& campoClave,
                                  const CondicionFiltro& condicion);
