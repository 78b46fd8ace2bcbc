#pragma once

#include "backup/carpetas_copia.h"

#include <QStringList>

#include <memory>

class QLockFile;

// What divivi does on its data before its window opens: a restore that a killed process left half
// placed is finished or undone (the user is told which), and what killed backups left behind goes:
// the temporary folders of runs that are gone, and, while no other divivi works on the data, the
// files half written in the work and sent-copies folders. This divivi is known to work on the data
// for as long as the object lives, so that another one starting meanwhile leaves its files alone.
class InicioDivivi {
public:
    explicit InicioDivivi(const CarpetasCopia &carpetas);
    ~InicioDivivi();
    InicioDivivi(const InicioDivivi &) = delete;
    InicioDivivi &operator=(const InicioDivivi &) = delete;

    // What the user must be told, in Spanish.
    const QStringList &avisos() const { return m_avisos; }

private:
    std::unique_ptr<QLockFile> m_enUso;
    QStringList m_avisos;
};
