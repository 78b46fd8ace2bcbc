#include "receipts/sepa_fichero.h"

#include "receipts/sepa_registros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Past this many files of the same second the folder is not what the user thinks it is.
constexpr int kMayorSufijoNombre = 99;

QString nombreFichero(const QDateTime &momento, int copia) {
    const QString base = QStringLiteral("pumbrel_2014_") + momento.toString(QStringLiteral("ddMMyyyyhhmmss"));
    return base + (copia > 1 ? QStringLiteral("_%1").arg(copia) : QString()) + QStringLiteral(".c19");
}

} // namespace

FicheroSepa1914::FicheroSepa1914(QString carpeta, Reloj reloj)
    : m_carpeta(std::move(carpeta)), m_reloj(std::move(reloj)) {}

FicheroSepa1914::~FicheroSepa1914() {
    descartaTemporal();
}

QString FicheroSepa1914::avisoFechaCargo(const RemesaSepa &remesa) const {
    return fechaCargoPideConfirmacion(remesa.fechaCargo, m_reloj().date())
               ? textoAvisoFechaCargo(remesa.fechaCargo)
               : QString();
}

bool FicheroSepa1914::write(const RemesaSepa &remesa) {
    descartaTemporal();
    m_rutaPublicada.clear();
    m_momento = m_reloj();
    const ContenidoSepa contenido = contenidoSepa1914(remesa, m_momento);
    if (!contenido.valido())
        return falla(contenido.error);
    if (!QFileInfo(m_carpeta).isDir())
        return falla(
            QStringLiteral("No existe la carpeta de remesas %1").arg(QDir::toNativeSeparators(m_carpeta)));

    QTemporaryFile temporal(QDir(m_carpeta).filePath(QStringLiteral("pumbrel_2014_XXXXXX.tmp")));
    temporal.setAutoRemove(false);
    if (!temporal.open())
        return falla(QStringLiteral("No se puede crear el fichero de remesa en %1: %2")
                         .arg(QDir::toNativeSeparators(m_carpeta), temporal.errorString()));
    m_rutaTemporal = temporal.fileName();
    const bool escrito = temporal.write(contenido.bytes) == contenido.bytes.size() && temporal.flush();
    const QString problema = temporal.errorString();
    temporal.close();
    if (!escrito)
        return falla(QStringLiteral("No se puede escribir el fichero de remesa: %1").arg(problema));
    m_contenido = contenido.bytes;
    m_error.clear();
    return true;
}

bool FicheroSepa1914::publish() {
    if (m_rutaTemporal.isEmpty())
        return falla(QStringLiteral("No hay fichero de remesa escrito"));
    if (!temporalIntacto())
        return falla(QStringLiteral("El fichero de remesa ha cambiado o desaparecido antes de guardarlo"));
    const QDir carpeta(m_carpeta);
    for (int copia = 1; copia <= kMayorSufijoNombre; ++copia) {
        const QString destino = carpeta.filePath(nombreFichero(m_momento, copia));
        if (QFileInfo::exists(destino))
            continue;
        // rename() never replaces an existing file, so a file appearing meanwhile only moves us on.
        if (QFile::rename(m_rutaTemporal, destino)) {
            m_rutaTemporal.clear();
            m_rutaPublicada = destino;
            m_error.clear();
            return true;
        }
        if (!QFileInfo::exists(destino))
            return falla(QStringLiteral("No se puede guardar el fichero de remesa %1")
                             .arg(QDir::toNativeSeparators(destino)));
    }
    return falla(QStringLiteral("Ya hay demasiados ficheros de remesa de la misma hora en %1")
                     .arg(QDir::toNativeSeparators(m_carpeta)));
}

bool FicheroSepa1914::falla(const QString &error) {
    descartaTemporal();
    m_error = error;
    return false;
}

void FicheroSepa1914::descartaTemporal() {
    if (!m_rutaTemporal.isEmpty())
        QFile::remove(m_rutaTemporal);
    m_rutaTemporal.clear();
    m_contenido.clear();
}

bool FicheroSepa1914::temporalIntacto() const {
    QFile temporal(m_rutaTemporal);
    return temporal.open(QIODevice::ReadOnly) && temporal.readAll() == m_contenido;
}
