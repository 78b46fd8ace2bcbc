// A bank remittance interrupted half-way, by a desktop killed at each step or by a commit whose
// answer is lost: once the next start has settled it, either nothing happened (no file, every
// charge still pending) or all of it did (one file under its final name, every charge moved, the
// counter raised); and running the remittance of the same charges again never writes a second file.

#include "remesa_fixture.h"
#include "sepa_lector.h"
#include "support/commit_sin_respuesta.h"

#include "engine/record_locks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

class RemesaCaida : public RemesaFixture {
protected:
    void TearDown() override {
        RemesaBancaria::pasoDePrueba = nullptr;
        RemesaFixture::TearDown();
    }

    // The charges the office selects through bank 2100.
    QList<double> elegidos() { return {autonum(1), autonum(2)}; }

    void compruebaNada() {
        EXPECT_EQ(ficheros(), QStringList());
        compruebaNadaMovido();
    }
    void compruebaTodo() {
        const QStringList hay = ficheros();
        ASSERT_EQ(hay.size(), 1) << hay.join(", ").toStdString();
        EXPECT_TRUE(hay.first().endsWith(".c19")) << hay.first().toStdString();
        QFile fichero(QDir(carpeta()).filePath(hay.first()));
        ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
        const FicheroSepaLeido leido = leeFicheroSepa(fichero.readAll());
        EXPECT_EQ(leido.defectos, QStringList());
        EXPECT_EQ(leido.adeudos.size(), 2);
        EXPECT_EQ(leido.totales99.importe, 3050);
        compruebaMovidosUnoYDos();
    }

    // Another desktop runs the remittance of every charge it can select and is killed at `punto`;
    // true when it died there. On a server, "en_confirmacion" dies once the server has answered
    // its COMMIT: the desktop reaches the server through the proxy, which kills it there.
    bool muereEn(const QString& punto) {
        const bool porElProxy = onServer() && punto == "en_confirmacion";
        std::optional<CommitSinRespuesta> corte;
        if (porElProxy)
            corte.emplace(true);
        QProcess escritorio;
        escritorio.start(REMESA_CAIDA, QStringList{punto, carpeta()} + session.aliasParams(kAliasCurso));
        if (!escritorio.waitForStarted())
            return false;
        if (porElProxy) {
            while (!escritorio.canReadLine() && escritorio.waitForReadyRead(30000)) {
            }
            if (escritorio.readLine().trimmed() != "confirmando")
                return false;
            const auto pid = static_cast<pid_t>(escritorio.processId());
            corte->enElProximoCommit(session.database(kAliasCurso), CommitSinRespuesta::Corte::TrasConfirmar,
                                     [pid] { ::kill(pid, SIGKILL); });
            escritorio.write("\n");
        }
        escritorio.waitForFinished(60000);
        if (escritorio.exitStatus() != QProcess::CrashExit) {
            ADD_FAILURE() << escritorio.readAllStandardOutput().toStdString()
                          << escritorio.readAllStandardError().toStdString();
            return false;
        }
        esperaQueElServidorLoDeComoIdo();
        return true;
    }

    // A server ends the session of a desktop that died (and frees its locks) once it notices the
    // closed connection, a moment after the process is gone.
    void esperaQueElServidorLoDeComoIdo() {
        if (!onServer())
            return;
        QElapsedTimer espera;
        espera.start();
        while (session.database(kAliasCurso).locks().otherLiveSessions() > 0 && espera.elapsed() < 10000)
            QThread::msleep(5);
    }
};

struct Caida {
    const char* punto;
    bool movida;  // the remittance was saved before the desktop died
    int avisos;   // what the next start tells the office
};

void PrintTo(const Caida& caida, std::ostream* out) { *out << caida.punto; }

class RemesaCaidaEn : public RemesaCaida, public testing::WithParamInterface<Caida> {};

TEST_P(RemesaCaidaEn, TheNextStartLeavesAllOrNothingAndTheSameChargesNeverGetASecondFile) {
    const QList<double> cargos = elegidos();
    ASSERT_TRUE(muereEn(GetParam().punto));

    const QStringList avisos = run().recupera();
    EXPECT_EQ(avisos.size(), GetParam().avisos) << avisos.join(" / ").toStdString();
    if (GetParam().movida)
        compruebaTodo();
    else
        compruebaNada();

    // The office runs the remittance of the same charges again.
    run().ejecuta(opciones(true), cargos);
    compruebaTodo();
}

INSTANTIATE_TEST_SUITE_P(Puntos, RemesaCaidaEn,
                         testing::Values(Caida{"escrito", false, 1}, Caida{"en_confirmacion", true, 1},
                                         Caida{"confirmada", true, 1}, Caida{"renombrado", true, 0}));

// The run's commit fails as a lost connection makes it fail: before the database commits, or after
// (the program is told it failed). On a server the run's connection goes through a proxy that cuts it.
struct Corte {
    CommitSinRespuesta::Corte corte;
    bool movida;
};

void PrintTo(const Corte& corte, std::ostream* out) {
    *out << (corte.corte == CommitSinRespuesta::Corte::TrasConfirmar ? "tras confirmar" : "antes de confirmar");
}

class RemesaSinRespuesta : public RemesaCaida, public testing::WithParamInterface<Corte> {};

TEST_P(RemesaSinRespuesta, TheDatabaseIsAskedBeforeTheFileIsDeleted) {
    CommitSinRespuesta corte(onServer());
    engine::Database desviada(kAliasCurso, session.aliasParams(kAliasCurso));
    corte.dejaDeDesviar();
    RemesaBancaria::pasoDePrueba = [&](RemesaBancaria::Paso paso) {
        if (paso == RemesaBancaria::Paso::Confirmando)
            corte.enElProximoCommit(desviada, GetParam().corte);
    };
    const RemesaBancaria::Resultado r =
        RemesaBancaria(desviada, carpeta(), [] { return QDateTime(QDate(2026, 12, 16), QTime(9, 7, 3)); })
            .ejecuta(opciones(true), elegidos());
    RemesaBancaria::pasoDePrueba = nullptr;

    EXPECT_EQ(r.hecho, GetParam().movida) << r.error.toStdString();
    if (GetParam().movida)
        compruebaTodo();
    else
        compruebaNada();
    EXPECT_EQ(run().recupera(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Cortes, RemesaSinRespuesta,
                         testing::Values(Corte{CommitSinRespuesta::Corte::TrasConfirmar, true},
                                         Corte{CommitSinRespuesta::Corte::AntesDeConfirmar, false}));

} // namespace
