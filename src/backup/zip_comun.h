#pragma once

#include <QString>

// The text of a libzip error code.
QString textoErrorZip(int codigo);

// The name of a compression method as the archive lists show it ("Stored", "Deflate", ...).
QString nombreMetodo(int metodo);
