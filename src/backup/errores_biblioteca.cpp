/*
 * Translates libzip and libcurl error codes into Spanish and appends the library's own text as
 * detail. Each library has a switch from code to sentence, and the public functions join its
 * result with the library's string through conDetalle. Both libzip overloads end in the one that
 * takes a zip_error_t, so a bare code and an archive's error read alike. Nothing here keeps state
 * between calls.
 */
#include "backup/errores_biblioteca.h"

#include <curl/curl.h>

namespace {

QString conDetalle(const QString &texto, const char *detalle) {
    // fromUtf8 copies the detail, so the library's buffer may be freed once this returns.
    return texto + QStringLiteral(". Detalle: ") + QString::fromUtf8(detalle);
}

// Looks only at libzip's own code; a system error that comes with it shows up in the detail alone.
QString textoZip(int codigo) {
    switch (codigo) {
    case ZIP_ER_OK: return QStringLiteral("sin error");
    case ZIP_ER_MULTIDISK: return QStringLiteral("el archivo zip está repartido en varios discos");
    case ZIP_ER_RENAME: return QStringLiteral("no se puede renombrar el archivo temporal");
    case ZIP_ER_CLOSE: return QStringLiteral("no se puede cerrar el archivo zip");
    case ZIP_ER_SEEK: return QStringLiteral("no se puede buscar en el archivo");
    case ZIP_ER_READ: return QStringLiteral("no se puede leer el archivo");
    case ZIP_ER_WRITE: return QStringLiteral("no se puede escribir el archivo");
    case ZIP_ER_CRC: return QStringLiteral("el archivo está dañado");
    case ZIP_ER_ZIPCLOSED: return QStringLiteral("el archivo zip ya se ha cerrado");
    case ZIP_ER_NOENT: return QStringLiteral("no existe el archivo");
    case ZIP_ER_EXISTS: return QStringLiteral("el archivo ya existe");
    case ZIP_ER_OPEN: return QStringLiteral("no se puede abrir el archivo");
    case ZIP_ER_TMPOPEN: return QStringLiteral("no se puede crear el archivo temporal");
    // Shares its sentence with ZIP_ER_COMPRESSED_DATA below; the detail tells the two apart.
    case ZIP_ER_ZLIB: return QStringLiteral("los datos comprimidos están dañados");
    case ZIP_ER_MEMORY: return QStringLiteral("no hay memoria suficiente");
    case ZIP_ER_CHANGED: return QStringLiteral("la entrada ha cambiado");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("el método de compresión no se admite");
    case ZIP_ER_EOF: return QStringLiteral("el archivo se acaba antes de tiempo");
    case ZIP_ER_INVAL: return QStringLiteral("un dato no es válido");
    case ZIP_ER_NOZIP: return QStringLiteral("no es un archivo zip");
    case ZIP_ER_INTERNAL: return QStringLiteral("error interno de la biblioteca zip");
    case ZIP_ER_INCONS: return QStringLiteral("el archivo zip está dañado: no coincide con su directorio");
    case ZIP_ER_REMOVE: return QStringLiteral("no se puede borrar el archivo");
    case ZIP_ER_DELETED: return QStringLiteral("la entrada se ha borrado");
    case ZIP_ER_ENCRNOTSUPP: return QStringLiteral("el método de cifrado no se admite");
    case ZIP_ER_RDONLY: return QStringLiteral("el archivo zip es de solo lectura");
    case ZIP_ER_NOPASSWD: return QStringLiteral("hace falta la contraseña");
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("la contraseña no es correcta");
    case ZIP_ER_OPNOTSUPP: return QStringLiteral("la operación no se admite");
    case ZIP_ER_INUSE: return QStringLiteral("el archivo sigue en uso");
    case ZIP_ER_TELL: return QStringLiteral("no se puede saber la posición en el archivo");
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("los datos comprimidos están dañados");
    // escribirZip tests for this code itself and gives its own cancellation text instead.
    case ZIP_ER_CANCELLED: return QStringLiteral("cancelado por el usuario");
    // A code without a sentence keeps its number, so 99 reads "error 99 de la biblioteca zip".
    default: return QStringLiteral("error %1 de la biblioteca zip").arg(codigo);
    }
}

// Takes a plain int, the type in which the session returns its result.
QString textoCurl(int codigo) {
    switch (codigo) {
    case CURLE_OK: return QStringLiteral("sin error");
    case CURLE_UNSUPPORTED_PROTOCOL: return QStringLiteral("el protocolo no se admite");
    case CURLE_URL_MALFORMAT: return QStringLiteral("la dirección del servidor no es válida");
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("no se encuentra el servidor");
    case CURLE_COULDNT_CONNECT: return QStringLiteral("no se puede conectar con el servidor");
    // These five cases fall through to one sentence, since all are replies libcurl could not make
    // sense of; the detail still names the exact one.
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST: return QStringLiteral("el servidor responde de forma inesperada");
    case CURLE_REMOTE_ACCESS_DENIED: return QStringLiteral("el servidor niega el acceso");
    // The three failures of FTP active mode, where the server has to connect back to the client
    // for the data.
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_PORT_FAILED: return QStringLiteral("no se puede abrir la conexión de datos con el servidor");
    case CURLE_FTP_COULDNT_SET_TYPE: return QStringLiteral("el servidor no admite el tipo de transferencia");
    case CURLE_PARTIAL_FILE: return QStringLiteral("la transferencia ha quedado incompleta");
    case CURLE_FTP_COULDNT_RETR_FILE: return QStringLiteral("el servidor no entrega el archivo");
    case CURLE_QUOTE_ERROR: return QStringLiteral("el servidor rechaza la orden");
    case CURLE_WRITE_ERROR: return QStringLiteral("no se puede guardar lo recibido");
    case CURLE_UPLOAD_FAILED: return QStringLiteral("el servidor no acepta el envío");
    case CURLE_READ_ERROR: return QStringLiteral("no se puede leer el archivo que se envía");
    case CURLE_OUT_OF_MEMORY: return QStringLiteral("no hay memoria suficiente");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("el servidor tarda demasiado en responder");
    // The handshake itself failed; a certificate that is not accepted has its own case below.
    case CURLE_SSL_CONNECT_ERROR: return QStringLiteral("no se puede establecer la conexión cifrada");
    // What libcurl returns when a callback, such as the progress one, asks to stop.
    case CURLE_ABORTED_BY_CALLBACK: return QStringLiteral("cancelado por el usuario");
    case CURLE_GOT_NOTHING: return QStringLiteral("el servidor no ha respondido");
    case CURLE_SEND_ERROR: return QStringLiteral("no se pueden enviar los datos");
    case CURLE_RECV_ERROR: return QStringLiteral("no se pueden recibir los datos");
    // Current libcurl defines CURLE_SSL_CACERT as this same value, so a case for it would be a
    // duplicate label and not compile.
    case CURLE_PEER_FAILED_VERIFICATION: return QStringLiteral("el certificado del servidor no es de confianza");
    // For this code the mail sender also logs a line of its own that names the server.
    case CURLE_USE_SSL_FAILED: return QStringLiteral("el servidor no admite conexión cifrada");
    case CURLE_LOGIN_DENIED: return QStringLiteral("el servidor rechaza el usuario o la contraseña");
    case CURLE_REMOTE_DISK_FULL: return QStringLiteral("el disco del servidor está lleno");
    case CURLE_SSL_CACERT_BADFILE: return QStringLiteral("no se pueden leer los certificados de confianza");
    case CURLE_REMOTE_FILE_NOT_FOUND: return QStringLiteral("no existe el archivo en el servidor");
    case CURLE_AUTH_ERROR: return QStringLiteral("no se puede autentificar con el servidor");
    default: return QStringLiteral("error %1 de la transferencia").arg(codigo);
    }
}

} // namespace

// Wraps the code in a temporary error object. libzip fills in the system's part from errno for the
// codes that carry one, so errno must still be that of the failure.
QString textoErrorZip(int codigo) {
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    const QString texto = textoErrorZip(&error);
    // Frees the message that zip_error_strerror stored in the object; the QString already holds
    // its own copy.
    zip_error_fini(&error);
    return texto;
}

// zip_error_strerror keeps its text inside the error, hence the pointer is not const. A
// ZIP_ER_OPEN for a missing path reads "no se puede abrir el archivo. Detalle: Can't open file: No
// such file or directory".
QString textoErrorZip(zip_error_t *error) { return conDetalle(textoZip(zip_error_code_zip(error)), zip_error_strerror(error)); }

// curl_easy_strerror returns a constant string, so there is nothing to free.
QString textoErrorCurl(int codigo) { return conDetalle(textoCurl(codigo), curl_easy_strerror(static_cast<CURLcode>(codigo))); }
