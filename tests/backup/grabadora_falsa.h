/*
 * Lets tests of the burning page run without a drive. Queries answer from public fields that the
 * test sets beforehand, while commands add a line to llamadas and report success or one of the
 * preset flags. No method fires an event or moves progresoActual by itself: to play out a burn,
 * the test changes the progress and calls the functions kept in eventos. The methods themselves
 * change only the log, the events, the settings, the speed and two layout counters.
 */
#pragma once

#include "backup/grabadora.h"

#include <QMap>
#include <QStringList>

// A writer without drives: it records what the page asks of it, answers from the fields below and
// fires its events when a test says so.
class GrabadoraFalsa : public Grabadora {
public:
    // What it answers.
    bool acceso = true;
    QStringList nombresUnidades{QStringLiteral("FALSA  GRABADORA 8X")};
    QString letra;
    // The flags are filled by position, so their meaning hangs on the field order of
    // CapacidadesUnidad; a field inserted there shifts those after it.
    CapacidadesUnidad capacidadesUnidad{true, true, true, true, false, true, true, false, false, true, true};
    int lecturaMaxima = 6 * 1412;  // kB/s: 48x
    int escrituraMaxima = 1412;    // kB/s: 8x
    // The factors the drive takes; a factor it does not take leaves the nearest lower one.
    QList<int> factoresAdmitidos{8, 4, 2, 1};
    // Empty until a test fills it, which the page sees as no information about a disc.
    std::optional<InformacionDisco> disco;
    QMap<int, EntradaToc> toc;
    // Sizes by track; a track without an entry reads as 0.
    QMap<int, std::int64_t> volumenes;
    QMap<QString, QList<EntradaDisposicion>> carpetas; // the layout's entries by folder
    // The one source for the layout size in sectors and in bytes: 1024 × 2048 = 2097152. Adding or
    // removing files does not change it.
    std::int64_t sectores = 1024;
    ProgresoGrabacion progresoActual;
    bool preparada = true;
    bool expulsaBien = true;
    bool cargaBien = true;
    bool empieza = true; // quema, construyeIso, quemaIso and borradoRapido start

    // What it was asked, one line a call ("quema", "anadeCarpeta / /x/ recursivo", ...).
    QStringList llamadas;
    // Public so that a test can call the handlers the page has installed.
    EventosGrabadora eventos;

    // The whole set is replaced, so handlers given earlier and missing from the new set are gone.
    void fijaEventos(EventosGrabadora e) override { eventos = std::move(e); }
    const AjustesGrabadora &ajustes() const override { return m_ajustes; }
    void fijaAjustes(const AjustesGrabadora &a) override { m_ajustes = a; }

    // anota returns nothing, so the comma operator logs the call first and then yields the answer.
    // The other one-line commands work in the same way.
    bool iniciaAcceso() override { return anota(QStringLiteral("iniciaAcceso")), acceso; }
    QStringList unidades() const override { return nombresUnidades; }
    // The choice is logged but not kept: nombreUnidad goes on giving the first name in the list.
    bool seleccionaUnidad(const QString &nombre) override { return anota(QStringLiteral("seleccionaUnidad ") + nombre), true; }
    QString letraUnidad() const override { return letra; }
    // With an empty list value(0) gives an empty name instead of reading out of range.
    QString nombreUnidad() const override { return nombresUnidades.value(0); }
    CapacidadesUnidad capacidades() const override { return capacidadesUnidad; }
    int velocidadMaximaLectura() const override { return lecturaMaxima; }
    int velocidadMaximaEscritura() const override { return escrituraMaxima; }
    // In kB/s, and 0 until a speed has been set.
    int velocidadEscritura() const override { return m_velocidad; }
    void fijaVelocidadEscritura(int factor) override;

    void limpiaDisposicion() override;
    bool importaSesion(int sesion, QString *error = nullptr) override;
    bool anadeCarpeta(const QString &destino, const QString &carpeta, const OpcionesCarpeta &opciones) override;
    bool anadeArchivo(const QString &destino, const QString &archivo, bool guardarCamino, bool caminoCompleto) override;
    // Removing a file or folder is only logged; the counters and the entries by folder stay as
    // they were.
    bool eliminaArchivo(const QString &ruta) override { return anota(QStringLiteral("eliminaArchivo ") + ruta), true; }
    bool eliminaCarpeta(const QString &ruta) override { return anota(QStringLiteral("eliminaCarpeta ") + ruta), true; }
    int numeroCarpetas() const override { return m_carpetasAnadidas; }
    int numeroArchivos() const override { return m_archivosAnadidos; }
    std::int64_t tamanoDisposicion() const override { return sectores * 2048; }
    QList<EntradaDisposicion> entradas(const QString &carpeta) const override { return carpetas.value(carpeta); }
    // Both preparations return the same size, so only the line in llamadas tells whether a disc or
    // an image was asked for.
    std::int64_t preparaParaDisco() override { return anota(QStringLiteral("preparaParaDisco")), sectores; }
    std::int64_t preparaParaImagen() override { return anota(QStringLiteral("preparaParaImagen")), sectores; }
    std::int64_t sectoresDisposicion() const override { return sectores; }

    bool quema() override { return anota(QStringLiteral("quema")), empieza; }
    bool construyeIso(const QString &fichero, bool rapido) override;
    bool quemaIso(const QString &fichero) override { return anota(QStringLiteral("quemaIso ") + fichero), empieza; }
    bool borradoRapido() override { return anota(QStringLiteral("borradoRapido")), empieza; }
    void aborta() override { anota(QStringLiteral("aborta")); }
    ProgresoGrabacion progreso() const override { return progresoActual; }
    // Stays false even after a burn has started, so a page under test never finds the writer busy
    // through this call.
    bool ocupada() const override { return false; }

    bool unidadPreparada(int espera) override;
    bool esperaUnidadPreparada(int espera, int intervalo) override;
    bool sincronizaCache(int espera) override;
    bool permiteRetirarMedio() override { return anota(QStringLiteral("permiteRetirarMedio")), true; }
    bool expulsa() override { return anota(QStringLiteral("expulsa")), expulsaBien; }
    bool carga() override { return anota(QStringLiteral("carga")), cargaBien; }

    // Leaves no line in llamadas, like the other disc queries by track or sector, so reading the
    // disc does not alter a list of expected commands.
    std::optional<InformacionDisco> informacionDisco() override { return disco; }
    std::optional<EntradaToc> entradaToc(int pista) override;
    std::optional<QByteArray> leeSector(std::int64_t) override { return std::nullopt; }
    std::int64_t tamanoVolumenSesion(int pista) override { return volumenes.value(pista); }
    bool extraeArchivo(const QString &ruta, const QString &destino, QString *error = nullptr) override;

private:
    // Being const, it can log from const methods too. The write through const_cast is defined only
    // while the object itself was not created const.
    void anota(const QString &llamada) const { const_cast<GrabadoraFalsa *>(this)->llamadas << llamada; }

    AjustesGrabadora m_ajustes;
    int m_velocidad = 0;
    int m_carpetasAnadidas = 0;
    int m_archivosAnadidos = 0;
};
