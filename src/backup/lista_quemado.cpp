/*
 * Builds the rows of the burn list, with their sizes as text, and moves them into the recorder's
 * disc layout. Rows are made by filaCarpeta or filaArchivo; FillDiscLayout later takes them in
 * order, after importing an earlier session if one was asked for.
 */
#include "backup/lista_quemado.h"

#include "core/message_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

bool FilaQuemado::esCarpeta() const { return ruta.endsWith(QLatin1Char('/')); }

QString textoMiles(std::int64_t bytes) {
    if (bytes == 0)
        return {};
    QString texto = QString::number(bytes < 0 ? -bytes : bytes);
    // Going from the right keeps the positions still to visit valid: 1234567 gets a dot at 4, then
    // at 1, and becomes "1.234.567". The sign is added afterwards so that it does not count as a
    // digit.
    for (qsizetype i = texto.size() - 3; i > 0; i -= 3)
        texto.insert(i, QLatin1Char('.'));
    return bytes < 0 ? QLatin1Char('-') + texto : texto;
}

std::int64_t tamanoCarpeta(const QString &carpeta) {
    std::int64_t total = 0;
    // Hidden and system files count; symbolic links do not.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

FilaQuemado filaCarpeta(const QString &carpeta) {
    QString ruta = QDir::cleanPath(QDir::fromNativeSeparators(carpeta));
    // cleanPath drops a final slash except for the root "/", which must not get a second one.
    if (!ruta.endsWith(QLatin1Char('/')))
        ruta += QLatin1Char('/');
    return {ruta, true, textoMiles(tamanoCarpeta(ruta))};
}

FilaQuemado filaArchivo(const QString &archivo) {
    const QFileInfo info(QDir::fromNativeSeparators(archivo));
    return {QDir::cleanPath(info.absoluteFilePath()), false, textoMiles(info.size())};
}

void FillDiscLayout(Grabadora &grabadora, const PeticionDisposicion &peticion,
                    const std::function<void(const QString &)> &registra) {
    if (peticion.sesionImportar != 0) {
        AjustesGrabadora ajustes = grabadora.ajustes();
        ajustes.sesion = 0;
        grabadora.fijaAjustes(ajustes);
        QString error;
        // The import comes first in the condition, so it runs even when registra is empty. A
        // failure does not stop the rows from being added.
        if (!grabadora.importaSesion(peticion.sesionImportar, &error) && registra)
            registra(QStringLiteral(">>> ") + error);
    }
    if (peticion.filas.isEmpty()) {
        mensajeInformacion(QStringLiteral("Debe seleccionar al menos un archivo o una carpeta"));
        return;
    }
    const bool guardar = peticion.camino != GuardarCamino::NoGuardar;
    const bool completo = peticion.camino == GuardarCamino::CaminoCompleto;
    const QString raiz = QStringLiteral("/");
    for (const FilaQuemado &fila : peticion.filas) {
        // The disk decides here, not the final slash that esCarpeta looks at.
        if (QFileInfo(fila.ruta).isDir()) {
            OpcionesCarpeta opciones;
            opciones.soloArchivar = peticion.archivar;
            opciones.guardarCamino = guardar;
            opciones.caminoCompleto = completo;
            opciones.recursivo = fila.marcada;
            grabadora.anadeCarpeta(raiz, fila.ruta, opciones);
        } else {
            grabadora.anadeArchivo(raiz, fila.ruta, guardar, completo);
        }
    }
}

bool disposicionVacia(const Grabadora &grabadora) {
    return grabadora.numeroCarpetas() == 0 && grabadora.numeroArchivos() == 0;
}
