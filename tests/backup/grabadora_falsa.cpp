/*
 * Holds the longer answers of the fake writer: commands leave a line in llamadas through anota and
 * return a preset or fixed result, without touching a disc. Adding to the layout only raises two
 * counters, which limpiaDisposicion sets back to zero. The constant at the end swaps the factory
 * of PaginaCd during start-up, so linking this code in is enough for its pages to get a fake.
 */
#include "grabadora_falsa.h"

#include <cmath>

void GrabadoraFalsa::fijaVelocidadEscritura(int factor) {
    anota(QStringLiteral("fijaVelocidadEscritura %1").arg(factor));
    // The first factor holds when the request is 0 or less, or below every factor in the list. An
    // empty list gives 0.
    int tomado = factoresAdmitidos.value(0);
    if (factor > 0)
        for (int f : factoresAdmitidos)
            if (f <= factor) {
                // The search stops at the first factor that fits, so the list must run from high
                // to low: with 8, 4, 2, 1 a request for 5 takes 4.
                tomado = f;
                break;
            }
    // Turns the factor into kB/s: 8 × 176.46 = 1411.68, rounded to 1412, the same as the default
    // top writing speed.
    m_velocidad = static_cast<int>(std::lround(tomado * 176.46));
}

void GrabadoraFalsa::limpiaDisposicion() {
    anota(QStringLiteral("limpiaDisposicion"));
    m_carpetasAnadidas = 0;
    m_archivosAnadidos = 0;
}

bool GrabadoraFalsa::importaSesion(int sesion, QString *) {
    anota(QStringLiteral("importaSesion %1").arg(sesion));
    // An imported session counts as one folder, whatever its number, so the layout no longer looks
    // empty.
    ++m_carpetasAnadidas;
    return true;
}

bool GrabadoraFalsa::anadeCarpeta(const QString &destino, const QString &carpeta, const OpcionesCarpeta &o) {
    anota(QStringLiteral("anadeCarpeta %1 %2 archivar=%3 camino=%4 completo=%5 recursivo=%6 %7 %8")
              .arg(destino, carpeta)
              .arg(o.soloArchivar)
              .arg(o.guardarCamino)
              .arg(o.caminoCompleto)
              .arg(o.recursivo)
              .arg(o.mascaraAtributos)
              .arg(o.mascaraArchivos));
    ++m_carpetasAnadidas;
    return true;
}

bool GrabadoraFalsa::anadeArchivo(const QString &destino, const QString &archivo, bool guardarCamino, bool caminoCompleto) {
    anota(QStringLiteral("anadeArchivo %1 %2 camino=%3 completo=%4").arg(destino, archivo).arg(guardarCamino).arg(caminoCompleto));
    ++m_archivosAnadidos;
    return true;
}

bool GrabadoraFalsa::construyeIso(const QString &fichero, bool rapido) {
    anota(QStringLiteral("construyeIso %1 rapido=%2").arg(fichero).arg(rapido));
    // True means only that the work has started. No end event follows until the test fires one.
    return empieza;
}

bool GrabadoraFalsa::unidadPreparada(int espera) {
    anota(QStringLiteral("unidadPreparada %1").arg(espera));
    return preparada;
}

bool GrabadoraFalsa::esperaUnidadPreparada(int espera, int intervalo) {
    anota(QStringLiteral("esperaUnidadPreparada %1 %2").arg(espera).arg(intervalo));
    return preparada;
}

bool GrabadoraFalsa::sincronizaCache(int espera) {
    anota(QStringLiteral("sincronizaCache %1").arg(espera));
    return true;
}

std::optional<EntradaToc> GrabadoraFalsa::entradaToc(int pista) {
    // value() alone would return a default entry for an unknown track, which could pass for a real
    // one.
    if (!toc.contains(pista))
        return std::nullopt;
    return toc.value(pista);
}

bool GrabadoraFalsa::extraeArchivo(const QString &ruta, const QString &destino, QString *) {
    anota(QStringLiteral("extraeArchivo %1 %2").arg(ruta, destino));
    return true;
}

#include "backup/ui/pagina_cd.h"

namespace {

// The windows of this program get a fake writer unless a test gives them another: the real one
// would look for the machine's drives.
const bool conGrabadoraFalsa = [] {
    // The constant exists for this assignment, which is the side effect of its initialiser. A
    // later assignment to the factory replaces it.
    PaginaCd::fabrica() = [](const CarpetasCopia &) { return std::make_unique<GrabadoraFalsa>(); };
    return true;
}();

} // namespace
