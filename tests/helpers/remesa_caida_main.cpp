// A desktop that dies in the middle of a bank remittance, for the crash tests: opens the course
// database the alias parameters name, runs the remittance with "Marcar" of every pending bank charge
// through the first bank of bancosb.DB into the folder given, and kills itself (SIGKILL, as a power
// cut or "kill -9" would) when the run reaches the point named:
//   escrito          the file written under its temporary name
//   en_confirmacion  inside the commit: on SQLite once the commit is in the database and before it
//                    returns; on a server it says "confirmando", waits for a line on its input and
//                    commits, and the test's relay kills it once the server has answered
//   confirmada       after the commit
//   renombrado       after the file took its final name
// It ends normally (status 0) only when it never reached the point.

#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "receipts/remesa_bancaria.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QStringList>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void muere()
{
    ::kill(::getpid(), SIGKILL);
    for (;;)
        ::pause();
}

int alEscribirElDiario(void*, sqlite3*, const char*, int)
{
    muere();
}

void muereEnLaConfirmacion(engine::Database& db)
{
    if (engine::aliasParam(db.params(), QStringLiteral("DRIVER")).isEmpty()) {
        // Called once the commit's pages are in the write-ahead log, before sqlite3 returns.
        sqlite3* handle = *static_cast<sqlite3* const*>(db.connection().driver()->handle().constData());
        sqlite3_wal_hook(handle, &alEscribirElDiario, nullptr);
        return;
    }
    std::printf("confirmando\n");
    std::fflush(stdout);
    std::string linea;
    std::getline(std::cin, linea);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "uso: %s punto carpeta PATH=carpeta [CLAVE=valor ...]\n", argv[0]);
        return 2;
    }
    const QString punto = QString::fromLocal8Bit(argv[1]);
    const QString carpeta = QString::fromLocal8Bit(argv[2]);
    QStringList params;
    for (int i = 3; i < argc; ++i)
        params << QString::fromLocal8Bit(argv[i]);
    try {
        engine::Database db(QStringLiteral("pumbrel"), params);
        using Paso = RemesaBancaria::Paso;
        const std::pair<const char*, Paso> puntos[] = {{"escrito", Paso::FicheroEscrito},
                                                       {"en_confirmacion", Paso::Confirmando},
                                                       {"confirmada", Paso::Confirmada},
                                                       {"renombrado", Paso::FicheroRenombrado}};
        RemesaBancaria::pasoDePrueba = [&](Paso paso) {
            for (const auto& [nombre, p] : puntos) {
                if (p != paso || punto != QLatin1String(nombre))
                    continue;
                if (paso == Paso::Confirmando)
                    muereEnLaConfirmacion(db);
                else
                    muere();
            }
        };

        engine::Table bancos(db, QStringLiteral("bancosb.DB"));
        bancos.open();
        const RemesaBancaria::Opciones opciones{BancoRemesa::deFila(bancos), QDate::currentDate().addDays(10),
                                                EsquemaSepa::Core, true};
        RemesaBancaria remesa(db, carpeta);
        // Every charge the remittance window would select through that bank.
        engine::Table pendientes(db, QStringLiteral("pendientea.DB"));
        pendientes.open();
        QList<double> cargos;
        for (pendientes.first(); !pendientes.eof(); pendientes.next())
            if (remesa.elegibilidad(pendientes.field(QStringLiteral("Cliente")).asString(),
                                    pendientes.field(QStringLiteral("Pendiente")).asFloat(),
                                    opciones.banco.entidad)
                    .elegible())
                cargos << pendientes.field(QStringLiteral("Autonum")).asFloat();
        const RemesaBancaria::Resultado r = remesa.ejecuta(opciones, cargos);
        std::printf("%s\n", r.hecho ? "hecha" : r.error.toLocal8Bit().constData());
    } catch (const engine::DbError& e) {
        std::fprintf(stderr, "%s\n", e.error().displayText().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
