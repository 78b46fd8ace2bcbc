#pragma once

#include <QStringList>

// Every option title whose rights the program checks, in the order the options table lists them.
const QStringList& opcionesPrograma();
