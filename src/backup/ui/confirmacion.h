#pragma once

#include <QString>

// The backup tool's confirmation box with OK and Cancel (the next-disk prompt, among others);
// true for OK.
bool confirmaAceptar(const QString &texto);
