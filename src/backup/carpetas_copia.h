#pragma once

#include <QDate>
#include <QString>

// Where the backup tool works: the same data root as the main program (see raizDatos), and the
// user's settings folder where "pumbrel.ini" lives.
struct CarpetasCopia {
    QString raiz;         // data root
    QString origen;       // default source and restore destination: the shared folder "db"
    QString trabajo;      // "zip": archives being built
    QString envios;       // "envios": copies of the archives sent by e-mail
    QString ajustes;      // "backup.ini"
    QString claveSecretos; // the user's key of the stored passwords, beside "backup.ini"

    // Folders from the data root and the settings folder (no trailing separator).
    static CarpetasCopia desde(const QString &raiz, const QString &carpetaAjustes);
    // The data root resolved as the main program does, from the tool's own folder.
    static CarpetasCopia delPrograma(const QString &carpetaPrograma);

    // Creates the work and sent-copies folders; false when one cannot be made.
    bool prepara() const;
};

// The archive name of a session started on that day: "yyyymmdd_1.zip".
QString nombreArchivoSesion(const QDate &dia);
