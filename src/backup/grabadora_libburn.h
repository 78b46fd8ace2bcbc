#pragma once

#include "backup/grabacion_disposicion.h"
#include "backup/grabadora.h"

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace burn {
struct burn_disc;
struct burn_drive;
struct burn_drive_info;
struct burn_source;
struct burn_write_opts;
} // namespace burn
struct Iso_Image;

// The disc writer over libburn (drives, burning, erasing), libisofs (ISO images) and libisoburn
// (written sessions and multi-session growing). Besides the drives the system finds, it lists the
// "stdio:<path>" pseudo drives it is given: a file written as if it were a disc.
//
// The layout is kept in a DisposicionDisco and turned into an ISO image when it is prepared.
// Burns, erases and image files run on a thread of their own; their end is told by the events.
class GrabadoraLibburn final : public Grabadora {
public:
    // rutaManifiesto: the list archive-only keeps (see ManifiestoGrabacion). explorarUnidades:
    // whether the system's drives are looked for (tests use only pseudo drives).
    GrabadoraLibburn(QString rutaManifiesto, QStringList pseudoUnidades, bool explorarUnidades = true);
    ~GrabadoraLibburn() override;

    void fijaEventos(EventosGrabadora eventos) override;
    const AjustesGrabadora &ajustes() const override { return m_ajustes; }
    void fijaAjustes(const AjustesGrabadora &ajustes) override { m_ajustes = ajustes; }

    bool iniciaAcceso() override;
    QStringList unidades() const override;
    bool seleccionaUnidad(const QString &nombre) override;
    QString letraUnidad() const override { return {}; }
    QString nombreUnidad() const override { return m_nombreUnidad; }
    CapacidadesUnidad capacidades() const override { return m_capacidades; }
    int velocidadMaximaLectura() const override;
    int velocidadMaximaEscritura() const override;
    int velocidadEscritura() const override { return m_velocidad; }
    void fijaVelocidadEscritura(int factor) override;

    void limpiaDisposicion() override;
    bool importaSesion(int sesion, QString *error = nullptr) override;
    bool anadeCarpeta(const QString &destino, const QString &carpeta,
                      const OpcionesCarpeta &opciones) override;
    bool anadeArchivo(const QString &destino, const QString &archivo, bool guardarCamino,
                      bool caminoCompleto = false) override;
    bool eliminaArchivo(const QString &ruta) override { return m_disposicion.elimina(ruta, false); }
    bool eliminaCarpeta(const QString &ruta) override { return m_disposicion.elimina(ruta, true); }
    int numeroCarpetas() const override { return m_disposicion.numeroCarpetas(); }
    int numeroArchivos() const override { return m_disposicion.numeroArchivos(); }
    std::int64_t tamanoDisposicion() const override { return m_disposicion.tamanoTotal(); }
    QList<EntradaDisposicion> entradas(const QString &carpeta) const override {
        return m_disposicion.entradas(carpeta);
    }
    std::int64_t preparaParaDisco() override;
    std::int64_t preparaParaImagen() override;
    std::int64_t sectoresDisposicion() const override { return m_sectores; }

    bool quema() override;
    bool construyeIso(const QString &fichero, bool rapido) override;
    bool quemaIso(const QString &fichero) override;
    bool borradoRapido() override;
    void aborta() override;
    ProgresoGrabacion progreso() const override;
    bool ocupada() const override { return m_ocupada; }

    bool unidadPreparada(int espera) override;
    bool esperaUnidadPreparada(int espera, int intervalo) override;
    bool sincronizaCache(int espera) override;
    bool permiteRetirarMedio() override;
    bool expulsa() override;
    bool carga() override;

    std::optional<InformacionDisco> informacionDisco() override;
    std::optional<EntradaToc> entradaToc(int pista) override;
    std::optional<QByteArray> leeSector(std::int64_t sector) override;
    std::int64_t tamanoVolumenSesion(int pista) override;

    bool extraeArchivo(const QString &ruta, const QString &destino, QString *error = nullptr) override;

    // Waits until the work on the writer's thread has ended and its event was delivered.
    void esperaFin();

private:
    struct Unidad {
        QString nombre;
        QString direccion;
    };
    struct Toc {
        std::vector<EntradaToc> pistas;
        std::optional<EntradaToc> final;
        std::int64_t sectores = 0;
    };
    enum class Trabajo { Quemado, QuemadoIso, Borrado };

    bool adquiere(bool cargar);
    void suelta(bool expulsar);
    bool preparaUnidad(); // a drive with a medium, free for work
    void descartaPreparado();
    void sueltaImportada();
    void registra(const QString &linea) const;
    // Logs why something cannot be done, gives it in error and returns false.
    bool falla(const QString &porque, QString *error) const;
    QString vaciaMensajes();
    Toc leeToc();
    void vigila(Trabajo trabajo, burn::burn_write_opts *opciones, burn::burn_disc *disco,
                burn::burn_source *fifo);
    // Before a write or an erase starts; a write of the layout notes its files when archive-only.
    void empiezaTrabajo(bool anotaLaDisposicion);
    void terminaEscritura(bool bien, QString error);
    void anotaArchivados();

    QString m_rutaManifiesto;
    QStringList m_pseudoUnidades;
    bool m_explorar = true;
    bool m_iniciada = false;
    EventosGrabadora m_eventos;
    AjustesGrabadora m_ajustes;
    std::vector<Unidad> m_unidades;

    burn::burn_drive_info *m_info = nullptr;
    burn::burn_drive *m_unidad = nullptr;
    QString m_nombreUnidad;
    QString m_direccion;
    CapacidadesUnidad m_capacidades;
    int m_velocidad = 0;

    DisposicionDisco m_disposicion;
    bool m_usaArchivar = false;
    QList<QFileInfo> m_archivadosPendientes; // the files the running write notes as archived
    int m_sesionImportada = 0;
    Iso_Image *m_importada = nullptr;

    burn::burn_disc *m_discoPreparado = nullptr;
    burn::burn_source *m_fuenteImagen = nullptr;
    Iso_Image *m_imagenFuente = nullptr;
    std::int64_t m_sectores = 0;

    mutable std::mutex m_mutex;
    ProgresoGrabacion m_progreso;
    std::thread m_hilo;
    std::atomic<bool> m_ocupada{false};
    std::atomic<bool> m_abortar{false};
    std::atomic<bool> m_releer{false}; // the medium changed: grab the drive again before using it
};
