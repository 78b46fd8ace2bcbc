#pragma once

#include "backup/grabadora.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ManifiestoGrabacion;

// A folder or file of the disc layout. A file added from the file system keeps its source path;
// one imported from a written session has none (it is read from the session).
struct NodoDisposicion {
    QString nombre;
    bool esCarpeta = false;
    bool importado = false;
    QString origen;
    std::int64_t tamano = 0;
    QDateTime fecha;
    std::vector<std::unique_ptr<NodoDisposicion>> hijos;

    NodoDisposicion *hijo(const QString &nombre) const;
};

// The tree of folders and files to write, with the rules of what enters it: the skip rules and
// their log lines, the three path modes, archive-only and recursion.
class DisposicionDisco {
public:
    DisposicionDisco();

    void fijaEventos(const EventosGrabadora *eventos) { m_eventos = eventos; }
    // The list archive-only consults; null: every file counts as new.
    void fijaManifiesto(const ManifiestoGrabacion *manifiesto) { m_manifiesto = manifiesto; }

    void limpia();
    bool anadeCarpeta(const QString &destino, const QString &carpeta, const OpcionesCarpeta &opciones);
    bool anadeArchivo(const QString &destino, const QString &archivo, bool guardarCamino,
                      bool caminoCompleto);
    // An entry of a written session, under the layout folder carpeta (created as needed).
    NodoDisposicion *anadeImportado(const QString &carpeta, const QString &nombre, bool esCarpeta,
                                    std::int64_t tamano, const QDateTime &fecha);
    bool elimina(const QString &ruta, bool carpeta);

    int numeroCarpetas() const;
    int numeroArchivos() const;
    std::int64_t tamanoTotal() const;
    bool tieneImportados() const;
    QList<EntradaDisposicion> entradas(const QString &carpeta) const;
    const NodoDisposicion &raiz() const { return *m_raiz; }
    const NodoDisposicion *busca(const QString &ruta) const;
    // The source files of the layout (those added from the file system).
    QList<QFileInfo> origenes() const;

    // Layout path of a folder path's parts under a layout folder: ("/", {"a","b"}) gives "/a/b".
    static QString une(const QString &carpeta, const QString &nombre);
    static QStringList partes(const QString &ruta);

private:
    NodoDisposicion *carpeta(const QString &ruta, bool crear);
    void anadeContenido(NodoDisposicion &destino, const QString &rutaDestino, const QFileInfo &carpeta,
                        const OpcionesCarpeta &opciones);
    bool aceptaCarpeta(const QFileInfo &carpeta);
    bool aceptaArchivo(const QFileInfo &archivo, const QString &rutaEnDisposicion);
    void registra(const QString &linea) const;

    std::unique_ptr<NodoDisposicion> m_raiz;
    const EventosGrabadora *m_eventos = nullptr;
    const ManifiestoGrabacion *m_manifiesto = nullptr;
};
