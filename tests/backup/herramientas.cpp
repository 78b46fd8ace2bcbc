/*
 * Runs external programs for the backup tests and prepares the files those tests need. Each launch
 * goes through ejecutar, which waits for the process and returns its exit code with everything it
 * printed; psqlPrueba adds the connection options from the environment, and zipRetocado hands it a
 * python script. The other helpers work inside the process: seeded random bytes, an archive
 * written with escribirZip, and a limit on file sizes that applies to the whole process.
 */
#include "herramientas.h"

#include "backup/escritor_zip.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

SalidaHerramienta ejecutar(const QString& programa, const QStringList& argumentos, const QString& carpeta)
{
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::MergedChannels);
    if (!carpeta.isEmpty())
        proceso.setWorkingDirectory(carpeta);
    proceso.start(programa, argumentos);
    SalidaHerramienta resultado;
    // This is also false when the program could not start, so a missing tool and a run over 120
    // seconds both leave here with codigo still -1, bytes empty and the reason in salida.
    if (!proceso.waitForFinished(120000)) {
        resultado.salida = programa + QStringLiteral(": ") + proceso.errorString();
        return resultado;
    }
    // A process ended by a signal has no meaningful exit code, so it is reported as -1 and cannot
    // pass for a success.
    resultado.codigo = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    resultado.bytes = proceso.readAll();
    resultado.salida = QString::fromLocal8Bit(resultado.bytes);
    return resultado;
}

SalidaHerramienta psqlPrueba(const QString& sql)
{
    // -X keeps a personal psqlrc from altering the output that tests compare literally.
    return ejecutar("psql", {"-X", "-q", "-t", "-A", "-v", "ON_ERROR_STOP=1", "-h", qEnvironmentVariable("PUMBREL_TEST_PG_HOST"), "-p",
                             qEnvironmentVariable("PUMBREL_TEST_PG_PORT"), "-U", qEnvironmentVariable("PUMBREL_TEST_PG_USER"), "-d",
                             qEnvironmentVariable("PUMBREL_TEST_PG_DATABASE"), "-c", sql});
}

SalidaHerramienta creaCursoEnServidor(const QString& esquema)
{
    // The name goes into the SQL unquoted at each %1, so it must be a plain identifier.
    return psqlPrueba(QStringLiteral("CREATE SCHEMA %1; CREATE TABLE %1.alumnos (codigo int, nombre text);"
                                     "INSERT INTO %1.alumnos SELECT g, 'alumno ' || g FROM generate_series(1, 250) g;")
                          .arg(esquema));
}

QByteArray bytesAlAzar(int cuantos, quint32 semilla)
{
    QRandomGenerator azar(semilla);
    QByteArray bytes(cuantos, Qt::Uninitialized);
    for (char& b : bytes)
        b = static_cast<char>(azar.bounded(256));
    return bytes;
}

bool zipSinComprimir(const QString& archivo, const QList<ArchivoZip>& archivos)
{
    OpcionesZip opciones;
    opciones.nivel = 0;
    return escribirZip(archivo, archivos, opciones).ok;
}

void limitaTamanoDeFicheros(qint64 bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limits are equal, so an unprivileged process cannot raise them again.
    const rlimit limite{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    ::setrlimit(RLIMIT_FSIZE, &limite);
}

QString zipRetocado(const QString& archivo, const QString& nombre, const QByteArray& contenido, qint64 declarado, bool danarDatos)
{
    // The sizes sit at offset 22 of the local header and 24 of the central one. Data starts after
    // 30 fixed bytes, the name and the extra field: with a 5-letter name, no extra field and 10
    // bytes stored, the flipped byte is 30 + 5 + 5 = 40.
    static const char* kRetoca = R"(
import struct, sys, zipfile
ruta, nombre, origen, declarado, danar = sys.argv[1:6]
datos = open(origen, 'rb').read()
with zipfile.ZipFile(ruta, 'w') as z:
    i = zipfile.ZipInfo(nombre, (2024, 1, 31, 10, 0, 0))
    i.compress_type = zipfile.ZIP_STORED if danar == '1' else zipfile.ZIP_DEFLATED
    z.writestr(i, datos)
b = bytearray(open(ruta, 'rb').read())
local = b.find(b'PK\x03\x04')
central = b.find(b'PK\x01\x02')
if int(declarado) >= 0:
    struct.pack_into('<I', b, local + 22, int(declarado))
    struct.pack_into('<I', b, central + 24, int(declarado))
if danar == '1':
    n, e = struct.unpack_from('<HH', b, local + 26)
    b[local + 30 + n + e + len(datos) // 2] ^= 0xFF
open(ruta, 'wb').write(b)
)";
    QTemporaryDir temporal;
    QFile origen(temporal.filePath(QStringLiteral("contenido")));
    if (!origen.open(QIODevice::WriteOnly) || origen.write(contenido) != contenido.size())
        return {};
    // Closing flushes the buffer, so python reads the complete content from its own process.
    origen.close();
    const SalidaHerramienta r = ejecutar(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kRetoca), archivo, nombre,
                                                                     origen.fileName(), QString::number(declarado),
                                                                     danarDatos ? QStringLiteral("1") : QStringLiteral("0")});
    return r.codigo == 0 ? archivo : QString();
}
