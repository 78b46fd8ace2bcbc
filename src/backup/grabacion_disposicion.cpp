/*
 * Keeps in memory the tree of folders and files laid out for a disc. anadeCarpeta and anadeArchivo
 * pass what they find through aceptaCarpeta and aceptaArchivo, which log and report it, and then
 * place nodes that remember their source path; anadeImportado adds nodes marked as imported,
 * without a source. Each node owns its children, from m_raiz down, so a pointer into the tree is
 * good only until its node is removed or replaced. Counts and lists are worked out from the tree
 * on each call.
 */
#include "backup/grabacion_disposicion.h"

#include "backup/grabacion_manifiesto.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Longest folder and file names the disc takes (Joliet's with the kit's own margin).
constexpr int kMaxNombreCarpeta = 127;
// A name of exactly 107 characters still passes. The log text in aceptaArchivo repeats the number
// and has to change with it.
constexpr int kMaxNombreArchivo = 107;

// "*.*" means every file, with or without an extension.
QStringList filtros(const QString &mascara) {
    const QString m = mascara.trimmed();
    // An empty list puts no name filter on QDir, while "*.*" would leave out names without a dot.
    // "*.txt;*.doc" gives two filters.
    if (m.isEmpty() || m == QLatin1String("*.*") || m == QLatin1String("*"))
        return {};
    return m.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

struct Cuenta {
    int carpetas = 0;
    int archivos = 0;
    std::int64_t bytes = 0;
};

// Counts what lies below n, not n itself, so the root is never counted. A root with one folder
// that holds a file of 10 bytes gives 1 folder, 1 file and 10 bytes.
void suma(const NodoDisposicion &n, Cuenta &c) {
    for (const auto &h : n.hijos) {
        if (h->esCarpeta) {
            ++c.carpetas;
            suma(*h, c);
        } else {
            ++c.archivos;
            c.bytes += h->tamano;
        }
    }
}

Cuenta cuenta(const NodoDisposicion &n) {
    Cuenta c;
    suma(n, c);
    return c;
}

// Looks at the whole tree below n, because an imported node may lie in a folder that is not marked
// itself.
bool hayImportados(const NodoDisposicion &n) {
    return std::any_of(n.hijos.begin(), n.hijos.end(),
                       [](const auto &h) { return h->importado || hayImportados(*h); });
}

// A file of the file system into a layout folder, in place of one of the same name.
void ponArchivo(NodoDisposicion &carpeta, const QFileInfo &a) {
    // Names must stay unique within a folder, since hijo returns the first match.
    std::erase_if(carpeta.hijos, [&](const auto &h) { return h->nombre == a.fileName(); });
    auto nodo = std::make_unique<NodoDisposicion>();
    nodo->nombre = a.fileName();
    nodo->origen = a.absoluteFilePath();
    nodo->tamano = a.size();
    nodo->fecha = a.lastModified();
    carpeta.hijos.push_back(std::move(nodo));
}

// Files without a source path, such as the imported ones, are left out.
void juntaOrigenes(const NodoDisposicion &n, QList<QFileInfo> &lista) {
    for (const auto &h : n.hijos) {
        if (h->esCarpeta)
            juntaOrigenes(*h, lista);
        else if (!h->origen.isEmpty())
            lista.append(QFileInfo(h->origen));
    }
}

} // namespace

NodoDisposicion *NodoDisposicion::hijo(const QString &n) const {
    for (const auto &h : hijos)
        if (h->nombre == n)
            return h.get();
    return nullptr;
}

DisposicionDisco::DisposicionDisco() {
    limpia();
}

// Frees the old tree, so pointers into it are dead afterwards. The root is a folder without a name
// and must always exist: the other methods use it without a check.
void DisposicionDisco::limpia() {
    m_raiz = std::make_unique<NodoDisposicion>();
    m_raiz->esCarpeta = true;
}

