/*
 * Gives a run a temporary folder marked by a lock file, and sweeps away what killed runs left
 * behind. The constructor creates the folder and takes the lock inside it; the folder sweep tries
 * that same lock to learn whether the owner is gone, and falls back on the folder's age when there
 * is no lock file. The sweep of half-written files goes by name alone, with no lock to consult.
 */
#include "backup/restos_copia.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

namespace {

const QString kPrefijo = QStringLiteral("divivi-");
const QString kBloqueo = QStringLiteral(".divivi.lock");
// A folder made an instant ago may not hold its lock yet.
constexpr qint64 kRecienHechaSegundos = 600;

} // namespace

CarpetaTemporal::CarpetaTemporal(const QString &tipo, const QString &base)
    : m_carpeta(QDir(base.isEmpty() ? QDir::tempPath() : base).filePath(kPrefijo + tipo + QStringLiteral("-XXXXXX"))) {
    if (!m_carpeta.isValid())
        return;
    m_bloqueo = std::make_unique<QLockFile>(m_carpeta.filePath(kBloqueo));
    // Zero turns off expiry by age. QLockFile otherwise treats a lock older than 30 seconds as
    // stale, and a long copy could lose its folder while still at work.
    m_bloqueo->setStaleLockTime(0);
    m_bloqueo->tryLock(0);
}

CarpetaTemporal::~CarpetaTemporal() {
    // The lock goes with the folder, after everything else in it.
    if (m_bloqueo)
        m_bloqueo->unlock();
}

// A folder that exists but could not be locked counts as invalid, because nothing would tell a
// sweep that it is in use.
bool CarpetaTemporal::isValid() const { return m_carpeta.isValid() && m_bloqueo && m_bloqueo->isLocked(); }

QString CarpetaTemporal::errorString() const {
    return m_carpeta.isValid() ? QStringLiteral("no se puede bloquear la carpeta temporal %1").arg(QDir::toNativeSeparators(path()))
                               : m_carpeta.errorString();
}

int borraTemporalesHuerfanas(const QString &carpeta) {
    // Stricter than the wildcard below: "divivi-seleccion-aB3xY9" fits, while "divivi-notas" does
    // not and is left alone.
    static const QRegularExpression nombre(QStringLiteral("^divivi-[a-z]+-[A-Za-z0-9]{6}$"));
    int borradas = 0;
    const QDir dir(carpeta);
    for (const QFileInfo &info : dir.entryInfoList({kPrefijo + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!nombre.match(info.fileName()).hasMatch())
            continue;
        const QString bloqueo = QDir(info.filePath()).filePath(kBloqueo);
        bool huerfana = false;
        if (QFileInfo::exists(bloqueo)) {
            QLockFile suyo(bloqueo);
            suyo.setStaleLockTime(0);
            huerfana = suyo.tryLock(0); // only when its process is gone
            // Left locked: nothing may take the folder while it goes.
        } else {
            // Last modified 601 seconds ago it is a leftover; at 600 or less it stays.
            huerfana = info.lastModified().secsTo(QDateTime::currentDateTime()) > kRecienHechaSegundos;
        }
        if (huerfana && QDir(info.filePath()).removeRecursively())
            ++borradas;
    }
    return borradas;
}

int borraEscriturasAMedias(const QString &carpeta) {
    // "curso.zip.aB3xY9" fits, but the finished "curso.zip" does not.
    static const QRegularExpression nombre(QStringLiteral("^(.+\\.(zip|txt)|qt_temp)\\.[A-Za-z0-9]{6}$"), QRegularExpression::CaseInsensitiveOption);
    int borrados = 0;
    const QDir dir(carpeta);
    for (const QString &archivo : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (nombre.match(archivo).hasMatch() && QFile::remove(dir.filePath(archivo)))
            ++borrados;
    return borrados;
}
