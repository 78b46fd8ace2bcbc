// The FTP retrieval of the restore page against a loopback server (python3-pyftpdlib): the
// request chain with its log lines, the listing, and the downloads with "descargas.txt".
#include "backup/recuperacion_ftp.h"

#include "backup/lista_descargas.h"
#include "servidor_local.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Exercises the FTP retrieval without a window: the notices that it sends are gathered in plain
// members, which the tests compare once conectar or descargar returns. arranca starts the server
// and completes datos, so a test changes the password or the TLS setting after it and before
// conectar. Downloads take the remote folder reported by the connection and write into the local
// folder zip. Two free functions, one that turns a remote name into a local one and one that
// splits the server field, are checked from tables without a server.
class RecuperacionFtpServidor : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(carpeta.filePath(QStringLiteral("zip")));
        // antiguas lies inside the listed folder so that the listing has a subfolder to leave out.
        QDir().mkpath(carpeta.filePath(QStringLiteral("servidor/copias/antiguas")));
        // Requests and refused names are logged through linea, the "get" lines through lineaCopia;
        // keeping them apart lets each order be checked whole.
        recuperacion.avisos.linea = [this](const QString &l) { registro << l; };
        recuperacion.avisos.lineaCopia = [this](const QString &l) { registroCopia << l; };
        recuperacion.avisos.error = [this](const QString &e) { errores << e; };
        recuperacion.avisos.carpetaRemota = [this](const QString &c) { carpetaRemota = c; };
        recuperacion.avisos.listado = [this](const std::optional<QList<EntradaListado>> &f) { filas = f; };
    }

    // opciones go after the folder, the user and the password on the server's command line.
    void arranca(const QStringList &opciones = {}) {
        servidor = std::make_unique<ServidorLocal>(
            QStringLiteral("ftp.py"), QStringList{carpeta.filePath(QStringLiteral("servidor")), QStringLiteral("restaurador"), clave} + opciones);
        ASSERT_TRUE(servidor->enMarcha()) << servidor->error().toStdString();
        datos.host = QStringLiteral("127.0.0.1");
        datos.puerto = QString::number(servidor->puerto());
        datos.usuario = QStringLiteral("restaurador");
        datos.clave = clave;
        // The loopback server has no TLS, as the settings say of it (unless a test says otherwise).
        datos.sinTls = true;
    }

    QString remoto(const QString &nombre, const QByteArray &bytes) {
        return carpeta.writeFile(QStringLiteral("servidor/copias/") + nombre, bytes);
    }
    QString trabajo() const { return carpeta.filePath(QStringLiteral("zip")); }
    // No listing and an empty listing both give an empty list here; a test that must tell them
    // apart looks at filas itself.
    QStringList nombresListados() const {
        QStringList nombres;
        for (const EntradaListado &f : filas.value_or(QList<EntradaListado>{}))
            nombres << f.nombre;
        return nombres;
    }
    // A missing list file gives the line "(sin lista)", so an expected empty list means that the
    // file exists and has no lines.
    QStringList lineasLista() const {
        QFile lista(lista_descargas::ruta(trabajo()));
        if (!lista.open(QIODevice::ReadOnly))
            return {QStringLiteral("(sin lista)")};
        return QString::fromUtf8(lista.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    const QString clave = QStringLiteral("9274");
    TempFolder carpeta;
    std::unique_ptr<ServidorLocal> servidor;
    DatosConexionFtp datos;
    // Takes its two paths from carpeta, which must therefore be declared above it.
    RecuperacionFtp recuperacion{carpeta.filePath(QStringLiteral("ftpdir.txt")), carpeta.filePath(QStringLiteral("zip"))};
    QStringList registro, registroCopia, errores;
    QString carpetaRemota;
    // Stays nullopt until a listing arrives; an empty list would mean a folder without files.
    std::optional<QList<EntradaListado>> filas;
};

// Repeatable bytes between 0 and 250 that repeat every 251 positions, so they do not line up with
// blocks of a power of two. With semilla 1 they begin 1, 139. The product is taken in 64 bits
// because an int would overflow from about i = 271000, well within the 4 MiB that one test asks
// for.
QByteArray bytesDePrueba(int cuantos, int semilla) {
    QByteArray b;
    b.reserve(cuantos);
    for (int i = 0; i < cuantos; ++i)
        b.append(static_cast<char>((qint64(i) * 7919 + semilla) % 251));
    return b;
}

} // namespace

