// The backup's FTP upload against a loopback server (python3-pyftpdlib): the file arrives byte for
// byte in the remote folder, the log shows the exchange without the password, and each failing
// step ends the upload with its own line.
#include "backup/subida_ftp.h"

#include "servidor_local.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// Shared set-up for the upload tests: a local archive, one SubidaFtp and the lists its callbacks
// fill. SetUp starts no server; each test calls arranca, with options if it needs them, and then
// changes datos before uploading.
class SubidaFtpServidor : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(carpeta.filePath(QStringLiteral("servidor/copias")));
        QByteArray contenido;
        // The step 7919 leaves 239 modulo 256, an odd number, so the bytes run 0, 239, 222 and so
        // on through all 256 values, line ends included, which a transfer in text mode could
        // alter. The product passes 2147483647 near the end, hence qint64.
        for (int i = 0; i < 300000; ++i)
            contenido.append(static_cast<char>((qint64(i) * 7919) % 256));
        archivo = carpeta.writeFile(QStringLiteral("zip/20240131_1.zip"), contenido);
        subida.alAnotar = [this](const QString& linea) { registro << linea; };
        // Calls with a total of 0 are skipped, so that they cannot overwrite the last real
        // figures.
        subida.alProgreso = [this](qint64 enviados, qint64 total) {
            if (total > 0)
                ultimoProgreso = {enviados, total};
        };
    }

    // Starts a server and fills datos with values that work against it. Calling it again replaces
    // the server, whose port may differ, and resets the fields set here, so a test must make its
    // own changes after this call.
    void arranca(const QStringList& opciones = {}) {
        servidor = std::make_unique<ServidorLocal>(
            QStringLiteral("ftp.py"),
            QStringList{carpeta.filePath(QStringLiteral("servidor")), QStringLiteral("copiador"), clave} + opciones);
        ASSERT_TRUE(servidor->enMarcha()) << servidor->error().toStdString();
        datos.host = QStringLiteral("127.0.0.1");
        datos.puerto = QString::number(servidor->puerto());
        datos.usuario = QStringLiteral("copiador");
        datos.clave = clave;
        datos.directorio = QStringLiteral("copias");
        datos.fichero = archivo;
        // The loopback server has no TLS, as the settings say of it (unless a test says otherwise).
        datos.sinTls = true;
    }

    // Looks at the server's side of the transfer, so an empty list means that no file was created
    // in copias, not even a partial one.
    QStringList recibidos() const {
        return QDir(carpeta.filePath(QStringLiteral("servidor/copias"))).entryList(QDir::Files);
    }

    const QString clave = QStringLiteral("Zx9-clave");
    TempFolder carpeta;
    QString archivo;
    std::unique_ptr<ServidorLocal> servidor;
    DatosSubidaFtp datos;
    SubidaFtp subida;
    QStringList registro;
    std::pair<qint64, qint64> ultimoProgreso{0, 0};
};

TEST_F(SubidaFtpServidor, TheArchiveArrivesByteForByteAndTheLogHidesThePassword) {
    arranca();
    EXPECT_EQ(subida.subir(datos), ResultadoFtp::Terminado) << registro.join('\n').toStdString();

    EXPECT_EQ(carpeta.readFile(QStringLiteral("servidor/copias/20240131_1.zip")), carpeta.readFile(QStringLiteral("zip/20240131_1.zip")));
    EXPECT_EQ(registro.last(), QStringLiteral("Proceso terminado"));
    EXPECT_TRUE(registro.contains(QStringLiteral("> USER copiador")));
    EXPECT_TRUE(registro.contains(QStringLiteral("> TYPE I")));
    EXPECT_TRUE(registro.contains(lineaClaveOculta));
    for (const QString& linea : registro)
        EXPECT_FALSE(linea.contains(clave)) << linea.toStdString();
    // The last progress report must be complete: 300000 bytes sent out of 300000.
    EXPECT_EQ(ultimoProgreso, std::make_pair(QFile(archivo).size(), QFile(archivo).size()));
}

