#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QLockFile;

// A temporary folder of a divivi run, "divivi-<tipo>-XXXXXX" in `base` (the system's temporary
// folder unless given), that holds the lock of its process for as long as the object lives and is
// removed with what it holds when the object goes. One whose process is gone (killed half way) is
// a leftover that borraTemporalesHuerfanas removes.
class CarpetaTemporal {
public:
    explicit CarpetaTemporal(const QString &tipo, const QString &base = {});
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal &) = delete;
    CarpetaTemporal &operator=(const CarpetaTemporal &) = delete;

    bool isValid() const;
    QString path() const { return m_carpeta.path(); }
    QString filePath(const QString &nombre) const { return m_carpeta.filePath(nombre); }
    QString errorString() const;

private:
    QTemporaryDir m_carpeta;
    std::unique_ptr<QLockFile> m_bloqueo;
};

// Removes from `carpeta` the temporary folders of divivi runs whose process is gone; how many.
int borraTemporalesHuerfanas(const QString &carpeta);

// Removes from `carpeta` the files half written by a copy or a download that a killed run left
// beside their final name ("<name>.zip.XXXXXX", "<name>.txt.XXXXXX", "qt_temp.XXXXXX"); only to be
// called while no other divivi works on the folder. How many.
int borraEscriturasAMedias(const QString &carpeta);
