#pragma once

#include "backup/entrada_zip.h"

#include <QList>
#include <QString>

// Reads archives written by us (AES-256) or by older tools (ZipCrypto passwords, stored or deflated).
struct ContenidoZip {
    bool ok = false;
    QString error;
    QString comentario;
    QList<EntradaZip> entradas;
};

// The entries of an archive as the archive lists show them (folders left out).
ContenidoZip leerContenidoZip(const QString& archivo);
// The entries of a whole archive listed on the volumes a set cut from it puts them (`discos`, as
// discosDeEntradas gives them; empty: all on the first).
ContenidoZip leerContenidoZip(const QString& archivo, QList<std::pair<QString, int>> discos);

struct ComprobacionZip {
    bool ok = false;
    int archivos = 0;
    QString error;  // the first entry that does not read back, and why
};

// Reads every entry back through its CRC; with the password when the entries are encrypted.
ComprobacionZip comprobarZip(const QString& archivo, const QString& contrasena = {});
