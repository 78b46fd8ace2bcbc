#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// The disc writer the CD page drives: drives, the layout of folders and files to write, burning,
// ISO images, erasing, drive commands and disc information. The page talks only to this class;
// GrabadoraLibburn implements it over libburn, libisofs and libisoburn, tests use a fake.
//
// Layout paths are '/'-separated and start at the layout's root "/" (for example "/docs/a.txt").

// What the selected drive can do.
struct CapacidadesUnidad {
    bool leeCdr = false;
    bool leeCdrw = false;
    bool leeDvd = false;
    bool leeDvdr = false;
    bool leeDvdRam = false;
    bool escribeCdr = false;
    bool escribeCdrw = false;
    bool escribeDvdr = false;
    bool escribeDvdRam = false;
    bool pruebaEscritura = false;
    bool proteccionUnderrun = false;

    bool operator==(const CapacidadesUnidad &) const = default;
};

// The medium in the drive, in the order of the sessions dialog's names (see nombreMedio).
enum class TipoMedio {
    Desconocido,
    CdRom,
    CdR,
    CdRw,
    DvdRom,
    DvdR,
    DvdRam,
    DvdRwSecuencial,
    DvdRwRestringido,
    DvdMasRw,
    DdcdRom,
    DdcdR,
    DdcdRw,
};

struct InformacionDisco {
    TipoMedio medio = TipoMedio::Desconocido;
    bool borrable = false;
    std::int64_t capacidadBloques = 0; // 2048-byte blocks
    std::int64_t bloquesUsados = 0;
    std::int64_t bloquesLibres = 0;
    int primeraPista = 0;
    int ultimaPista = 0;
};

// The lead-out's number in the table of contents: its entry starts the free space.
inline constexpr int kPistaFinal = 170;

// A table-of-contents entry: where a track (or the lead-out) starts.
struct EntradaToc {
    int pista = 0;
    std::int64_t direccion = 0; // logical block address of the start (0 for the first track)
    // The same start as minutes, seconds and frames (75 a second; the address plus 150).
    int minutos = 0;
    int segundos = 0;
    int cuadros = 0;
};

// Progress of a burn, an ISO build or an erase, read from any thread.
struct ProgresoGrabacion {
    std::int64_t bytesEscritos = 0;
    int bufferSoftware = 0;              // percent filled
    std::int64_t bufferUnidadTamano = 0; // bytes
    std::int64_t bufferUnidadLibre = 0;  // bytes
    int porcentajeBorrado = 0;
    bool borrando = false;
};

// How a folder is added to the layout.
struct OpcionesCarpeta {
    bool soloArchivar = false;   // only files new or changed since the last successful burn
    bool guardarCamino = false;  // keep the folder's own name (and, with caminoCompleto, its path)
    bool caminoCompleto = false; // keep the whole path from the file system's root
    bool recursivo = false;      // sub-folders too
    int mascaraAtributos = 63;   // kept for the page's call; every plain file and folder matches
    QString mascaraArchivos = QStringLiteral("*.*");

    bool operator==(const OpcionesCarpeta &) const = default;
};

// One entry of a layout folder.
struct EntradaDisposicion {
    QString nombre;
    std::int64_t tamano = 0; // bytes; 0 for a folder
    QDateTime fecha;
    bool esCarpeta = false;
    bool importada = false; // comes from a written session (extractable with extraeArchivo)

    bool operator==(const EntradaDisposicion &) const = default;
};

// The kit settings of the CD page (and of "MCDB.ini").
struct AjustesGrabadora {
    bool proteccionUnderrun = true;
    bool cerrarPista = true;
    bool cerrarDisco = false; // finalize: no further session can be added
    bool pruebaEscritura = false;
    bool reemplazarArchivo = true;
    bool hacerOpc = true;
    bool joliet = true;
    QString volumen = QStringLiteral("DIVIVI DE SEGURIDAD");
    QString sistema = QStringLiteral(" ");
    QString editor = QStringLiteral("Binary Magic");
    QString preparador = QStringLiteral("Magic CD/DVD Burner");
    std::int64_t tamanoCache = 4194304; // bytes of the software buffer
    QString imagenArranque;             // empty: not bootable
    int sesion = 0;                     // session to import (0: none; -1: the last)

    bool operator==(const AjustesGrabadora &) const = default;
};

