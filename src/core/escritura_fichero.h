#pragma once

#include <QString>

class QByteArray;
class QFileDevice;

// Writes all of `bytes` to the open file and makes them reach the disk. "" when done, else what the
// office reads (textoFalloEscritura).
QString escribeEntero(QFileDevice& fichero, const QByteArray& bytes);

// Why the file could not be written, in Spanish and naming it: a full disk said as such, any other
// failure with the system's own text after "Detalle:".
QString textoFalloEscritura(const QFileDevice& fichero);
