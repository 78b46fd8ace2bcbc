#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace engine {
class Field;
class Table;
}

// Sets a text field of the row being edited, cut to the field's width.
void ponTexto(engine::Table& tabla, const QString& campo, const QString& texto);
void ponTexto(engine::Field& campo, const QString& texto);

// The stored values of the row a cursor is inserting, kept to insert the same row again after a
// rollback took it back (the engine gives it its row number again), so that OK can be pressed again.
class FilaInsertada {
public:
    explicit FilaInsertada(engine::Table& tabla);

    // Appends the row again with the kept values, unless the cursor is still inserting it.
    void reinserta(engine::Table& tabla) const;

private:
    std::vector<std::pair<int, QVariant>> m_valores;
};
