#pragma once

#include <QString>

// The text of a libzip error code.
QString textoErrorZip(int codigo);