// The writer's events. The add events run on the thread that adds to the layout, before the entry
// is added: the writer has already applied its own skip rules (and logged them) when it calls them,
// and the listener may set saltar to skip the entry too (tamanoDisposicion does not yet count a file
// being announced). The others run on the writer's threads:
// a listener with widgets queues them to its own thread.
struct EventosGrabadora {
    std::function<void(const QString &carpeta, bool &saltar)> alAnadirCarpeta;
    std::function<void(const QString &archivo, const QString &rutaEnDisposicion, bool &saltar)>
        alAnadirArchivo;
    std::function<void(const QString &error)> alTerminarEscritura; // empty error: success
    std::function<void(bool conError)> alTerminarBorrado;
    std::function<void()> alFinalizarPista;
    std::function<void(const QString &linea)> log; // the debug log, a line at a time
};

class Grabadora {
public:
    virtual ~Grabadora() = default;

    virtual void fijaEventos(EventosGrabadora eventos) = 0;

    virtual const AjustesGrabadora &ajustes() const = 0;
    virtual void fijaAjustes(const AjustesGrabadora &ajustes) = 0;

    // Drives
    virtual bool iniciaAcceso() = 0; // false when the drives cannot be reached at all
    virtual QStringList unidades() const = 0;
    virtual bool seleccionaUnidad(const QString &nombre) = 0;
    virtual QString letraUnidad() const = 0; // empty: drives have no letter here
    virtual QString nombreUnidad() const = 0;
    virtual CapacidadesUnidad capacidades() const = 0;
    virtual int velocidadMaximaLectura() const = 0;      // kB/s
    virtual int velocidadMaximaEscritura() const = 0;    // kB/s
    virtual int velocidadEscritura() const = 0;          // kB/s, the current one
    virtual void fijaVelocidadEscritura(int factor) = 0; // "x" factor; 0 for the maximum

    // Layout
    virtual void limpiaDisposicion() = 0;
    // Imports a written session (1 the first, -1 the last) into the layout; false with the reason.
    virtual bool importaSesion(int sesion, QString *error = nullptr) = 0;
    // Adds a folder of the file system under the layout folder destino ("/" the root).
    virtual bool anadeCarpeta(const QString &destino, const QString &carpeta,
                              const OpcionesCarpeta &opciones) = 0;
    virtual bool anadeArchivo(const QString &destino, const QString &archivo, bool guardarCamino,
                              bool caminoCompleto = false) = 0;
    virtual bool eliminaArchivo(const QString &ruta) = 0;
    virtual bool eliminaCarpeta(const QString &ruta) = 0;
    virtual int numeroCarpetas() const = 0; // the root not counted
    virtual int numeroArchivos() const = 0;
    virtual std::int64_t tamanoDisposicion() const = 0; // bytes of the files
    virtual QList<EntradaDisposicion> entradas(const QString &carpeta) const = 0;
    // Prepares the layout and gives its size in 2048-byte sectors; -1 when it cannot be prepared.
    virtual std::int64_t preparaParaDisco() = 0;
    virtual std::int64_t preparaParaImagen() = 0;
    virtual std::int64_t sectoresDisposicion() const = 0; // of the last preparation

    // Work on the writer's threads; false when it cannot start (the reason is logged). Each ends
    // with alTerminarEscritura (burns and ISO builds) or alTerminarBorrado (erase).
    virtual bool quema() = 0;
    virtual bool construyeIso(const QString &fichero, bool rapido) = 0;
    virtual bool quemaIso(const QString &fichero) = 0;
    virtual bool borradoRapido() = 0;
    virtual void aborta() = 0;
    virtual ProgresoGrabacion progreso() const = 0;
    virtual bool ocupada() const = 0;

    // Drive commands (time-outs in milliseconds)
    virtual bool unidadPreparada(int espera) = 0;
    virtual bool esperaUnidadPreparada(int espera, int intervalo) = 0;
    virtual bool sincronizaCache(int espera) = 0;
    virtual bool permiteRetirarMedio() = 0;
    virtual bool expulsa() = 0;
    virtual bool carga() = 0;

    // Disc information
    virtual std::optional<InformacionDisco> informacionDisco() = 0;
    virtual std::optional<EntradaToc> entradaToc(int pista) = 0;          // kPistaFinal: the lead-out
    virtual std::optional<QByteArray> leeSector(std::int64_t sector) = 0; // 2048 bytes
    // The volume size, in 2048-byte blocks, of the session starting at that track; 0 when unreadable.
    virtual std::int64_t tamanoVolumenSesion(int pista) = 0;

    // Copies a file of the imported session (its layout path) to destino; false with the reason.
    virtual bool extraeArchivo(const QString &ruta, const QString &destino, QString *error = nullptr) = 0;
};
