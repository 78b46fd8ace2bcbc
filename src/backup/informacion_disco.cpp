/*
 * Turns what the disc writer reports, and the entries of a layout, into the texts the disc dialogs
 * show. The session rows and the lookup from a row back to its session share one rule: the
 * free-space row closes the list, so it must be added after the sessions.
 */
#include "backup/informacion_disco.h"

#include "backup/grabacion_textos.h"

QStringList listaVelocidades(Grabadora &grabadora) {
    QStringList lista{QStringLiteral("Max")};
    for (int factor = factorVelocidad(grabadora.velocidadMaximaEscritura()); factor >= 1; --factor) {
        grabadora.fijaVelocidadEscritura(factor);
        // The factor the writer settled on is listed, not the one asked for, so several requests
        // may give the same text; the writer stays at the last factor tried.
        const QString texto = textoFactor(factorVelocidad(grabadora.velocidadEscritura()));
        if (!lista.contains(texto))
            lista << texto;
    }
    return lista;
}

InformeSesiones leeSesiones(Grabadora &grabadora) {
    InformeSesiones informe;
    const std::optional<InformacionDisco> disco = grabadora.informacionDisco();
    // This leaves a single row, which sesionDeFila takes as opening no session.
    if (!disco) {
        informe.filas << QStringLiteral("Error obteniendo información");
        return informe;
    }
    for (int pista = disco->primeraPista; pista <= disco->ultimaPista; ++pista) {
        const std::optional<EntradaToc> entrada = grabadora.entradaToc(pista);
        // The start is kept as minutes, seconds and frames; all three 0 mark an unusable entry.
        if (!entrada || (entrada->minutos == 0 && entrada->segundos == 0 && entrada->cuadros == 0))
            continue;
        informe.filas << filaSesion(pista, textoInicioPista(*entrada), grabadora.tamanoVolumenSesion(pista));
    }
    const std::optional<EntradaToc> final = grabadora.entradaToc(kPistaFinal);
    // Added even without a final entry, because sesionDeFila counts on the last row not being a
    // session.
    informe.filas << filaEspacioLibre(final ? textoInicioPista(*final) : QStringLiteral("00:00:00"), disco->bloquesLibres);
    informe.medio = nombreMedio(disco->medio);
    informe.capacidad = textoMegasBloques(disco->capacidadBloques);
    informe.usado = textoMegasBloques(disco->bloquesUsados);
    return informe;
}

std::optional<int> sesionDeFila(int fila, int filas) {
    // With 3 rows, row 0 gives 1, row 1 gives 2 and row 2 gives none.
    if (fila < 0 || filas < 2 || fila >= filas - 1)
        return std::nullopt;
    return fila + 1;
}

FilaEntrada filaEntrada(const EntradaDisposicion &e) {
    FilaEntrada fila;
    fila.nombre = e.nombre;
    if (e.esCarpeta) {
        fila.tamano = QStringLiteral(" < DIR > ");
    } else {
        fila.tamano = QStringLiteral("%1").arg(e.tamano, 9);
        fila.fecha = e.fecha.toString(QStringLiteral("MM-dd-yyyy hh:mm:ss"));
    }
    return fila;
}

QString nombreNumerado(int numero, const QString &nombre) {
    return QStringLiteral("%1 ").arg(numero, 2) + nombre;
}
