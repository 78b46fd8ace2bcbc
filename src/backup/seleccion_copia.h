#pragma once

#include "backup/medio_extraible.h"
#include "backup/zip_options.h"

#include <QList>
#include <QString>
#include <QStringList>

// The archive of the file-selection route in the multi-volume mode chosen in the zip options
// dialog: "mmNone" one plain archive at the path chosen; "mmSpan" volumes over the removable
// medium, asking for each next one, with the first block size kept free on the first; "mmBlocks"
// volumes of the first block size and then the block size, in the folder of the path chosen.
// The volumes are cut from a whole archive written in `trabajo`; "Mover archivos" deletes the files
// only once the volumes are written. A failure or a cancel leaves no volume.
ResultadoMedio comprimirSeleccionEnVolumenes(const ZipOptions& opciones, const QList<QStringList>& aliases,
                                             const MedioExtraible& medio, const QString& trabajo, const AvisosRuta& avisos);
