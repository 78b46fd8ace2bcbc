/*
 * Puts the data in order at startup: pending restores are settled first, then this process marks
 * itself in the work folder, and leftovers are cleared last. The mark decides how much may be
 * cleared, since files half written may belong to another running process.
 */
#include "backup/inicio_divivi.h"

#include "backup/restos_copia.h"
#include "data/diario_colocacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

namespace {

// Whether another divivi holds its mark in the work folder. The marks of divivis that are gone go.
bool otroDivivi(const QString &trabajo, const QString &propio) {
    bool otro = false;
    const QDir dir(trabajo);
    for (const QString &nombre : dir.entryList({QStringLiteral(".divivi-*.uso")}, QDir::Files | QDir::Hidden)) {
        // This process's own mark is locked too, and would count as another.
        if (dir.filePath(nombre) == propio)
            continue;
        QLockFile marca(dir.filePath(nombre));
        // Age alone never makes a mark stale, so a long-running process still counts.
        marca.setStaleLockTime(0);
        if (!marca.tryLock(0))
            otro = true;
    }
    return otro;
}

} // namespace

InicioDivivi::InicioDivivi(const CarpetasCopia &carpetas) {
    for (const RestauracionPendiente &pendiente : recuperaRestauraciones(carpetas.raiz))
        m_avisos << pendiente.mensaje();

    const QString marca = QDir(carpetas.trabajo).filePath(QStringLiteral(".divivi-%1.uso").arg(QCoreApplication::applicationPid()));
    m_enUso = std::make_unique<QLockFile>(marca);
    m_enUso->setStaleLockTime(0);
    // Taken before looking for others: two starting together cannot both believe they are alone.
    m_enUso->tryLock(0);
    borraTemporalesHuerfanas(QDir::tempPath());
    const bool solo = !otroDivivi(carpetas.trabajo, marca);
    for (const QString &carpeta : {carpetas.trabajo, carpetas.envios}) {
        borraTemporalesHuerfanas(carpeta);
        if (solo)
            borraEscriturasAMedias(carpeta);
    }
}

InicioDivivi::~InicioDivivi() = default;
