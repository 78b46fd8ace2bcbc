#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// The records of a fixed-width bank file, without their line ends. Noted in `defectos`: a file that
// does not end in a line end, a record without CR LF, of another length than `longitud`, or with a
// character outside printable ASCII.
QList<QByteArray> registrosFijos(const QByteArray &bytes, int longitud, QStringList *defectos);