TEST_F(RecuperacionFtpServidor, ConnectingListsTheRemoteFolderWithTheRequestChain) {
    arranca();
    remoto(QStringLiteral("20240131_1.zip"), bytesDePrueba(1234, 1));
    remoto(QStringLiteral("copia de enero.zip"), "x");

    recuperacion.conectar(datos, QStringLiteral("copias"));

    EXPECT_EQ(registro, (QStringList{"Conectado", "Done (request=ConnectAsync  error code=0)",
                                     "Done (request=CwdAsync  error code=0)", "Done (request=PwdAsync  error code=0)",
                                     "Done (request=TypeSetAsync  error code=0)", "Done (request=DirAsync  error code=0)"}));
    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
    EXPECT_EQ(carpetaRemota, QStringLiteral("/copias"));
    QStringList nombres = nombresListados();
    // The server's order is not part of the expectation, so the names are sorted before comparing.
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{"20240131_1.zip", "copia de enero.zip"})) << "the folder antiguas gives no row";
    // value_or keeps the loop valid when no listing came; the test then fails on the names above
    // instead of reading an empty optional.
    for (const EntradaListado &f : filas.value_or(QList<EntradaListado>{}))
        if (f.nombre == QStringLiteral("20240131_1.zip"))
            EXPECT_EQ(f.tamano, QStringLiteral("1234"));
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("ftpdir.txt")))) << "the listing file is read, then deleted";
}

TEST_F(RecuperacionFtpServidor, AFailedRequestLogsItsCodeShowsTheErrorAndTheChainGoesOn) {
    arranca();
    recuperacion.conectar(datos, QStringLiteral("no-existe"));

    // Guards the access to the third line: 0 is "Conectado", 1 the login and 2 the change of
    // folder.
    ASSERT_GE(registro.size(), 3);
    EXPECT_EQ(registro.at(2), QStringLiteral("Done (request=CwdAsync  error code=550)"));
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores.first().startsWith(QStringLiteral("Error 550"))) << errores.first().toStdString();
    EXPECT_EQ(registro.last(), QStringLiteral("Done (request=DirAsync  error code=0)")) << "PWD and LIST still follow";
    // The change of folder failed, so the folder reported is still the one of the login.
    EXPECT_EQ(carpetaRemota, QStringLiteral("/"));
}

TEST_F(RecuperacionFtpServidor, AWrongPasswordEndsTheChainAtTheConnection) {
    arranca();
    datos.clave = QStringLiteral("otra");
    recuperacion.conectar(datos, QStringLiteral("copias"));

    // "Conectado" comes before the login is answered, so it appears even though the server then
    // refuses the password with 530.
    EXPECT_EQ(registro, (QStringList{"Conectado", "Done (request=ConnectAsync  error code=530)"}));
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores.first().startsWith(QStringLiteral("Error 530"))) << errores.first().toStdString();
    EXPECT_FALSE(recuperacion.conectado());
    // The chain never reached the listing, so there is none, not even an empty one.
    EXPECT_EQ(filas, std::nullopt);
}

// With a password and a server that has no TLS, the connection stops before the user name and the
// password are sent, and the error box says why in Spanish.
TEST_F(RecuperacionFtpServidor, APasswordIsNeverSentToAServerWithoutTls) {
    const QString ordenes = carpeta.filePath(QStringLiteral("ordenes.txt"));
    // The server writes the commands it receives to this file, which shows what really went over
    // the connection.
    arranca({QStringLiteral("--registro"), ordenes});
    datos.sinTls = false;
    recuperacion.conectar(datos, QStringLiteral("copias"));

    EXPECT_EQ(registro.last(), QStringLiteral("Done (request=ConnectAsync  error code=64)")) << registro.join('\n').toStdString();
    EXPECT_EQ(errores, QStringList{QStringLiteral("Error ") + textoFtpSinCifrado(QStringLiteral("127.0.0.1"))});
    EXPECT_FALSE(recuperacion.conectado());
    const QStringList lineas = ordenesRecibidas(ordenes);
    // AUTH in the file proves that commands were recorded and encryption was asked for; without
    // this check an empty file would also satisfy the two below.
    EXPECT_TRUE(lineas.contains(QStringLiteral("AUTH"))) << lineas.join(' ').toStdString();
    EXPECT_FALSE(lineas.contains(QStringLiteral("USER"))) << lineas.join(' ').toStdString();
    EXPECT_FALSE(lineas.contains(QStringLiteral("PASS"))) << lineas.join(' ').toStdString();
}

