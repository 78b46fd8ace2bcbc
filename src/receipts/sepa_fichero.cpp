#include "receipts/sepa_fichero.h"

#include "receipts/sepa_registros.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

// Past this many files of the same second the folder is not what the user thinks it is.
constexpr int kMayorSufijoNombre = 99;
const QString kExtensionFinal = QStringLiteral(".c19");
const QString kExtensionTemporal = QStringLiteral(".tmp");

QString raizNombre(const QDateTime &momento, int copia) {
    const QString base = QStringLiteral("pumbrel_2014_") + momento.toString(QStringLiteral("ddMMyyyyhhmmss"));
    return base + (copia > 1 ? QStringLiteral("_%1").arg(copia) : QString());
}

// Whether a final name is taken: the file exists, or a temporary file (of any course) reserves it.
bool ocupado(const QDir &carpeta, const QString &raiz, int reservasPropias) {
    return QFileInfo::exists(carpeta.filePath(raiz + kExtensionFinal)) ||
           carpeta.entryList({raiz + QStringLiteral(".*") + kExtensionTemporal}, QDir::Files).size() > reservasPropias;
}

bool contiene(const QString &ruta, qint64 tamano, const QString &huella) {
    QFile fichero(ruta);
    return fichero.open(QIODevice::ReadOnly) && fichero.size() == tamano &&
           FicheroSepa1914::huellaDe(fichero.readAll()) == huella;
}

QString cambiado(const QString &rutaTemporal) {
    return QStringLiteral("El fichero de remesa %1 ha cambiado o desaparecido antes de guardarlo")
        .arg(QDir::toNativeSeparators(rutaTemporal));
}

bool aDisco(QFile &fichero) {
    return fichero.flush() && ::fsync(fichero.handle()) == 0;
}

} // namespace

FicheroSepa1914::FicheroSepa1914(QString carpeta, Reloj reloj, QString curso)
    : m_carpeta(std::move(carpeta)), m_reloj(std::move(reloj)), m_curso(std::move(curso)) {}

FicheroSepa1914::~FicheroSepa1914() {
    if (!m_conservar)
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
    if (!reserva())
        return false;

    QFile temporal(m_rutaTemporal);
    const bool escrito = temporal.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         temporal.write(contenido.bytes) == contenido.bytes.size() && aDisco(temporal);
    const QString problema = temporal.errorString();
    temporal.close();
    if (!escrito)
        return falla(QStringLiteral("No se puede escribir el fichero de remesa: %1").arg(problema));
    m_tamano = contenido.bytes.size();
    m_huella = huellaDe(contenido.bytes);
    m_error.clear();
    return true;
}

// Creates the temporary file of the first final name nobody has taken. Two desktops may try the same
// name at the same moment: each creates its own temporary file and then looks again; whoever sees
// the other's file gives way, so at most one keeps the name (both may give way and take the next).
bool FicheroSepa1914::reserva() {
    const QDir carpeta(m_carpeta);
    for (int copia = 1; copia <= kMayorSufijoNombre; ++copia) {
        const QString raiz = raizNombre(m_momento, copia);
        if (ocupado(carpeta, raiz, 0))
            continue;
        const QString ruta = carpeta.filePath(raiz + QLatin1Char('.') + m_curso + kExtensionTemporal);
        QFile temporal(ruta);
        // Created as any other file of the folder is: the mode the user's umask gives.
        if (!temporal.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(ruta))
                continue;
            return falla(QStringLiteral("No se puede crear el fichero de remesa en %1: %2")
                             .arg(QDir::toNativeSeparators(m_carpeta), temporal.errorString()));
        }
        temporal.close();
        if (ocupado(carpeta, raiz, 1)) {
            QFile::remove(ruta);
            continue;
        }
        m_rutaTemporal = ruta;
        m_nombreFinal = raiz + kExtensionFinal;
        return true;
    }
    return falla(QStringLiteral("Ya hay demasiados ficheros de remesa de la misma hora en %1")
                     .arg(QDir::toNativeSeparators(m_carpeta)));
}

bool FicheroSepa1914::intacto() const {
    return !m_rutaTemporal.isEmpty() && QFileInfo(m_rutaTemporal).size() == tamano();
}

// The file was written, on disk, moments ago: that it is there with its size is enough here; a
// file found later (publicaTemporal) is checked byte for byte.
bool FicheroSepa1914::publish() {
    if (m_rutaTemporal.isEmpty())
        return falla(QStringLiteral("No hay fichero de remesa escrito"));
    if (!intacto())
        return falla(cambiado(m_rutaTemporal));
    QString error;
    const QString destino = renombra(m_rutaTemporal, &error);
    if (destino.isEmpty())
        return falla(error);
    m_rutaTemporal.clear();
    m_rutaPublicada = destino;
    m_error.clear();
    return true;
}

QStringList FicheroSepa1914::temporales(const QString &carpeta, const QString &curso) {
    const QDir dir(carpeta);
    QStringList rutas;
    for (const QString &nombre :
         dir.entryList({QStringLiteral("pumbrel_2014_*.") + curso + kExtensionTemporal}, QDir::Files, QDir::Name))
        rutas << dir.filePath(nombre);
    return rutas;
}

QString FicheroSepa1914::nombreFinalDe(const QString &rutaTemporal) {
    QString nombre = QFileInfo(rutaTemporal).fileName();
    nombre.chop(kExtensionTemporal.size());
    return nombre.left(nombre.lastIndexOf(QLatin1Char('.'))) + kExtensionFinal;
}

QString FicheroSepa1914::huellaDe(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString FicheroSepa1914::publicaTemporal(const QString &rutaTemporal, qint64 tamano, const QString &huella,
                                         QString *error) {
    if (!contiene(rutaTemporal, tamano, huella)) {
        *error = cambiado(rutaTemporal);
        return {};
    }
    return renombra(rutaTemporal, error);
}

QString FicheroSepa1914::renombra(const QString &rutaTemporal, QString *error) {
    const QString destino = QFileInfo(rutaTemporal).dir().filePath(nombreFinalDe(rutaTemporal));
    // The temporary file reserves the name; rename() would not replace a file that took it anyway.
    if (!QFile::rename(rutaTemporal, destino)) {
        *error = QStringLiteral("No se puede guardar el fichero de remesa %1").arg(QDir::toNativeSeparators(destino));
        return {};
    }
    return destino;
}

bool FicheroSepa1914::falla(const QString &error) {
    if (!m_conservar)
        descartaTemporal();
    m_error = error;
    return false;
}

void FicheroSepa1914::descartaTemporal() {
    if (!m_rutaTemporal.isEmpty())
        QFile::remove(m_rutaTemporal);
    m_rutaTemporal.clear();
    m_tamano = 0;
    m_huella.clear();
}
