#pragma once

#include "backup/entrada_zip.h"
#include "backup/rutas_copia.h"
#include "backup/volumenes_zip.h"

#include <QString>
#include <QStringList>

#include <functional>

// The removable medium that stands in for the floppy of drive A: a configured folder, the mount
// point of the medium. Only this folder's plain root files are ever deleted by the backup.
struct MedioExtraible {
    QString carpeta;
    // Bytes the medium holds; by default the file system's size of the folder (statvfs).
    std::function<qint64(const QString& carpeta)> capacidad = capacidadDelMedio;
    // An optional program that formats the medium, run with the folder as its last argument
    // (never through a shell); empty: the medium is never formatted.
    QStringList comandoFormato;
    bool formatear = false;        // "Formatear disquete"
    qint64 libreEnPrimero = 200000; // bytes kept free on the first medium

    static qint64 capacidadDelMedio(const QString& carpeta);
};

struct ResultadoMedio : ResultadoRuta {
    QStringList volumenes;        // the files written on the media, in order
    QString resultadoFormato;     // the line under "Formatear disquete"; empty when not formatted
    QList<EntradaZip> entradas;   // the set written, as its archive list shows it
};

// Whether a medium is there to write on: none at all gives "No hay ningún disquete en la unidad A";
// an empty drive asks for one until it holds one or the user cancels.
bool compruebaMedio(const MedioExtraible& medio, const AvisosRuta& avisos, ResultadoMedio& resultado);

// Cuts the finished archive over as many media as it needs, under `nombre`, asking for each next
// medium; "Parar" stops before the next one.
ResultadoVolumenes repartirEnMedios(const QString& archivo, const QString& nombre, const MedioExtraible& medio,
                                    const AvisosRuta& avisos);

// The floppy route: the medium's plain root files are deleted, the source folder is archived with
// its sub-folders and cut over as many media as it needs, asking for each next one.
ResultadoMedio copiarAMedioExtraible(const TrabajoCopia& trabajo, const MedioExtraible& medio, const AvisosRuta& avisos);

// "Introduzca el diskette N correspondiente a la copia de seguridad." + the archive's name.
QString textoSiguienteDisco(int numero, const QString& archivo);

extern const QString textoFinDisquete; // "Ha terminado el proceso de divivi de seguridad. Retire el diskette ..."
