#include "data/diario_colocacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace {

const QString kNuevos = QStringLiteral("nuevos");
const QString kAnteriores = QStringLiteral("anteriores");
const QString kDiario = QStringLiteral("diario.json");
const QString kColocando = QStringLiteral("colocando");
const QString kDeshaciendo = QStringLiteral("deshaciendo");

QString carpetaLimpia(const QString &carpeta) { return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()); }

QString prefijoPreparacion(const QString &destino) {
    return QLatin1Char('.') + QFileInfo(destino).fileName() + QStringLiteral(".restaurando-");
}

// A path there, a dangling link included.
bool existe(const QString &ruta) {
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

bool mismoArchivo(const QString &una, const QString &otra) {
    struct stat a {};
    struct stat b {};
    return ::lstat(QFile::encodeName(una).constData(), &a) == 0 && ::lstat(QFile::encodeName(otra).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a file of the journal is in place: its new file has left "nuevos" for the destination.
// The file it replaced, kept as a hard link, is still the one there when it is not.
bool enSuSitio(const QString &carpeta, const QString &destino, const DiarioColocacion::Archivo &a) {
    const QString final = QDir(destino).filePath(a.ruta);
    return !existe(QDir(carpeta).filePath(kNuevos + QLatin1Char('/') + a.ruta)) && existe(final) &&
           !(a.conAnterior && mismoArchivo(final, QDir(carpeta).filePath(kAnteriores + QLatin1Char('/') + a.ruta)));
}

bool renombra(const QString &de, const QString &a) {
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) == 0;
}

// A path of the journal that stays inside the folders it is joined to.
bool rutaRelativaSegura(const QString &ruta) {
    return !ruta.isEmpty() && !QDir::isAbsolutePath(ruta) && !ruta.contains(QLatin1Char('\\')) && QDir::cleanPath(ruta) == ruta &&
           ruta != QLatin1String(".") && !ruta.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

struct Diario {
    QString destino;
    QString estado;
    QList<DiarioColocacion::Archivo> archivos;
    QStringList carpetas;
};

bool escribeDiario(const QString &carpeta, const Diario &d, QString *error) {
    QJsonArray archivos;
    for (const DiarioColocacion::Archivo &a : d.archivos)
        archivos.append(QJsonObject{{QStringLiteral("ruta"), a.ruta}, {QStringLiteral("anterior"), a.conAnterior}});
    const QJsonObject raiz{{QStringLiteral("destino"), d.destino},
                           {QStringLiteral("estado"), d.estado},
                           {QStringLiteral("archivos"), archivos},
                           {QStringLiteral("carpetas"), QJsonArray::fromStringList(d.carpetas)}};
    // Written whole under another name, synced, then renamed: a journal is never read half written.
    QSaveFile f(QDir(carpeta).filePath(kDiario));
    if (f.open(QIODevice::WriteOnly) && f.write(QJsonDocument(raiz).toJson()) >= 0 && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("No se puede escribir el diario de la restauración en %1: %2")
                     .arg(QDir::toNativeSeparators(carpeta), f.errorString());
    return false;
}

std::optional<Diario> leeDiario(const QString &carpeta, QString *error) {
    QFile f(QDir(carpeta).filePath(kDiario));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no se puede leer su diario: %1").arg(f.errorString());
        return std::nullopt;
    }
    const QJsonObject raiz = QJsonDocument::fromJson(f.readAll()).object();
    Diario d;
    d.destino = raiz.value(QStringLiteral("destino")).toString();
    d.estado = raiz.value(QStringLiteral("estado")).toString();
    bool bien = !d.destino.isEmpty() && (d.estado == kColocando || d.estado == kDeshaciendo);
    for (const QJsonValue &v : raiz.value(QStringLiteral("archivos")).toArray()) {
        const QJsonObject a = v.toObject();
        d.archivos.append({a.value(QStringLiteral("ruta")).toString(), a.value(QStringLiteral("anterior")).toBool()});
        bien = bien && rutaRelativaSegura(d.archivos.last().ruta);
    }
    for (const QJsonValue &v : raiz.value(QStringLiteral("carpetas")).toArray()) {
        d.carpetas.append(v.toString());
        bien = bien && rutaRelativaSegura(d.carpetas.last());
    }
    if (!bien) {
        *error = QStringLiteral("su diario está dañado");
        return std::nullopt;
    }
    return d;
}

// Every file not yet in place goes there, in the journal's order. The first that cannot, or
// nothing.
std::optional<QString> completa(const QString &carpeta, const Diario &d, const std::function<void(const QString &)> &colocado) {
    int hechos = 0;
    for (const DiarioColocacion::Archivo &a : d.archivos) {
        const QString nuevo = QDir(carpeta).filePath(kNuevos + QLatin1Char('/') + a.ruta);
        const QString final = QDir(d.destino).filePath(a.ruta);
        if (!existe(nuevo))
            continue; // in place already
        if (!renombra(nuevo, final))
            return QStringLiteral("No se puede poner en su sitio %1").arg(QDir::toNativeSeparators(final));
        if (colocado)
            colocado(final);
        if (DiarioColocacion::pasoDePrueba)
            DiarioColocacion::pasoDePrueba(DiarioColocacion::Paso::Colocado, ++hechos);
    }
    return std::nullopt;
}

// Every file put in place goes back to what it was, last first, whatever point the placement or an
// earlier roll back reached; then the folders made for the new files. The files that could not.
QStringList devuelve(const QString &carpeta, const Diario &d) {
    QStringList quedan;
    int hechos = 0;
    for (auto a = d.archivos.crbegin(); a != d.archivos.crend(); ++a) {
        const QString anterior = QDir(carpeta).filePath(kAnteriores + QLatin1Char('/') + a->ruta);
        const QString final = QDir(d.destino).filePath(a->ruta);
        if (!enSuSitio(carpeta, d.destino, *a))
            continue; // never put in place, or taken away already
        if (a->conAnterior) {
            if (!existe(anterior))
                continue; // put back already
            if (!renombra(anterior, final)) {
                quedan << QDir::toNativeSeparators(final);
                continue;
            }
        } else if (existe(final) && !QFile::remove(final)) {
            quedan << QDir::toNativeSeparators(final);
            continue;
        }
        if (DiarioColocacion::pasoDePrueba)
            DiarioColocacion::pasoDePrueba(DiarioColocacion::Paso::Devuelto, ++hechos);
    }
    if (quedan.isEmpty())
        for (auto c = d.carpetas.crbegin(); c != d.carpetas.crend(); ++c)
            QDir().rmdir(QDir(d.destino).filePath(*c)); // only when nothing else went into it
    return quedan;
}

QString textoSinDevolver(const QString &motivo, const QStringList &quedan, const QString &carpeta) {
    return QStringLiteral("%1. No se pudo devolver su contenido anterior a: %2. Los archivos anteriores siguen guardados en %3")
        .arg(motivo, quedan.join(QStringLiteral(", ")), QDir::toNativeSeparators(QDir(carpeta).filePath(kAnteriores)));
}

// The restore a staging folder belongs to, taken to its end: finished when every new file is still
// there to put in place, else (or when a roll back had begun) rolled back. The destination's lock
// is held by the caller.
RestauracionPendiente recupera(const QString &carpeta, const QString &destino) {
    RestauracionPendiente r;
    r.destino = destino;
    QString error;
    std::optional<Diario> d = leeDiario(carpeta, &error);
    if (d && carpetaLimpia(d->destino) != carpetaLimpia(destino)) {
        d.reset();
        error = QStringLiteral("su diario es de otra carpeta");
    }
    if (!d) {
        r.error = error;
        return r;
    }
    d->destino = destino;
    bool completable = d->estado == kColocando;
    for (const DiarioColocacion::Archivo &a : std::as_const(d->archivos))
        completable = completable && (existe(QDir(carpeta).filePath(kNuevos + QLatin1Char('/') + a.ruta)) || enSuSitio(carpeta, destino, a));
    std::optional<QString> motivo = QStringLiteral("Faltan archivos de la copia por colocar");
    if (completable) {
        motivo = completa(carpeta, *d, {});
        if (!motivo) {
            QFile::remove(QDir(carpeta).filePath(kDiario));
            QDir(carpeta).removeRecursively();
            r.desenlace = RestauracionPendiente::Desenlace::Terminada;
            return r;
        }
    }
    if (d->estado != kDeshaciendo) {
        d->estado = kDeshaciendo;
        if (!escribeDiario(carpeta, *d, &error)) {
            r.error = error;
            return r;
        }
    }
    const QStringList quedan = devuelve(carpeta, *d);
    if (!quedan.isEmpty()) {
        r.error = textoSinDevolver(*motivo, quedan, carpeta);
        return r;
    }
    QFile::remove(QDir(carpeta).filePath(kDiario));
    QDir(carpeta).removeRecursively();
    r.desenlace = RestauracionPendiente::Desenlace::Deshecha;
    return r;
}

// The staging folders beside `destino` that restores into it made.
QStringList preparacionesDe(const QString &destino) {
    const QString prefijo = prefijoPreparacion(destino);
    const QDir carpeta(QFileInfo(destino).absolutePath());
    QStringList encontradas;
    for (const QString &nombre : carpeta.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString resto = nombre.mid(prefijo.size());
        const bool nuestra = nombre.startsWith(prefijo) && resto.size() == 6 &&
                             std::all_of(resto.begin(), resto.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
        if (nuestra)
            encontradas << carpeta.filePath(nombre);
    }
    return encontradas;
}

} // namespace

DiarioColocacion::DiarioColocacion(QString destino, QString carpeta) : m_destino(std::move(destino)), m_carpeta(std::move(carpeta)) {}

std::unique_ptr<DiarioColocacion> DiarioColocacion::prepara(const QString &destino, QString *error) {
    const QString limpio = carpetaLimpia(destino);
    // Beside the destination, so that every file is put in place by a rename on the same disk.
    QTemporaryDir carpeta(QDir(QFileInfo(limpio).absolutePath()).filePath(prefijoPreparacion(limpio) + QStringLiteral("XXXXXX")));
    if (!carpeta.isValid() || !QDir(carpeta.path()).mkdir(kNuevos) || !QDir(carpeta.path()).mkdir(kAnteriores)) {
        if (error)
            *error = QStringLiteral("No se puede crear la carpeta de restauración: %1").arg(carpeta.errorString());
        return nullptr;
    }
    carpeta.setAutoRemove(false);
    return std::unique_ptr<DiarioColocacion>(new DiarioColocacion(limpio, carpeta.path()));
}

DiarioColocacion::~DiarioColocacion() {
    if (!m_conservar)
        QDir(m_carpeta).removeRecursively();
}

QString DiarioColocacion::nuevos() const { return QDir(m_carpeta).filePath(kNuevos); }
QString DiarioColocacion::anteriores() const { return QDir(m_carpeta).filePath(kAnteriores); }

bool DiarioColocacion::coloca(const QList<Archivo> &archivos, const QStringList &carpetasCreadas,
                              const std::function<void(const QString &)> &colocado, QString *error) {
    m_archivos = archivos;
    m_carpetasCreadas = carpetasCreadas;
    Diario d{m_destino, kColocando, archivos, carpetasCreadas};
    if (!escribeDiario(m_carpeta, d, error))
        return false;
    if (pasoDePrueba)
        pasoDePrueba(Paso::Colocado, 0);
    const std::optional<QString> fallo = completa(m_carpeta, d, colocado);
    if (!fallo)
        return true;
    deshaz(*fallo, error);
    return false;
}

bool DiarioColocacion::deshaz(const QString &motivo, QString *error) {
    Diario d{m_destino, kDeshaciendo, m_archivos, m_carpetasCreadas};
    QString fallo;
    if (!escribeDiario(m_carpeta, d, &fallo)) {
        // Without a journal that says so, a later recovery would finish the placement instead.
        m_conservar = true;
        if (error)
            *error = motivo + QStringLiteral(". ") + fallo;
        return false;
    }
    m_sinDevolver = devuelve(m_carpeta, d);
    m_conservar = !m_sinDevolver.isEmpty();
    if (error)
        *error = m_conservar ? textoSinDevolver(motivo, m_sinDevolver, m_carpeta) : motivo;
    if (!m_conservar)
        QFile::remove(QDir(m_carpeta).filePath(kDiario));
    return !m_conservar;
}

void DiarioColocacion::termina() {
    // The journal first: a staging folder without one holds nothing a recovery needs.
    QFile::remove(QDir(m_carpeta).filePath(kDiario));
    QDir(m_carpeta).removeRecursively();
}

std::unique_ptr<QLockFile> bloqueoRestauracion(const QString &destino) {
    const QFileInfo info(carpetaLimpia(destino));
    auto bloqueo = std::make_unique<QLockFile>(
        QDir(info.absolutePath()).filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".restaurando.lock")));
    bloqueo->setStaleLockTime(0); // a long restore is not stale: only one whose process is gone
    bloqueo->tryLock(0);
    return bloqueo;
}

QString RestauracionPendiente::mensaje() const {
    const QString carpeta = QDir::toNativeSeparators(destino);
    switch (desenlace) {
    case Desenlace::Terminada:
        return QStringLiteral("La restauración de la copia en %1 se interrumpió mientras colocaba los archivos; se ha terminado "
                              "ahora y los datos son los de la copia.")
            .arg(carpeta);
    case Desenlace::Deshecha:
        return QStringLiteral("La restauración de la copia en %1 se interrumpió mientras colocaba los archivos; se ha deshecho "
                              "y los datos son los de antes de la restauración.")
            .arg(carpeta);
    case Desenlace::EnCurso:
        return QStringLiteral("Se está restaurando una copia en %1. Espere a que termine.").arg(carpeta);
    case Desenlace::Fallida:
        break;
    }
    return QStringLiteral("La restauración de la copia en %1 quedó a medias y no se ha podido terminar ni deshacer: %2").arg(carpeta, error);
}

QList<RestauracionPendiente> recuperaRestauracionesEn(const QString &destino) {
    const QString limpio = carpetaLimpia(destino);
    QList<RestauracionPendiente> resultado;
    for (const QString &carpeta : preparacionesDe(limpio)) {
        if (existe(QDir(carpeta).filePath(kDiario)))
            resultado << recupera(carpeta, limpio);
        else
            QDir(carpeta).removeRecursively(); // nothing of it was placed, or all of it
    }
    return resultado;
}

QList<RestauracionPendiente> recuperaRestauraciones(const QString &raiz) {
    const QString limpia = carpetaLimpia(raiz);
    // A staging folder lies beside its destination, and the destinations are the root and the
    // folders below it two levels down: the root's parent (for the root alone), the root and the
    // folders in it are looked through.
    QStringList carpetas{limpia};
    for (const QString &nombre : QDir(limpia).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        carpetas << QDir(limpia).filePath(nombre);
    QStringList destinos;
    const auto anadeDestinos = [&](const QString &carpeta, const QString &soloDe) {
        const QString sufijo = QStringLiteral(".restaurando-XXXXXX");
        for (const QString &nombre : QDir(carpeta).entryList({QStringLiteral(".*.restaurando-??????")},
                                                              QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
            const QString destino = QDir(carpeta).filePath(nombre.mid(1, nombre.size() - 1 - sufijo.size()));
            if ((soloDe.isEmpty() || destino == soloDe) && !destinos.contains(destino))
                destinos << destino;
        }
    };
    anadeDestinos(QFileInfo(limpia).absolutePath(), limpia);
    for (const QString &carpeta : std::as_const(carpetas))
        anadeDestinos(carpeta, {});

    QList<RestauracionPendiente> resultado;
    for (const QString &destino : std::as_const(destinos)) {
        const std::unique_ptr<QLockFile> bloqueo = bloqueoRestauracion(destino);
        if (bloqueo->isLocked()) {
            resultado << recuperaRestauracionesEn(destino);
            continue;
        }
        // A restore runs there now (or its lock cannot be taken): its staging folders stay.
        const QStringList preparaciones = preparacionesDe(destino);
        if (std::any_of(preparaciones.begin(), preparaciones.end(),
                        [](const QString &p) { return existe(QDir(p).filePath(kDiario)); }))
            resultado << RestauracionPendiente{destino, RestauracionPendiente::Desenlace::EnCurso, {}};
    }
    return resultado;
}
