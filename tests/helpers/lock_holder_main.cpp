// A second desktop for the lock tests: opens the database the alias parameters name, takes the lock
// of one row of a table, says "bloqueado" and waits until it is killed.

#include "engine/database.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s tabla fila PATH=carpeta [CLAVE=valor ...]\n", argv[0]);
        return 2;
    }
    QStringList params;
    for (int i = 3; i < argc; ++i)
        params << QString::fromLocal8Bit(argv[i]);
    engine::Database db(QString(), params);
    db.locks().acquire(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toLongLong());
    std::printf("bloqueado\n");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
