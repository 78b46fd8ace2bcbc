#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace engine {
class Database;
}

// A receipt written by a run: its series and number, and the student it is for.
struct ReciboEscrito {
    QString serie;
    double numero = 0;
    QString cliente;
};

// Which of these receipts the course database holds, asked when a commit got no answer: through a
// connection of its own, since the run's own may be gone and sees only what it wrote itself. One
// flag per receipt, in their order; nothing when the database cannot be reached.
std::optional<QVector<bool>> recibosEnLaBase(const engine::Database& curso, const QVector<ReciboEscrito>& recibos);
