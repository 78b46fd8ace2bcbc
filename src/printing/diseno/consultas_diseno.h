#pragma once

#include "printing/report_template.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace printing::diseno {

// The template's queries while the query editor changes them. A template's datasets are found by
// name, and expressions reach them as "consulta.campo": a query's name is such a word, used by no
// other query (compared without case) nor by a dataset of the data modules. Each change gives ""
// when done, else why nothing changed.
class ListaConsultas {
public:
    explicit ListaConsultas(std::vector<QuerySpec> consultas);

    const std::vector<QuerySpec>& consultas() const { return m_consultas; }
    // The queries given that are kept under another name: (name given, name now).
    std::vector<std::pair<QString, QString>> renombres() const;

    QString anade(const QString& nombre);
    QString renombra(size_t indice, const QString& nombre);
    void borra(size_t indice);
    void ponSql(size_t indice, const QString& sql) { m_consultas.at(indice).sql = sql; }
    void ponParametros(size_t indice, std::vector<QueryParameter> parametros)
    {
        m_consultas.at(indice).parameters = std::move(parametros);
    }

    // The first query that could not be opened as it is (no SQL text; a parameter without a name,
    // with a name repeated or not fit for SQL, or whose expression is not valid): its position and
    // why, or nothing when every query is complete.
    struct Fallo {
        size_t indice;
        QString motivo;
    };
    std::optional<Fallo> compruebaTodas() const;

private:
    QString compruebaNombre(const QString& nombre, std::optional<size_t> excepto) const;

    std::vector<QuerySpec> m_consultas;
    std::vector<QString> m_nombresDados; // of each query, the name it was given with; "" for new ones
};

// Why a query's parameters or text would not let it open ("" when they would).
QString compruebaConsulta(const QuerySpec& consulta);

// What a test run of a query gave: its columns and first rows, or why it failed.
struct PruebaConsulta {
    QString error; // "" when it ran
    QStringList columnas;
    std::vector<QStringList> filas; // the first rows, as their texts
    int totalFilas = 0;
};

// Runs a query as a report opens it, on the course database, read-only whatever its text says:
// parameters take their values, or the value of their expression on the data modules' current
// rows. Keeps `maxFilas` rows. Never throws.
PruebaConsulta pruebaConsulta(const QuerySpec& consulta, int maxFilas);

} // namespace printing::diseno
