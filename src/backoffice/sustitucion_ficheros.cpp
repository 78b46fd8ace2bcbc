/*
 * Puts new files under existing names with a way back. sustituye keeps the old file aside, renames
 * the new one over it and records the step; deshaz walks the recorded steps backwards and confirma
 * deletes the kept files. Both empty the list, so the destructor's deshaz does nothing after
 * either of them.
 */
#include "backoffice/sustitucion_ficheros.h"

#include <QDir>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Goes through UTF-16 so that accented letters in a path do not depend on the local character set.
fs::path ruta(const QString& texto) { return fs::path(texto.toStdU16String()); }

QString texto(const std::error_code& error) { return QString::fromLocal8Bit(error.message()); }

} // namespace

SustitucionFicheros::~SustitucionFicheros() { deshaz(); }

bool SustitucionFicheros::sustituye(const QString& nuevo, const QString& destino)
{
    std::error_code error;
    Paso paso{destino, {}};
    if (fs::exists(ruta(destino), error)) {
        // Twelve random hexadecimal digits between the name and ".ant" keep the copies of
        // different runs apart in the same folder.
        paso.guardado = destino + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128).left(12) +
                        QStringLiteral(".ant");
        fs::create_hard_link(ruta(destino), ruta(paso.guardado), error);
        if (error) {
            error.clear();
            fs::copy_file(ruta(destino), ruta(paso.guardado), error);
        }
        if (error) {
            fs::remove(ruta(paso.guardado), error);
            m_error = QStringLiteral("No se puede guardar una copia de %1: %2")
                          .arg(QDir::toNativeSeparators(destino), texto(error));
            return false;
        }
    }
    fs::rename(ruta(nuevo), ruta(destino), error);
    if (error) {
        m_error = QStringLiteral("No se puede dejar el fichero %1: %2").arg(QDir::toNativeSeparators(destino), texto(error));
        std::error_code ignorado;
        if (!paso.guardado.isEmpty())
            fs::remove(ruta(paso.guardado), ignorado);
        return false;
    }
    // Recorded only once the rename has succeeded, so deshaz never acts on a step that did not
    // happen.
    m_pasos.push_back(paso);
    return true;
}

void SustitucionFicheros::deshaz()
{
    // Backwards, because one name may have been replaced twice: the second step's copy goes back
    // first and the first step's, the original, ends in place.
    for (auto paso = m_pasos.rbegin(); paso != m_pasos.rend(); ++paso) {
        std::error_code error;
        if (paso->guardado.isEmpty())
            fs::remove(ruta(paso->destino), error);
        else
            fs::rename(ruta(paso->guardado), ruta(paso->destino), error);
    }
    m_pasos.clear();
}

void SustitucionFicheros::confirma()
{
    for (const Paso& paso : m_pasos) {
        std::error_code error;
        if (!paso.guardado.isEmpty())
            fs::remove(ruta(paso.guardado), error);
    }
    m_pasos.clear();
}