TEST_F(RecuperacionFtpServidor, NoServerGivesTheSystemErrorOfTheConnection) {
    datos.host = QStringLiteral("127.0.0.1");
    datos.puerto = QString::number(puertoSinServidor());
    recuperacion.conectar(datos, {});

    // 111 is the connection refused error of Linux, not a reply of a server. "Conectado" is
    // missing because no connection was opened.
    EXPECT_EQ(registro, QStringList{QStringLiteral("Done (request=ConnectAsync  error code=111)")});
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores.first().startsWith(QStringLiteral("Error No se puede conectar con 127.0.0.1"))) << errores.first().toStdString();
}

TEST(NombreLocalDescarga, OnlyABareFileNameBecomesALocalNameInLowerCase) {
    // nullopt marks a name that is refused. Two dots inside a name are accepted, as in "a..zip",
    // but not alone or as a step to the parent folder. The backslash counts as a separator
    // although Linux allows it in names. Control characters are refused too: an FTP command ends
    // at a line break, so the rest of such a name would be read as a command of its own.
    const std::pair<const char *, std::optional<QString>> casos[] = {
        {"20240131_1.zip", QStringLiteral("20240131_1.zip")},
        {"COPIA_B.ZIP", QStringLiteral("copia_b.zip")},
        {"copia de enero.zip", QStringLiteral("copia de enero.zip")},
        {"a..zip", QStringLiteral("a..zip")},
        {"../evil.zip", std::nullopt},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"/etc/evil", std::nullopt},
        {"copias/x.zip", std::nullopt},
        {"..\\evil.zip", std::nullopt},
        {"a\r\nDELE b.zip", std::nullopt},
        {"a\tb.zip", std::nullopt},
    };
    for (const auto &[remoto, local] : casos)
        EXPECT_EQ(nombreLocalDescarga(QString::fromUtf8(remoto)), local) << remoto;
}

TEST_F(RecuperacionFtpServidor, TheSelectedRowsDownloadFromTheLastToTheFirst) {
    arranca();
    // Given in the order of the grid, topmost first; descargar walks it backwards.
    const QStringList filasElegidas = {"COPIA_B.ZIP", "c.zip", "d.zip"}; // rows 2 to 4
    // Sizes 50000, 50001 and 50002 with seeds 0, 1 and 2: no two files share their length or their
    // bytes.
    for (int i = 0; i < filasElegidas.size(); ++i)
        remoto(filasElegidas.at(i), bytesDePrueba(50000 + i, i));
    // A list left by an earlier download; vieja.zip must be gone afterwards, since each call
    // starts the list anew.
    carpeta.writeFile(QStringLiteral("zip/descargas.txt"), "vieja.zip\n");

    recuperacion.conectar(datos, QStringLiteral("copias"));
    registro.clear();
    recuperacion.descargar(carpetaRemota, filasElegidas);

    EXPECT_TRUE(errores.isEmpty()) << errores.join('\n').toStdString();
    const QString zip = QDir::toNativeSeparators(trabajo());
    EXPECT_EQ(registroCopia, (QStringList{"get d.zip " + zip + "/d.zip", "get c.zip " + zip + "/c.zip",
                                          "get COPIA_B.ZIP " + zip + "/copia_b.zip"}));
    // The transfer type is set once and then each file takes a SIZE and a GET: 1 + 3 x 2 = 7
    // lines.
    EXPECT_EQ(registro, (QStringList{"Done (request=TypeSetAsync  error code=0)",
                                     "Done (request=SizeAsync  error code=0)", "Done (request=GetAsync  error code=0)",
                                     "Done (request=SizeAsync  error code=0)", "Done (request=GetAsync  error code=0)",
                                     "Done (request=SizeAsync  error code=0)", "Done (request=GetAsync  error code=0)"}));
    EXPECT_EQ(lineasLista(), (QStringList{"d.zip", "c.zip", "COPIA_B.ZIP"})) << "the listed case is kept";
    // The list holds COPIA_B.ZIP, yet the path returned is the lower case one, which is the name
    // of the file on disk.
    EXPECT_EQ(lista_descargas::ultimoArchivo(trabajo()), QDir(trabajo()).absoluteFilePath(QStringLiteral("copia_b.zip")));
    for (const QString &nombre : filasElegidas)
        EXPECT_EQ(carpeta.readFile(QStringLiteral("zip/") + nombre.toLower()), carpeta.readFile(QStringLiteral("servidor/copias/") + nombre))
            << nombre.toStdString();
}

