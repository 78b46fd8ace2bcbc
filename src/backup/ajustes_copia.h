#pragma once

#include <QString>
#include <QStringList>

class GuardaSecretos;

// The mail, FTP and removable-medium settings of "backup.ini". The two passwords are stored protected; a clear value
// of an older file is read as it is and stored protected at the next save. A password is only
// sent over an encrypted connection unless "SinTls" says plainly that the server has none (absent:
// encryption required).
struct AjustesCopia {
    // [Smtp]
    QString host;
    QString puerto;
    QString de;
    QString para;
    QString asunto;
    QString usuario;
    QString clave;
    int autentificacion = 0; // index into nombresAutentificacion()
    bool sinTls = false;     // the server plainly has no STARTTLS: the password goes in clear
    // [Ftp]
    QString hostFtp;
    QString directorioFtp;
    QString usuarioFtp;
    QString claveFtp;
    QString puertoFtp;
    bool sinTlsFtp = false;  // the server plainly has no TLS: the password goes in clear
    // [Disquete]: the removable medium that stands for the floppy
    QString carpetaDisquete; // its mount point; empty: no medium
    QString formatoDisquete; // the program that formats it, with its arguments; empty: never formatted
    // [FtpRestaurar]: the connection of the restore page's FTP retrieval.
    struct FtpRestaurar {
        QString host;
        QString usuario;
        QString directorio;
        QString clave;
        bool sinTls = false;
        bool operator==(const FtpRestaurar &) const = default;
    } ftpRestaurar;

    static AjustesCopia porDefecto();
    static const QStringList &nombresAutentificacion();

    // Missing file or keys give the defaults; a non-numeric or unknown authentication reads 0.
    // avisos gets a line for each protected password that could not be opened (it reads empty).
    static AjustesCopia lee(const QString &fichero, const GuardaSecretos &secretos, QStringList *avisos = nullptr);
    // Writes every key in the file's order; false with the reason in error when the file or the
    // passwords' key cannot be written, and then the file is left as it was.
    bool guarda(const QString &fichero, const GuardaSecretos &secretos, QString *error = nullptr) const;

    bool operator==(const AjustesCopia &) const = default;
};
