#pragma once

#include "backup/archivos_zip.h"

#include <QString>
#include <QStringList>

// Public tools that read back what the backup writes (Info-ZIP zip and unzip, 7-Zip, python3,
// sqlite3 through python3, pg_restore).
struct SalidaHerramienta {
    int codigo = -1;
    QString salida;    // standard output and error together
    QByteArray bytes;  // the same, as they came
};

SalidaHerramienta ejecutar(const QString& programa, const QStringList& argumentos, const QString& carpeta = {});

// psql on the test server (PUMBREL_TEST_PG_*), stopping at the first error; rows unaligned, no headers.
SalidaHerramienta psqlPrueba(const QString& sql);
// A course's schema on the test server: the table alumnos with the students 1 to 250.
SalidaHerramienta creaCursoEnServidor(const QString& esquema);
// Bytes that do not compress, the same for the same seed.
QByteArray bytesAlAzar(int cuantos, quint32 semilla);

// Writes an archive of those files stored without compression (its bytes on disk are the files').
bool zipSinComprimir(const QString& archivo, const QList<ArchivoZip>& archivos);

// For the child process of a death test: from now on no file may grow past `bytes`, as on a disk
// that fills up; a write beyond it fails (EFBIG) instead of killing the process.
void limitaTamanoDeFicheros(qint64 bytes);

// An archive of one entry as python's zipfile writes it (deflated; stored when `danarDatos`), then
// changed by hand: its size in both headers becomes `declarado` (-1 keeps the real one), and with
// `danarDatos` one byte of its data is flipped, so that its CRC no longer matches.
QString zipRetocado(const QString& archivo, const QString& nombre, const QByteArray& contenido, qint64 declarado, bool danarDatos);