// The names hold characters with a meaning in a URL, such as ;type=a, # and %, which must reach
// the server as plain text. The folder is tried with a slash before it, with one after it, and
// empty, which means the login folder.
TEST_F(SubidaFtpServidor, TheRemoteFolderAndNameAreUsedAsTheyAreWritten) {
    arranca();
    const struct {
        const char* directorio;
        const char* nombre;
    } casos[] = {{"/copias", "copia 1;type=a #2.zip"}, {"copias/", "100%.zip"}, {"", "raiz.zip"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.directorio);
        datos.directorio = QString::fromUtf8(c.directorio);
        datos.nombreRemoto = QString::fromUtf8(c.nombre);
        EXPECT_EQ(subida.subir(datos), ResultadoFtp::Terminado) << registro.join('\n').toStdString();
        const QString recibido = QStringLiteral("servidor/") + (datos.directorio.isEmpty() ? QString() : QStringLiteral("copias/")) + datos.nombreRemoto;
        EXPECT_EQ(carpeta.readFile(recibido), carpeta.readFile(QStringLiteral("zip/20240131_1.zip")));
    }
}


// Each row spoils one thing in an upload that would otherwise work, and names the result and the
// last log line expected, so that the steps can be told apart.
TEST_F(SubidaFtpServidor, AFailingStepEndsTheUploadWithItsOwnLine) {
    const struct {
        const char* nombre;
        std::function<void(DatosSubidaFtp&)> cambia;
        QStringList opciones;
        ResultadoFtp resultado;
        const char* ultimaLinea;
    } casos[] = {
        {"nothing listens on the port", [](DatosSubidaFtp& d) { d.puerto = QString::number(puertoSinServidor()); }, {},
         ResultadoFtp::ErrorConexion, "Error al conectar con ftp"},
        {"the port is no port", [](DatosSubidaFtp& d) { d.puerto = QStringLiteral("puerto"); }, {},
         ResultadoFtp::ErrorConexion, "Error al conectar con ftp"},
        {"wrong password", [](DatosSubidaFtp& d) { d.clave = QStringLiteral("otra"); }, {},
         ResultadoFtp::ErrorConexion, "Error al conectar con ftp"},
        {"a line break in the user name", [](DatosSubidaFtp& d) { d.usuario += QStringLiteral("\r\nMKD metida"); }, {},
         ResultadoFtp::ErrorConexion, "Error al conectar con ftp"},
        {"no such remote folder", [](DatosSubidaFtp& d) { d.directorio = QStringLiteral("no/existe"); }, {},
         ResultadoFtp::ErrorDirectorio, "Error al cambiar al directorio remoto"},
        {"the server refuses binary mode", [](DatosSubidaFtp&) {}, {QStringLiteral("--sin-binario")},
         ResultadoFtp::ErrorBinario, "Error al pasar a modo binario"},
        {"the local file is missing", [](DatosSubidaFtp& d) { d.fichero += QStringLiteral(".no"); }, {},
         ResultadoFtp::ErrorEnvio, "Error al enviar fichero"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        registro.clear();
        // A new server and fresh data for each row, so the wrong port or user of one case does not
        // carry over into the next.
        arranca(c.opciones);
        c.cambia(datos);
        EXPECT_EQ(subida.subir(datos), c.resultado) << registro.join('\n').toStdString();
        ASSERT_FALSE(registro.isEmpty());
        EXPECT_EQ(registro.last(), QString::fromUtf8(c.ultimaLinea));
        EXPECT_TRUE(recibidos().isEmpty());
        // If the line break in the user name were sent as written, the server would see MKD metida
        // as a command of its own and could create this folder.
        EXPECT_FALSE(QDir(carpeta.filePath(QStringLiteral("servidor/metida"))).exists());
    }
}

TEST_F(SubidaFtpServidor, StoppingEndsTheUploadAsCancelled) {
    arranca();
    // The stop is asked from inside the progress callback, on the thread that is uploading, once
    // some bytes have gone. So parar must be callable while subir is still running.
    subida.alProgreso = [this](qint64 enviados, qint64) {
        if (enviados > 0)
            subida.parar();
    };
    EXPECT_EQ(subida.subir(datos), ResultadoFtp::Cancelado);
    EXPECT_EQ(registro.last(), QStringLiteral("Proceso cancelado por el usuario"));
}

// "Parar" pressed between the window's start of the work and the upload's own start.
TEST_F(SubidaFtpServidor, AStopAskedBeforeTheUploadStartsIsNotForgotten) {
    arranca();
    // The request stays in force until rearma is called: subir does not clear it when it starts.
    // That is why the first upload is cancelled and the second, after rearma, finishes.
    subida.parar();
    EXPECT_EQ(subida.subir(datos), ResultadoFtp::Cancelado);
    subida.rearma();
    EXPECT_EQ(subida.subir(datos), ResultadoFtp::Terminado);
}

// The window runs the upload on a worker thread and stops it from its own.
TEST_F(SubidaFtpServidor, AnUploadOnAWorkerThreadStopsWhenAnotherThreadAsks) {
    arranca();
    // Two signals fix the order of the threads: empezada says that bytes have been sent, and
    // parada lets the worker go on once the stop has been asked. Without them a fast upload could
    // finish before parar was called.
    std::promise<void> empezada, parada;
    bool avisada = false;
    subida.alProgreso = [&](qint64 enviados, qint64) {
        // Progress is reported many times, but a promise can be set only once and its future taken
        // only once; a second try would throw.
        if (enviados > 0 && !avisada) {
            avisada = true;
            empezada.set_value();
            parada.get_future().wait();
        }
    };
    // Starts with a value other than the one expected, so the check passes only if the worker
    // really stored Cancelado.
    ResultadoFtp resultado = ResultadoFtp::Terminado;
    std::thread trabajador([&] { resultado = subida.subir(datos); });
    empezada.get_future().wait();
    subida.parar();
    parada.set_value();
    // The result and the log are written by the worker, so they may be read only after the join.
    trabajador.join();
    EXPECT_EQ(resultado, ResultadoFtp::Cancelado);
    EXPECT_EQ(registro.last(), QStringLiteral("Proceso cancelado por el usuario"));
}

} // namespace

