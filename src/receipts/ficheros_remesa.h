#pragma once

#include "engine/cursor.h"

#include <QString>
#include <QStringList>

#include <optional>

class FicheroSepa1914;

namespace engine {
class Database;
}

// The files of a course's bank remittances in the remittances folder, kept in step with its tables.
// A run with "Marcar" writes its file under a temporary name, records it in ficremesa.db (final
// name, number, size, hash) in the transaction that moves the charges, and gives it its final name
// after the commit. Whatever a crash or a lost connection leaves in between is settled by
// recupera(): a temporary file whose record exists takes its final name (its charges moved), one
// without is removed (nothing moved), and the office is told which.
//
// A run and a settlement hold the course's lock of these files (Bloqueo) from before the temporary
// file exists until it has its final name or is gone, so that no desktop settles a file whose
// transaction has not ended.
class FicherosRemesa {
public:
    FicherosRemesa(engine::Database& curso, QString carpeta);

    // The course's name in its temporary files: the name of its folder.
    static QString curso(const engine::Database& curso);

    // The lock while it lives; DbError 10241 while another desktop holds it.
    class Bloqueo {
    public:
        explicit Bloqueo(engine::Database& curso);
        ~Bloqueo();
        Bloqueo(const Bloqueo&) = delete;
        Bloqueo& operator=(const Bloqueo&) = delete;

    private:
        engine::Database& m_curso;
    };

    // Records the file written for the remittance `numero`, inside the caller's transaction.
    void anota(double numero, const FicheroSepa1914& fichero);

    // After a commit that failed or whose answer was lost: whether the remittance of the file was
    // saved after all. Asked through a connection of its own once the transaction that held the
    // counter's row `filaContador` has ended on the server; nullopt when the database cannot say.
    std::optional<bool> guardada(const QString& nombreFinal, engine::RowId filaContador);

    // Settles the temporary files the course's earlier runs left; a message for the office for
    // each. Nothing while another desktop holds the lock (it is writing one).
    QStringList recupera();

private:
    engine::Database& m_curso;
    QString m_carpeta;
};
