#include "receipts/publicador_fichero.h"

#include "core/escritura_fichero.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

// Past this many files of the same name the folder is not what the user thinks it is.
constexpr int kMayorSufijoNombre = 99;
const QString kExtensionTemporal = QStringLiteral(".tmp");

QString raizCopia(const QString &raiz, int copia) {
    return raiz + (copia > 1 ? QStringLiteral("_%1").arg(copia) : QString());
}

// Whether a final name is taken: the file exists, or a temporary file (of any mark) reserves it.
bool ocupado(const QDir &carpeta, const QString &raiz, const QString &extension, int reservasPropias) {
    return QFileInfo::exists(carpeta.filePath(raiz + extension)) ||
           carpeta.entryList({raiz + QStringLiteral(".*") + kExtensionTemporal}, QDir::Files).size() > reservasPropias;
}

bool contiene(const QString &ruta, qint64 tamano, const QString &huella) {
    QFile fichero(ruta);
    return fichero.open(QIODevice::ReadOnly) && fichero.size() == tamano &&
           PublicadorFichero::huellaDe(fichero.readAll()) == huella;
}

QString cambiado(const QString &rutaTemporal) {
    return QStringLiteral("El fichero de remesa %1 ha cambiado o desaparecido antes de guardarlo")
        .arg(QDir::toNativeSeparators(rutaTemporal));
}

} // namespace

PublicadorFichero::PublicadorFichero(QString carpeta, QString nombre, QString marca)
    : m_carpeta(std::move(carpeta)), m_marca(std::move(marca)) {
    const qsizetype punto = nombre.lastIndexOf(u'.');
    m_raiz = punto > 0 ? nombre.left(punto) : nombre;
    m_extension = punto > 0 ? nombre.mid(punto) : QString();
}

PublicadorFichero::~PublicadorFichero() {
    if (!m_conservar)
        descarta();
}

bool PublicadorFichero::write(const QByteArray &bytes) {
    descarta();
    m_rutaPublicada.clear();
    if (!QFileInfo(m_carpeta).isDir())
        return falla(
            QStringLiteral("No existe la carpeta de remesas %1").arg(QDir::toNativeSeparators(m_carpeta)));
    if (!reserva())
        return false;

    QFile temporal(m_rutaTemporal);
    const QString problema = temporal.open(QIODevice::WriteOnly | QIODevice::Truncate)
                                 ? escribeEntero(temporal, bytes)
                                 : textoFalloEscritura(temporal);
    temporal.close();
    if (!problema.isEmpty())
        return falla(problema);
    m_tamano = bytes.size();
    m_huella = huellaDe(bytes);
    m_error.clear();
    return true;
}

// Creates the temporary file of the first final name nobody has taken. Two desktops may try the same
// name at the same moment: each creates its own temporary file and then looks again; whoever sees
// the other's file gives way, so at most one keeps the name (both may give way and take the next).
bool PublicadorFichero::reserva() {
    const QDir carpeta(m_carpeta);
    for (int copia = 1; copia <= kMayorSufijoNombre; ++copia) {
        const QString raiz = raizCopia(m_raiz, copia);
        if (ocupado(carpeta, raiz, m_extension, 0))
            continue;
        const QString ruta = carpeta.filePath(raiz + QLatin1Char('.') + m_marca + kExtensionTemporal);
        QFile temporal(ruta);
        // Created as any other file of the folder is: the mode the user's umask gives.
        if (!temporal.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(ruta))
                continue;
            return falla(QStringLiteral("No se puede crear el fichero de remesa en %1: %2")
                             .arg(QDir::toNativeSeparators(m_carpeta), temporal.errorString()));
        }
        temporal.close();
        if (ocupado(carpeta, raiz, m_extension, 1)) {
            QFile::remove(ruta);
            continue;
        }
        m_rutaTemporal = ruta;
        m_nombreFinal = raiz + m_extension;
        return true;
    }
    return falla(QStringLiteral("Ya hay demasiados ficheros de remesa llamados %1 en %2")
                     .arg(m_raiz + m_extension, QDir::toNativeSeparators(m_carpeta)));
}

bool PublicadorFichero::intacto() const {
    return !m_rutaTemporal.isEmpty() && QFileInfo(m_rutaTemporal).size() == tamano();
}

// The file was written, on disk, moments ago: that it is there with its size is enough here; a
// file found later (publicaTemporal) is checked byte for byte.
bool PublicadorFichero::publish() {
    if (m_rutaTemporal.isEmpty())
        return falla(QStringLiteral("No hay fichero de remesa escrito"));
    if (!intacto())
        return falla(cambiado(m_rutaTemporal));
    QString error;
    const QString destino = renombra(m_rutaTemporal, m_extension, &error);
    if (destino.isEmpty())
        return falla(error);
    m_rutaTemporal.clear();
    m_rutaPublicada = destino;
    m_error.clear();
    return true;
}

QStringList PublicadorFichero::temporales(const QString &carpeta, const QString &patron, const QString &marca) {
    const QDir dir(carpeta);
    QStringList rutas;
    for (const QString &nombre :
         dir.entryList({patron + QLatin1Char('.') + marca + kExtensionTemporal}, QDir::Files, QDir::Name))
        rutas << dir.filePath(nombre);
    return rutas;
}

QString PublicadorFichero::nombreFinalDe(const QString &rutaTemporal, const QString &extension) {
    QString nombre = QFileInfo(rutaTemporal).fileName();
    nombre.chop(kExtensionTemporal.size());
    return nombre.left(nombre.lastIndexOf(QLatin1Char('.'))) + extension;
}

QString PublicadorFichero::huellaDe(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString PublicadorFichero::publicaTemporal(const QString &rutaTemporal, const QString &extension, qint64 tamano,
                                           const QString &huella, QString *error) {
    if (!contiene(rutaTemporal, tamano, huella)) {
        *error = cambiado(rutaTemporal);
        return {};
    }
    return renombra(rutaTemporal, extension, error);
}

QString PublicadorFichero::renombra(const QString &rutaTemporal, const QString &extension, QString *error) {
    const QString destino = QFileInfo(rutaTemporal).dir().filePath(nombreFinalDe(rutaTemporal, extension));
    // The temporary file reserves the name; rename() would not replace a file that took it anyway.
    if (!QFile::rename(rutaTemporal, destino)) {
        *error = QStringLiteral("No se puede guardar el fichero de remesa %1").arg(QDir::toNativeSeparators(destino));
        return {};
    }
    return destino;
}

bool PublicadorFichero::falla(const QString &error) {
    if (!m_conservar)
        descarta();
    m_error = error;
    return false;
}

void PublicadorFichero::descarta() {
    if (!m_rutaTemporal.isEmpty())
        QFile::remove(m_rutaTemporal);
    m_rutaTemporal.clear();
    m_tamano = 0;
    m_huella.clear();
}
