// Another desktop for the change-notification tests: opens the database the alias parameters name,
// appends one row (Codigo, Nombre) to a table and ends.

#include "engine/database.h"
#include "engine/table.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "uso: %s tabla codigo nombre PATH=carpeta [CLAVE=valor ...]\n", argv[0]);
        return 2;
    }
    QStringList params;
    for (int i = 4; i < argc; ++i)
        params << QString::fromLocal8Bit(argv[i]);
    try {
        engine::Database db(QString(), params);
        engine::Table table(db, QString::fromLocal8Bit(argv[1]));
        table.open();
        table.append();
        table.field(QStringLiteral("Codigo")).setValue(QByteArray(argv[2]).toLongLong());
        table.field(QStringLiteral("Nombre")).setValue(QString::fromLocal8Bit(argv[3]));
        table.post();
    } catch (const engine::DbError& e) {
        std::fprintf(stderr, "%s\n", e.error().displayText().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