QStringList DisposicionDisco::partes(const QString &ruta) {
    QString r = ruta;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Joins two paths into one with a leading slash and single forward slashes. With an empty name it
// only tidies the folder, "a\b" into "/a/b". An absolute name goes below the folder: "/x" and
// "/srv/datos" give "/x/srv/datos".
QString DisposicionDisco::une(const QString &carpeta, const QString &nombre) {
    QStringList p = partes(carpeta);
    p.append(partes(nombre));
    return QLatin1Char('/') + p.join(QLatin1Char('/'));
}

// Walks down from the root and, with crear, makes the missing folders; an empty path gives the
// root. A file in the way gives null. That can only happen before the first folder is made, as a
// new one is empty, so a failure leaves no new folders behind.
NodoDisposicion *DisposicionDisco::carpeta(const QString &ruta, bool crear) {
    NodoDisposicion *n = m_raiz.get();
    for (const QString &parte : partes(ruta)) {
        NodoDisposicion *h = n->hijo(parte);
        if (h && !h->esCarpeta)
            return nullptr;
        if (!h) {
            if (!crear)
                return nullptr;
            auto nuevo = std::make_unique<NodoDisposicion>();
            nuevo->nombre = parte;
            nuevo->esCarpeta = true;
            nuevo->fecha = QDateTime::currentDateTime();
            // Taken before the move. The node itself stays where it is when the vector grows, so
            // the pointer holds.
            h = nuevo.get();
            n->hijos.push_back(std::move(nuevo));
        }
        n = h;
    }
    return n;
}

// Finds files as well as folders. A path that goes on below a file gives null.
const NodoDisposicion *DisposicionDisco::busca(const QString &ruta) const {
    const NodoDisposicion *n = m_raiz.get();
    for (const QString &parte : partes(ruta)) {
        n = n->esCarpeta ? n->hijo(parte) : nullptr;
        if (!n)
            return nullptr;
    }
    return n;
}

void DisposicionDisco::registra(const QString &linea) const {
    if (m_eventos && m_eventos->log)
        m_eventos->log(linea);
}

// Tells whether the folder goes into the layout. The event is sent in both cases, with saltar set
// for a skipped one. The name "RECYCLED" is matched in any case, and a name of 127 characters
// still passes.
bool DisposicionDisco::aceptaCarpeta(const QFileInfo &carpeta) {
    const QString nombre = carpeta.fileName();
    bool saltar = false;
    if (nombre.toUpper() == QLatin1String("RECYCLED")) {
        registra(QStringLiteral(">>> SKIPING RECYCLE BIN"));
        saltar = true;
    } else if (nombre.size() > kMaxNombreCarpeta) {
        registra(QStringLiteral(
            ">>> NOMBRE DE ARCHIVO NO ES VALIDO(LONGITUD O NOMBRE DE ARCHIVO DEMASIADO LARGO)"));
        registra(QStringLiteral("     ") + nombre);
        saltar = true;
    }
    if (m_eventos && m_eventos->alAnadirCarpeta)
        m_eventos->alAnadirCarpeta(QDir::toNativeSeparators(carpeta.absoluteFilePath()), saltar);
    return !saltar;
}

bool DisposicionDisco::aceptaArchivo(const QFileInfo &archivo, const QString &rutaEnDisposicion) {
    const QString ruta = QDir::toNativeSeparators(archivo.absoluteFilePath());
    bool saltar = false;
    QFile f(archivo.absoluteFilePath());
    // The file is opened only to see that it can be read. Any failure to open it skips it with
    // this message, missing permission included.
    if (!f.open(QIODevice::ReadOnly)) {
        registra(QStringLiteral(">>> SALTANDO; ARCHIVO EN USO ") + ruta);
        saltar = true;
    } else if (archivo.fileName().size() > kMaxNombreArchivo) {
        registra(QStringLiteral(">>> SALTANDO; NOMBRE DE ARCHIVO MAYOR DE 107 CARACTERES ") + ruta);
        saltar = true;
    }
    if (m_eventos && m_eventos->alAnadirArchivo)
        m_eventos->alAnadirArchivo(ruta, rutaEnDisposicion, saltar);
    return !saltar;
}

// False means that ruta is not a folder or that a file in the layout blocks the destination. A
// folder left out by aceptaCarpeta still gives true.
bool DisposicionDisco::anadeCarpeta(const QString &destino, const QString &ruta,
                                    const OpcionesCarpeta &opciones) {
    const QFileInfo info(ruta);
    if (!info.isDir())
        return false;
    if (!aceptaCarpeta(info))
        return true;
    QString rutaDestino = une(destino, QString());
    // For "/srv/datos/fotos" added to "/x", the contents go to "/x/fotos", to "/x/srv/datos/fotos"
    // with the full path, or straight into "/x" when no path is kept.
    if (opciones.guardarCamino)
        rutaDestino = une(rutaDestino, opciones.caminoCompleto ? info.absoluteFilePath() : info.fileName());
    NodoDisposicion *n = carpeta(rutaDestino, true);
    if (!n)
        return false;
    anadeContenido(*n, rutaDestino, info, opciones);
    return true;
}

void DisposicionDisco::anadeContenido(NodoDisposicion &destino, const QString &rutaDestino,
                                      const QFileInfo &carpeta, const OpcionesCarpeta &opciones) {
    QDir dir(carpeta.absoluteFilePath());
    const QFileInfoList archivos = dir.entryInfoList(filtros(opciones.mascaraArchivos),
                                                     QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &a : archivos) {
        // Without a manifest soloArchivar has no effect. Unchanged files are passed over before
        // aceptaArchivo, so they cause no event.
        if (opciones.soloArchivar && m_manifiesto && !m_manifiesto->cambiado(a))
            continue;
        const QString rutaArchivo = une(rutaDestino, a.fileName());
        if (!aceptaArchivo(a, rutaArchivo))
            continue;
        ponArchivo(destino, a);
    }
    if (!opciones.recursivo)
        return;
    // The file mask is not applied to folders, so matching files deeper down are still found.
    // Links are left out, so a link to a parent folder cannot make the recursion endless.
    const QFileInfoList carpetas = dir.entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &c : carpetas) {
        if (!aceptaCarpeta(c))
            continue;
        const QString rutaHija = une(rutaDestino, c.fileName());
        NodoDisposicion *hija = destino.hijo(c.fileName());
        // A file already in the layout under this name keeps its place, and the folder is passed
        // over with all it holds.
        if (hija && !hija->esCarpeta)
            continue;
        if (!hija) {
            auto nueva = std::make_unique<NodoDisposicion>();
            nueva->nombre = c.fileName();
            nueva->esCarpeta = true;
            nueva->fecha = c.lastModified();
            hija = nueva.get();
            destino.hijos.push_back(std::move(nueva));
        }
        anadeContenido(*hija, rutaHija, c, opciones);
    }
}

