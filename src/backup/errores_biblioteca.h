#pragma once

#include <QString>

#include <zip.h>

// The one Spanish catalogue of the errors of the zip library (libzip) and of the mail and FTP
// transfers (libcurl): what went wrong, in Spanish, then ". Detalle: " and the library's own text,
// which is never shown alone.
QString textoErrorZip(int codigo);
// The error of an archive or of an entry (zip_get_error, zip_file_get_error), with the system's
// error it may carry in its detail.
QString textoErrorZip(zip_error_t *error);
QString textoErrorCurl(int codigo);
