// A second desktop for the lock tests: opens the database in the folder given, takes the lock of
// one row of a table, says "bloqueado" and waits until it is killed.

#include "engine/database.h"

#include <QCoreApplication>

#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: %s carpeta tabla fila\n", argv[0]);
        return 2;
    }
    auto db = engine::Database::openFolder(QString::fromLocal8Bit(argv[1]));
    db->locks().acquire(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    std::printf("bloqueado\n");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
