#pragma once

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QStringList>

#include <memory>
#include <optional>

// A stub xdg-email first on PATH: it writes each argument it gets on a line of its own (NUL
// separated) and exits with the code it is given; or, with `instalado` false, no xdg-email at all;
// or, with `sigueAbierto`, it stays running as a client whose window is left open (its process id
// in pid()).
class CorreoFalso {
public:
    explicit CorreoFalso(int salida = 0, bool instalado = true, bool sigueAbierto = false)
    {
        if (instalado) {
            const QString guion = m_carpeta.writeFile(
                QStringLiteral("bin/xdg-email"),
                QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1'; done\n%3exit %2\n")
                    .arg(registro())
                    .arg(salida)
                    .arg(sigueAbierto ? QStringLiteral("echo $$ > '%1'\nexec sleep 30\n").arg(ficheroPid())
                                      : QString())
                    .toUtf8());
            QFile::setPermissions(guion, QFile::permissions(guion) | QFile::ExeOwner);
        }
        m_path.emplace("PATH", m_carpeta.filePath(QStringLiteral("bin")) + (instalado ? QStringLiteral(":/usr/bin:/bin") : QString()));
    }

    QString registro() const { return m_carpeta.filePath(QStringLiteral("argumentos")); }
    QString ficheroPid() const { return m_carpeta.filePath(QStringLiteral("pid")); }
    qint64 pid() const { return m_carpeta.readFile(QStringLiteral("pid")).trimmed().toLongLong(); }
    bool llamado() const { return QFile::exists(registro()); }
    // The arguments of the last run.
    QStringList argumentos() const
    {
        QStringList lista = QString::fromUtf8(m_carpeta.readFile(QStringLiteral("argumentos"))).split(QChar(0));
        if (!lista.isEmpty() && lista.last().isEmpty())
            lista.removeLast();
        return lista;
    }

private:
    TempFolder m_carpeta;
    std::optional<ScopedEnvironment> m_path;
};