// With a password and a server that has no TLS, the upload stops before the user name and the
// password are sent (explicit FTPS is asked first), saying why in Spanish.
TEST_F(SubidaFtpServidor, APasswordIsNeverSentToAServerWithoutTls) {
    const QString ordenes = carpeta.filePath(QStringLiteral("ordenes.txt"));
    arranca({QStringLiteral("--registro"), ordenes});
    // Set after arranca, which turns it on. This is what makes the upload ask for encryption
    // before it logs in.
    datos.sinTls = false;
    EXPECT_EQ(subida.subir(datos), ResultadoFtp::ErrorConexion);
    EXPECT_TRUE(registro.contains(textoFtpSinCifrado(datos.host))) << registro.join('\n').toStdString();
    EXPECT_EQ(registro.last(), QStringLiteral("Error al conectar con ftp"));
    // The server's own record is checked, not the client's log: AUTH must have arrived, and
    // neither USER nor PASS after it.
    const QStringList lineas = ordenesRecibidas(ordenes);
    EXPECT_TRUE(lineas.contains(QStringLiteral("AUTH"))) << lineas.join(' ').toStdString();
    EXPECT_FALSE(lineas.contains(QStringLiteral("USER"))) << lineas.join(' ').toStdString();
    EXPECT_FALSE(lineas.contains(QStringLiteral("PASS"))) << lineas.join(' ').toStdString();
    EXPECT_TRUE(recibidos().isEmpty());
}
