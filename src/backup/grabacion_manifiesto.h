#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

class QFileInfo;

// The files of the last successful archive-only burn with their size and modification time. It
// stands in for the archive attribute: an archive-only burn takes only the files it does not list
// as they are now.
class ManifiestoGrabacion {
public:
    // A missing or unreadable file reads as an empty list (every file is then new).
    static ManifiestoGrabacion lee(const QString &fichero);

    bool cambiado(const QFileInfo &archivo) const; // absent, or another size or time
    void anota(const QFileInfo &archivo);
    bool vacio() const { return m_archivos.isEmpty(); }

    // Writes the whole list at once: the old one stays when it cannot be written.
    bool guarda(const QString &fichero, QString *error = nullptr) const;

private:
    struct Estado {
        std::int64_t tamano = 0;
        std::int64_t modificado = 0; // ms since the epoch
        bool operator==(const Estado &) const = default;
    };
    static QString clave(const QFileInfo &archivo);
    static Estado estado(const QFileInfo &archivo);

    QHash<QString, Estado> m_archivos;
};
