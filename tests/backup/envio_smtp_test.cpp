// The backup's e-mail: the recipients of the "para" text, the message as a loopback SMTP server
// (python3-aiosmtpd) receives it, read back with Python's e-mail parser and Info-ZIP, the log told as
// the request chain, authentication, and the failures that end the chain.
#include "backup/envio_smtp.h"

#include "servidor_local.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct CasoDestinatarios {
    const char* para;
    QStringList destinatarios;
};

TEST(EnvioSmtp, RecipientsAreTheTrimmedPiecesAndEmptyOnesAreSkipped) {
    const CasoDestinatarios casos[] = {
        {"; a@x.es ; b@y.es ;", {"a@x.es", "b@y.es"}},
        {"a@x.es;;b@y.es", {"a@x.es", "b@y.es"}},
        {";;", {}},
        {"  a@x.es  ", {"a@x.es"}},
        {"", {}},
    };
    EnvioSmtp envio;
    for (const CasoDestinatarios& c : casos) {
        envio.SetRecipients(QString::fromUtf8(c.para));
        EXPECT_EQ(envio.destinatarios(), c.destinatarios) << c.para;
    }
}

// The "RequestDone" lines of a log, in order: "0:0", "1:0", ...
QStringList peticiones(const QStringList& registro) {
    static const QRegularExpression peticion(QStringLiteral("^RequestDone Rq=(\\d+) Error=(\\d+)$"));
    QStringList hechas;
    for (const QString& linea : registro)
        if (const auto m = peticion.match(linea); m.hasMatch())
            hechas << m.captured(1) + QLatin1Char(':') + m.captured(2);
    return hechas;
}

class EnvioSmtpServidor : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(recibidos());
        archivo = carpeta.filePath(QStringLiteral("20240131_1.zip"));
        carpeta.writeFile(QStringLiteral("datos/alumnos.db"), QByteArray(40000, 'a') + "fin");
        int codigo = -1;
        ejecutaPrograma(QStringLiteral("zip"), {QStringLiteral("-j"), QStringLiteral("-q"), QStringLiteral("-P"),
                                               QStringLiteral("clave"), archivo, carpeta.filePath(QStringLiteral("datos/alumnos.db"))},
                        &codigo);
        ASSERT_EQ(codigo, 0) << "zip no pudo crear el archivo de prueba";
        envio.AddLogLine = [this](const QString& linea) { registro << linea; };
    }

    void arranca(const QStringList& opciones = {}) {
        servidor = std::make_unique<ServidorLocal>(QStringLiteral("smtp.py"), QStringList{recibidos()} + opciones);
        ASSERT_TRUE(servidor->enMarcha()) << servidor->error().toStdString();
        datos.host = QStringLiteral("127.0.0.1");
        datos.puerto = QString::number(servidor->puerto());
        datos.de = QStringLiteral("copias@academia.es");
        datos.para = QStringLiteral("; a@x.es ; b@y.es ;");
        datos.asunto = QStringLiteral("DIVIVI DE SEGURIDAD");
        datos.adjunto = archivo;
        // The loopback server has no STARTTLS, as the settings say of it (unless a test says otherwise).
        datos.sinTls = true;
    }

    QString recibidos() const { return carpeta.filePath(QStringLiteral("recibidos")); }
    QStringList mensajes() const {
        return QDir(recibidos()).entryList({QStringLiteral("*.eml")}, QDir::Files);
    }
    QJsonObject sobre(int n) const {
        return QJsonDocument::fromJson(carpeta.readFile(QStringLiteral("recibidos/%1.json").arg(n))).object();
    }
    // The message's headers as Python's parser reads them; its attachment is written to `adjunto`.
    QJsonObject leeMensaje(int n, const QString& adjunto) const {
        int codigo = -1;
        const QByteArray salida = ejecutaPrograma(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(PUMBREL_FIXTURES "/servidores/lee_correo.py"), carpeta.filePath(QStringLiteral("recibidos/%1.eml").arg(n)), adjunto},
            &codigo);
        EXPECT_EQ(codigo, 0);
        return QJsonDocument::fromJson(salida).object();
    }

    TempFolder carpeta;
    QString archivo;
    std::unique_ptr<ServidorLocal> servidor;
    DatosEnvioSmtp datos;
    EnvioSmtp envio;
    QStringList registro;
};

