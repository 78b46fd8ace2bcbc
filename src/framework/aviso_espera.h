#pragma once

#include <QString>

#include <functional>

// While a write waits for another desktop to finish its own, the wait box shows what it waits for
// (from a second on), so that the office knows the program has not hung. `texto` gives the box's
// text from the data waited for ("el fichero ...").
void instalaAvisoEsperaEscritura(std::function<QString(const QString& lugar)> texto);
