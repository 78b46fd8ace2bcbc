/*
 * Keeps a table from absolute path to size and modification time, and answers whether a file
 * differs from its entry. lee fills the table from a text file, anota replaces single entries in
 * memory, and guarda writes it all back; until then the notes are not on disc.
 */
#include "backup/grabacion_manifiesto.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

// One line a file: size, tab, modification time in ms since the epoch, tab, absolute path.
ManifiestoGrabacion ManifiestoGrabacion::lee(const QString &fichero) {
    ManifiestoGrabacion m;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    while (!f.atEnd()) {
        const QString linea =
            QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        const qsizetype t1 = linea.indexOf(QLatin1Char('\t'));
        // Only the first two tabs separate fields, so a path may contain tabs itself. Lines with
        // fewer tabs or with non-numeric fields are skipped, and a repeated path keeps its last
        // entry.
        const qsizetype t2 = t1 < 0 ? -1 : linea.indexOf(QLatin1Char('\t'), t1 + 1);
        if (t2 < 0)
            continue;
        bool ok1 = false;
        bool ok2 = false;
        const Estado e{linea.left(t1).toLongLong(&ok1), linea.mid(t1 + 1, t2 - t1 - 1).toLongLong(&ok2)};
        if (ok1 && ok2)
            m.m_archivos.insert(linea.mid(t2 + 1), e);
    }
    return m;
}

QString ManifiestoGrabacion::clave(const QFileInfo &archivo) {
    return archivo.absoluteFilePath();
}

ManifiestoGrabacion::Estado ManifiestoGrabacion::estado(const QFileInfo &archivo) {
    return {archivo.size(), archivo.lastModified().toMSecsSinceEpoch()};
}

bool ManifiestoGrabacion::cambiado(const QFileInfo &archivo) const {
    const auto it = m_archivos.constFind(clave(archivo));
    // Equality is exact, so a file with an older time also counts as changed.
    return it == m_archivos.cend() || !(*it == estado(archivo));
}

void ManifiestoGrabacion::anota(const QFileInfo &archivo) {
    m_archivos.insert(clave(archivo), estado(archivo));
}

bool ManifiestoGrabacion::guarda(const QString &fichero, QString *error) const {
    QStringList rutas = m_archivos.keys();
    // QHash has no stable order; sorting gives the same text for the same entries.
    rutas.sort();
    QSaveFile f(fichero);
    if (f.open(QIODevice::WriteOnly)) {
        for (const QString &ruta : rutas) {
            const Estado &e = m_archivos[ruta];
            f.write(QStringLiteral("%1\t%2\t%3\n").arg(e.tamano).arg(e.modificado).arg(ruta).toUtf8());
        }
        // The writes are not checked one by one: commit fails if any of them did, and the previous
        // file then stays in place.
        if (f.commit())
            return true;
    }
    if (error)
        *error = f.errorString();
    return false;
}
