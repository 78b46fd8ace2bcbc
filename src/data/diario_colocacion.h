#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

// A restore puts the files it brings in place all or nothing, even when its process is killed.
// Beside the folder restored into (the destination) it keeps a staging folder
// ".<name>.restaurando-XXXXXX" with the new files ("nuevos") and hard links or copies of the files
// they replace ("anteriores"); before the first rename it writes a journal there that lists them.
// Only once every file is in place does the journal go, then the staging folder. A journal left
// behind by a process that died is finished (the files not yet in place are moved there) or rolled
// back (the old files are put back) by the next program that starts on that data (divivi or
// pumbrel) or by the next restore into that folder, which holds the destination's lock meanwhile.
class DiarioColocacion {
public:
    struct Archivo {
        QString ruta;             // relative: in the destination, and in "nuevos"
        bool conAnterior = false; // the file it replaces waits in "anteriores" under the same path
    };

    // Points a test can stop a placement at, as a killed process would: after the n-th file put in
    // place (0: once the journal is written), after the n-th file put back.
    enum class Paso { Colocado, Devuelto };
    static inline std::function<void(Paso, int n)> pasoDePrueba;

    // A new staging folder for a restore into `destino`, whose lock the caller holds. Nothing when
    // it cannot be made (`error` says why).
    static std::unique_ptr<DiarioColocacion> prepara(const QString &destino, QString *error);
    // Removes the staging folder, unless a placement could not be rolled back whole.
    ~DiarioColocacion();
    DiarioColocacion(const DiarioColocacion &) = delete;
    DiarioColocacion &operator=(const DiarioColocacion &) = delete;

    QString nuevos() const;     // where the new files are extracted
    QString anteriores() const; // where the files they replace wait

    // Writes the journal, then renames each new file over its place in order, telling `colocado`
    // the path of each. A rename that fails puts every file back; false then, with `error`.
    // `carpetasCreadas` (relative) were made for the new files and go again on a roll back.
    bool coloca(const QList<Archivo> &archivos, const QStringList &carpetasCreadas,
                const std::function<void(const QString &ruta)> &colocado, QString *error);
    // After `coloca` succeeded, a later step failed: every file is put back. False with `error`
    // when some could not be; the journal and the staging folder then stay for a later recovery.
    bool deshaz(const QString &motivo, QString *error);
    // The placement ended: the journal goes, then the staging folder with the old files.
    void termina();

    // The files a roll back could not put back (their paths in the destination).
    const QStringList &sinDevolver() const { return m_sinDevolver; }

private:
    DiarioColocacion(QString destino, QString carpeta);

    QString m_destino;
    QString m_carpeta;
    QList<Archivo> m_archivos;
    QStringList m_carpetasCreadas;
    QStringList m_sinDevolver;
    bool m_conservar = false;
};

// The lock held on a destination while a restore or a recovery works on it, ".<name>.restaurando.lock"
// beside it: tried once, never waited for; a lock left by a process that is gone is taken over.
std::unique_ptr<QLockFile> bloqueoRestauracion(const QString &destino);

// What became of a restore found half placed.
struct RestauracionPendiente {
    enum class Desenlace { Terminada, Deshecha, EnCurso, Fallida };
    QString destino;
    Desenlace desenlace = Desenlace::Fallida;
    QString error; // Fallida: why
    QString mensaje() const; // Spanish, for the user
};

// Finishes or rolls back the restores left half placed into the data root, the folders directly
// in it and the folders directly below those (where the data's folders are), and removes the
// staging folders of restores that placed nothing. A restore that runs now is reported EnCurso.
QList<RestauracionPendiente> recuperaRestauraciones(const QString &raiz);
// The same for the restores into one destination, whose lock the caller holds.
QList<RestauracionPendiente> recuperaRestauracionesEn(const QString &destino);