TEST_F(EnvioSmtpServidor, TheArchiveReachesEachRecipientOnceAsABase64Attachment) {
    arranca();
    ASSERT_TRUE(envio.enviar(datos));

    ASSERT_EQ(mensajes().size(), 1);
    const QJsonObject recibido = sobre(1);
    EXPECT_EQ(recibido.value(QStringLiteral("de")).toString(), QStringLiteral("copias@academia.es"));
    EXPECT_EQ(recibido.value(QStringLiteral("para")).toArray(), (QJsonArray{QStringLiteral("a@x.es"), QStringLiteral("b@y.es")}));

    const QString adjunto = carpeta.filePath(QStringLiteral("adjunto.zip"));
    const QJsonObject cabeceras = leeMensaje(1, adjunto);
    EXPECT_EQ(cabeceras.value(QStringLiteral("subject")).toString(), QStringLiteral("DIVIVI DE SEGURIDAD"));
    EXPECT_EQ(cabeceras.value(QStringLiteral("tipo")).toString(), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(cabeceras.value(QStringLiteral("partes")).toArray(), (QJsonArray{QStringLiteral("text/plain"), QStringLiteral("application/zip")}));
    EXPECT_EQ(cabeceras.value(QStringLiteral("nombre")).toString(), QStringLiteral("20240131_1.zip"));
    EXPECT_EQ(carpeta.readFile(QStringLiteral("adjunto.zip")), carpeta.readFile(QStringLiteral("20240131_1.zip")));
    int codigo = -1;
    ejecutaPrograma(QStringLiteral("unzip"), {QStringLiteral("-t"), QStringLiteral("-P"), QStringLiteral("clave"), adjunto}, &codigo);
    EXPECT_EQ(codigo, 0) << "unzip -t no acepta el adjunto";

    EXPECT_EQ(peticiones(registro), (QStringList{"0:0", "1:0", "2:0", "4:0", "5:0", "6:0"})) << registro.join('\n').toStdString();
    EXPECT_TRUE(registro.contains(QStringLiteral("354 End data with <CR><LF>.<CR><LF>"))) << "the server's lines are logged";
    EXPECT_EQ(registro.last(), QStringLiteral("*** MENSAJE ENVIADO ***"));
}

TEST_F(EnvioSmtpServidor, HeadersStayOnTheirLineAndNonAsciiSubjectsAreEncoded) {
    arranca();
    datos.asunto = QStringLiteral("Copia del año\r\nBcc: otro@fuera.es");
    ASSERT_TRUE(envio.enviar(datos));
    const QJsonObject cabeceras = leeMensaje(1, carpeta.filePath(QStringLiteral("adjunto.zip")));
    EXPECT_EQ(cabeceras.value(QStringLiteral("subject")).toString(), QStringLiteral("Copia del año Bcc: otro@fuera.es"));
    EXPECT_EQ(cabeceras.value(QStringLiteral("bcc")).toString(), QString());
    EXPECT_EQ(cabeceras.value(QStringLiteral("to")).toString(), QStringLiteral("a@x.es, b@y.es"));
    EXPECT_EQ(sobre(1).value(QStringLiteral("para")).toArray().size(), 2);
}

TEST_F(EnvioSmtpServidor, ChosenAuthenticationLogsInAndNeverLogsThePassword) {
    arranca({QStringLiteral("--auth"), QStringLiteral("ana:s3cr3t-Clave")});
    datos.usuario = QStringLiteral("ana");
    datos.clave = QStringLiteral("s3cr3t-Clave");
    const QString claveBase64 = QString::fromLatin1(datos.clave.toUtf8().toBase64());
    // PLAIN, LOGIN and CRAM-MD5, as the configuration page's list numbers them.
    for (int metodo : {1, 2, 3}) {
        registro.clear();
        datos.autentificacion = metodo;
        EXPECT_TRUE(envio.enviar(datos)) << metodo << registro.join('\n').toStdString();
        for (const QString& linea : registro) {
            EXPECT_FALSE(linea.contains(datos.clave)) << linea.toStdString();
            EXPECT_FALSE(linea.contains(claveBase64)) << linea.toStdString();
        }
    }
    EXPECT_EQ(mensajes().size(), 3);
}

struct CasoFallo {
    const char* nombre;
    QStringList opciones; // of the server
    int autentificacion;
    const char* clave;
    const char* fallo; // the last "RequestDone" line: request and error
};

TEST_F(EnvioSmtpServidor, ARefusedRequestEndsTheChainAndNothingIsSent) {
    const CasoFallo casos[] = {
        {"wrong password", {"--auth", "ana:buena"}, 1, "mala", "1:535"},
        {"no authentication where the server wants it", {"--auth", "ana:buena"}, 0, "", "2:530"},
        {"a refused recipient", {"--rechaza", "b@"}, 0, "", "4:550"},
    };
    for (const CasoFallo& c : casos) {
        SCOPED_TRACE(c.nombre);
        registro.clear();
        arranca(c.opciones);
        datos.usuario = QStringLiteral("ana");
        datos.autentificacion = c.autentificacion;
        datos.clave = QString::fromUtf8(c.clave);
        EXPECT_FALSE(envio.enviar(datos));
        ASSERT_FALSE(peticiones(registro).isEmpty());
        EXPECT_EQ(peticiones(registro).last(), QString::fromUtf8(c.fallo)) << registro.join('\n').toStdString();
        EXPECT_EQ(registro.last(), QStringLiteral("Error, finalizando proceso"));
        EXPECT_TRUE(mensajes().isEmpty());
    }
}

// A server that offers STARTTLS gets it before any credential is sent, and a certificate that no
// authority vouches for stops the send.
TEST_F(EnvioSmtpServidor, OfferedStartTlsIsTakenAndAnUntrustedCertificateStopsTheSend) {
    const QString certificado = carpeta.filePath(QStringLiteral("servidor.pem"));
    const QString llave = carpeta.filePath(QStringLiteral("servidor.key"));
    int codigo = -1;
    ejecutaPrograma(QStringLiteral("openssl"),
                    {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                     QStringLiteral("-nodes"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-days"),
                     QStringLiteral("1"), QStringLiteral("-keyout"), llave, QStringLiteral("-out"), certificado},
                    &codigo);
    ASSERT_EQ(codigo, 0) << "openssl no pudo crear el certificado";
    arranca({QStringLiteral("--tls"), certificado, llave, QStringLiteral("--auth"), QStringLiteral("ana:s3cr3t")});
    datos.sinTls = false;
    datos.usuario = QStringLiteral("ana");
    datos.clave = QStringLiteral("s3cr3t");
    datos.autentificacion = 1;
    EXPECT_FALSE(envio.enviar(datos));
    EXPECT_TRUE(registro.contains(QStringLiteral("250-STARTTLS"))) << registro.join('\n').toStdString();
    EXPECT_EQ(peticiones(registro).last().section(QLatin1Char(':'), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(registro.last(), QStringLiteral("Error, finalizando proceso"));
    EXPECT_TRUE(mensajes().isEmpty());
}

// With a password, a server that offers no STARTTLS is refused before any credential is sent,
// unless the settings say plainly that it has none.
TEST_F(EnvioSmtpServidor, APasswordIsNeverSentToAServerWithoutStartTls) {
    arranca({QStringLiteral("--auth"), QStringLiteral("ana:s3cr3t")});
    datos.sinTls = false;
    datos.usuario = QStringLiteral("ana");
    datos.clave = QStringLiteral("s3cr3t");
    for (int metodo : {1, 2, 3}) {
        registro.clear();
        datos.autentificacion = metodo;
        EXPECT_FALSE(envio.enviar(datos)) << metodo;
        EXPECT_TRUE(registro.contains(textoSmtpSinCifrado(datos.host))) << registro.join('\n').toStdString();
        EXPECT_EQ(registro.last(), QStringLiteral("Error, finalizando proceso"));
    }
    EXPECT_FALSE(QFile::exists(carpeta.filePath(QStringLiteral("recibidos/auth.txt")))) << "no AUTH reached the server";
    EXPECT_TRUE(mensajes().isEmpty());

    datos.sinTls = true;
    EXPECT_TRUE(envio.enviar(datos)) << registro.join('\n').toStdString();
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(EnvioSmtpServidor, NoServerOrNoUsablePortFailsAtTheConnection) {
    arranca();
    for (const QString& puerto : {QString::number(puertoSinServidor()), QStringLiteral("puerto")}) {
        registro.clear();
        datos.puerto = puerto;
        EXPECT_FALSE(envio.enviar(datos));
        ASSERT_EQ(registro.size(), 2) << registro.join('\n').toStdString();
        EXPECT_TRUE(registro.first().startsWith(QStringLiteral("RequestDone Rq=0 Error="))) << registro.first().toStdString();
        EXPECT_NE(registro.first(), QStringLiteral("RequestDone Rq=0 Error=0"));
        EXPECT_EQ(registro.last(), QStringLiteral("Error, finalizando proceso"));
    }
}

// A line break typed into an address would send a command of its own: the send is refused first.
TEST_F(EnvioSmtpServidor, AnAddressWithALineBreakIsRefusedBeforeConnecting) {
    arranca();
    const struct {
        const char* de;
        const char* para;
    } casos[] = {
        {"copias@academia.es", "a@x.es>\r\nRCPT TO:<c@z.es; b@y.es"},
        {"copias@academia.es>\r\nRCPT TO:<d@z.es", "a@x.es"},
    };
    for (const auto& c : casos) {
        registro.clear();
        datos.de = QString::fromUtf8(c.de);
        datos.para = QString::fromUtf8(c.para);
        EXPECT_FALSE(envio.enviar(datos));
        ASSERT_EQ(registro.size(), 2) << registro.join('\n').toStdString();
        EXPECT_TRUE(registro.first().startsWith(QStringLiteral("Dirección de correo no válida: ")));
        EXPECT_EQ(registro.last(), QStringLiteral("Error, finalizando proceso"));
    }
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(EnvioSmtpServidor, ParaWithoutAnAddressSendsNothing) {
    arranca();
    datos.para = QStringLiteral(" ; ;");
    EXPECT_FALSE(envio.enviar(datos));
    EXPECT_EQ(registro, (QStringList{QStringLiteral("No hay destinatarios"), QStringLiteral("Error, finalizando proceso")}));
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(EnvioSmtpServidor, ASecondSendWhileOneIsUnderWayStartsNothing) {
    arranca();
    bool segundo = true;
    envio.AddLogLine = [&](const QString& linea) {
        registro << linea;
        if (linea.startsWith(QStringLiteral("220")))
            segundo = envio.enviar(datos);
    };
    EXPECT_TRUE(envio.enviar(datos));
    EXPECT_FALSE(segundo);
    EXPECT_TRUE(registro.contains(QStringLiteral("Error al conectar")));
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(EnvioSmtpServidor, StoppingEndsTheChainBeforeTheMessageIsSent) {
    arranca();
    envio.AddLogLine = [&](const QString& linea) {
        registro << linea;
        if (linea.startsWith(QStringLiteral("220")))
            envio.parar();
    };
    EXPECT_FALSE(envio.enviar(datos));
    EXPECT_EQ(registro.last(), QStringLiteral("Error, finalizando proceso"));
    EXPECT_TRUE(mensajes().isEmpty());
}

} // namespace
