#include "engine/process_identity.h"

#include <QFile>

namespace engine {

namespace {

QByteArray readProcFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QString processStartTime(qint64 processId)
{
    if (processId <= 0)
        return {};
    const QByteArray stat = readProcFile(QStringLiteral("/proc/%1/stat").arg(processId));
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields are
    // counted after its last ')'. The start time is field 22, the 20th after the name.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    constexpr int kStartTimeAfterName = 19;
    if (fields.size() <= kStartTimeAfterName)
        return {};
    return QString::fromLatin1(fields[kStartTimeAfterName]);
}

QString currentBootId()
{
    static const QString bootId =
        QString::fromLatin1(readProcFile(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
    return bootId;
}

} // namespace engine