bool DisposicionDisco::anadeArchivo(const QString &destino, const QString &ruta, bool guardarCamino,
                                    bool caminoCompleto) {
    const QFileInfo a(ruta);
    if (!a.isFile())
        return false;
    QString rutaCarpeta = une(destino, QString());
    // "/srv/datos/a.txt" goes into "srv/datos" with the full path and into "datos" without it.
    if (guardarCamino)
        rutaCarpeta = une(rutaCarpeta, caminoCompleto ? a.absolutePath() : a.absoluteDir().dirName());
    // Checked before carpeta creates anything, so a skipped file leaves no empty folders in the
    // layout.
    if (!aceptaArchivo(a, une(rutaCarpeta, a.fileName())))
        return true;
    NodoDisposicion *n = carpeta(rutaCarpeta, true);
    if (!n)
        return false;
    ponArchivo(*n, a);
    return true;
}

NodoDisposicion *DisposicionDisco::anadeImportado(const QString &rutaCarpeta, const QString &nombre,
                                                  bool esCarpeta, std::int64_t tamano,
                                                  const QDateTime &fecha) {
    NodoDisposicion *n = carpeta(rutaCarpeta, true);
    if (!n)
        return nullptr;
    // A node already there wins and is returned unchanged, so an import never replaces a file
    // added from the file system. The tree owns the returned node.
    if (NodoDisposicion *h = n->hijo(nombre))
        return h;
    auto nodo = std::make_unique<NodoDisposicion>();
    nodo->nombre = nombre;
    nodo->esCarpeta = esCarpeta;
    nodo->importado = true;
    nodo->tamano = tamano;
    nodo->fecha = fecha;
    NodoDisposicion *r = nodo.get();
    n->hijos.push_back(std::move(nodo));
    return r;
}

// The kind must match as well as the name, so a file is not removed when a folder was meant. A
// folder goes with all it holds. The empty path is refused, so the root cannot be removed.
bool DisposicionDisco::elimina(const QString &ruta, bool esCarpeta) {
    QStringList p = partes(ruta);
    if (p.isEmpty())
        return false;
    const QString nombre = p.takeLast();
    NodoDisposicion *padre = carpeta(p.join(QLatin1Char('/')), false);
    if (!padre)
        return false;
    const auto antes = padre->hijos.size();
    std::erase_if(padre->hijos,
                  [&](const auto &h) { return h->nombre == nombre && h->esCarpeta == esCarpeta; });
    return padre->hijos.size() != antes;
}

int DisposicionDisco::numeroCarpetas() const {
    return cuenta(*m_raiz).carpetas;
}

int DisposicionDisco::numeroArchivos() const {
    return cuenta(*m_raiz).archivos;
}

std::int64_t DisposicionDisco::tamanoTotal() const {
    return cuenta(*m_raiz).bytes;
}

bool DisposicionDisco::tieneImportados() const {
    return hayImportados(*m_raiz);
}

// Lists one level only. A missing path or a file gives an empty list, the same as an empty folder.
QList<EntradaDisposicion> DisposicionDisco::entradas(const QString &ruta) const {
    QList<EntradaDisposicion> lista;
    const NodoDisposicion *n = busca(ruta);
    if (!n || !n->esCarpeta)
        return lista;
    for (const auto &h : n->hijos)
        lista.append({h->nombre, h->tamano, h->fecha, h->esCarpeta, h->importado});
    return lista;
}

QList<QFileInfo> DisposicionDisco::origenes() const {
    QList<QFileInfo> lista;
    juntaOrigenes(*m_raiz, lista);
    return lista;
}
