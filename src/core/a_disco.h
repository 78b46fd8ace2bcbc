#pragma once

class QFile;
class QString;

// Whether what was written to a file has reached the disk, not only the system's buffers: worth
// asking before a file is given its final name, so a crash never leaves a name on a file whose
// contents were lost.
bool aDisco(QFile &abierto);
bool aDisco(const QString &ruta);
