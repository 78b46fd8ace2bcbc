#pragma once

#include <QString>

// The name of a compression method as the archive lists show it ("Stored", "Deflate", ...).
QString nombreMetodo(int metodo);

// Whether an entry's stored name is a folder (it ends in a slash, or a backslash as some Windows
// tools store it): folders are neither listed nor extracted, so the listing's rows and the
// extraction's places stay the same.
bool esCarpetaZip(const QString &nombre);
