#pragma once

#include <QString>
#include <QVector>

// The program's version: major, minor, release and build, as the build sets them.
QVector<int> versionPrograma();
// " Versión " followed by the numbers joined by "."; empty without numbers.
QString textoVersion(const QVector<int>& numeros);