TEST_F(RecuperacionFtpServidor, OnlyDownloadsThatArrivedAreListed) {
    arranca();
    remoto(QStringLiteral("bien.zip"), bytesDePrueba(1000, 3));
    remoto(QStringLiteral("evil.zip"), "remote");
    recuperacion.conectar(datos, QStringLiteral("copias"));
    registro.clear();

    // Taken from the end: the refused name comes first, then the missing file, then the good one,
    // so neither failure may stop the rest.
    recuperacion.descargar(carpetaRemota, {"bien.zip", "falta.zip", "../evil.zip"});

    EXPECT_TRUE(registro.contains(QStringLiteral("No se descarga \"../evil.zip\": no es un nombre de archivo válido")))
        << registro.join('\n').toStdString();
    // This is where "../evil.zip" would land when joined to the folder zip.
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("evil.zip"))));
    EXPECT_TRUE(registro.contains(QStringLiteral("Done (request=GetAsync  error code=550)"))) << registro.join('\n').toStdString();
    // The refused name adds a log line but no error, so only the two requests for falta.zip count.
    ASSERT_EQ(errores.size(), 2) << "SIZE and GET of the missing file";
    for (const QString &e : errores)
        EXPECT_TRUE(e.startsWith(QStringLiteral("Error 550"))) << e.toStdString();
    EXPECT_EQ(registroCopia, (QStringList{"get falta.zip " + QDir::toNativeSeparators(trabajo()) + "/falta.zip",
                                          "get bien.zip " + QDir::toNativeSeparators(trabajo()) + "/bien.zip"}));
    EXPECT_EQ(lineasLista(), QStringList{QStringLiteral("bien.zip")});
    EXPECT_EQ(QDir(trabajo()).entryList(QDir::Files), (QStringList{"bien.zip", "descargas.txt"}));
}

TEST_F(RecuperacionFtpServidor, ADownloadCutHalfWayLeavesNoFileAndNoLine) {
    arranca();
    remoto(QStringLiteral("grande.zip"), bytesDePrueba(4 * 1024 * 1024, 5));
    remoto(QStringLiteral("primero.zip"), "1");
    const QByteArray anterior = "the archive downloaded before";
    // An earlier file of the same name shows that the old one is not touched until the new one is
    // whole.
    carpeta.writeFile(QStringLiteral("zip/grande.zip"), anterior);
    recuperacion.conectar(datos, QStringLiteral("copias"));
    qint64 cortadoEn = 0;
    recuperacion.avisos.progreso = [&](qint64 hechos, qint64 total) {
        // Stops once, at the first notice strictly between nothing and everything; a total still
        // at 0 does not meet the condition.
        if (hechos > 0 && hechos < total && !cortadoEn) {
            cortadoEn = hechos;
            recuperacion.parar();
        }
    };
    registro.clear();

    // grande.zip is the last name and so goes first, which leaves primero.zip as the one that must
    // not be fetched after the stop.
    recuperacion.descargar(carpetaRemota, {"primero.zip", "grande.zip"});

    // Proves that the stop came in mid transfer; otherwise the checks below would say nothing
    // about a cut download.
    ASSERT_GT(cortadoEn, 0);
    EXPECT_TRUE(errores.isEmpty()) << "the user stopped it: " << errores.join('\n').toStdString();
    EXPECT_NE(registro.last(), QStringLiteral("Done (request=GetAsync  error code=0)"));
    // The list file exists but is empty: it is begun before the first file arrives, and a name is
    // added only after its download.
    EXPECT_EQ(lineasLista(), QStringList{});
    EXPECT_EQ(QDir(trabajo()).entryList(QDir::Files), (QStringList{"descargas.txt", "grande.zip"}))
        << "no part of the cut download stays and the next name is not fetched";
    EXPECT_EQ(carpeta.readFile(QStringLiteral("zip/grande.zip")), anterior) << "the earlier download is kept";
}

TEST(ConexionFtp, TheServerFieldMayCarryAPort) {
    const struct {
        const char *servidor, *host, *puerto;
    } casos[] = {
        {"ftp.academia.es", "ftp.academia.es", "ftp"},
        {" ftp.academia.es:2121 ", "ftp.academia.es", "2121"},
        {"::1", "::1", "ftp"},
        {"[::1]:2121", "[::1]", "2121"},
    };
    for (const auto &caso : casos) {
        const DatosConexionFtp datos = conexionDe(QString::fromUtf8(caso.servidor), QStringLiteral("u"), QStringLiteral("c"));
        EXPECT_EQ(datos.host, QString::fromUtf8(caso.host)) << caso.servidor;
        EXPECT_EQ(datos.puerto, QString::fromUtf8(caso.puerto)) << caso.servidor;
    }
}
