#pragma once

#include "framework/filtro_registros.h"

class QWidget;

namespace engine {
class Table;
}

// "Filtrar registro según criterios" over a window's table: the dialog shows the lines in force,
// and OK applies what it says (no lines: every row again). A row is told by a field that names it
// alone (the student's code, the receipt's row identity).
class FiltroTabla {
public:
    explicit FiltroTabla(QString campoClave) : m_campoClave(std::move(campoClave)) {}

    // Shows the dialog; true when the user accepted it and the table's filter was changed.
    // Engine errors are thrown (engine::DbError).
    bool pide(engine::Table& tabla, QWidget* parent);
    // Every row again.
    void quita(engine::Table& tabla);

    const QVector<CriterioFiltro>& criterios() const { return m_criterios; }
    bool activo() const { return !m_criterios.isEmpty(); }

private:
    QString m_campoClave;
    QVector<CriterioFiltro> m_criterios;
};
