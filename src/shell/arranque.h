#pragma once

#include "data/ajustes_impresion.h"

#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace engine {
class Session;
}

// The start of the main program, step by step, without windows: one instance per user session,
// the folders, the engine's session and aliases, the shared data, and the desktop settings.
class Arranque {
public:
    enum class Instancia { Unica, YaEjecutandose, Error };

    Arranque();
    ~Arranque();

    // Holds the single-instance lock "pumbrel" (in the user's runtime folder) while this object
    // lives. The messages: "Pumbrel ya está ejecutándose", "Error creando variable de entorno".
    Instancia tomaInstancia();
    // Whether a main program of this user session holds that lock now (the backup tool asks
    // before it restores over the data).
    static bool instanciaEnUso();
    static QString mensajeInstancia(Instancia result);

    // The folders, from the program's own folder (see raizDatos). Throws std::runtime_error.
    void preparaRutas(const QString& carpetaPrograma);
    // Before the data is opened: a restore of the backup tool that a killed process left half placed
    // in the data is finished or undone; what the user must be told of it. Throws
    // std::runtime_error while a restore runs on the data, or when one can be neither finished nor
    // undone: the program must not open data that is half one copy, half another.
    QStringList terminaRestauraciones() const;
    // The engine's session with the shared alias "pumbrel_ini" (saved in its configuration file,
    // keeping the database server it names, if any) and the user's work alias; current for the
    // process.
    engine::Session& preparaMotor();
    // The shared and work databases made whole; true on a first run (ADMIN just created).
    bool preparaDatos();
    // Whether the data root lies on a network file system, where several desktops need the
    // server database instead.
    bool datosEnRed() const;
    static QString avisoRed();
    // The print settings of the desktop settings file, into ajustesimpresion().
    void cargaAjustesImpresion();

    engine::Session* session() const { return m_session.get(); }

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<engine::Session> m_session;
};
