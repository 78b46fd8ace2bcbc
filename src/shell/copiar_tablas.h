#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace engine {
class Database;
class DbError;
} // namespace engine

// A group of master tables that "Copiar tablas" offers: its check box, caption and table.
struct GrupoCopia {
    QString control;
    QString titulo;
    QString tabla;
};

// The groups, in the order they are copied.
const QVector<GrupoCopia> &gruposCopia();

// Copies whole master tables from one course's database to another's. Every table is copied in
// one transaction of the destination: when one fails, the destination keeps all its old rows.
class CopiaTablas {
public:
    // Told before and after each table, for the window to colour its group.
    std::function<void(const QString &tabla)> alEmpezar;
    std::function<void(const QString &tabla)> alTerminar;

    // Replaces the rows of each table of the destination with the origin's. The fields are
    // matched by name and only those both layouts have are copied (a course made by an older
    // version may lack some). Throws engine::DbError, after rolling back.
    void copia(engine::Database &origen, engine::Database &destino, const QStringList &tablas);

    // The same between the databases of two courses by code: the working course's open database
    // when it is one of them, otherwise the course folder's, opened for the copy only.
    void copiaEntreCursos(const QString &origen, const QString &destino, const QStringList &tablas);

    // What the user is told when the copy to a course failed.
    static QString mensajeFallo(const QString &destino, const engine::DbError &error);

private:
    void copiaTabla(engine::Database &origen, engine::Database &destino, const QString &tabla);
};
