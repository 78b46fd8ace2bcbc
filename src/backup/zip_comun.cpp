#include "backup/zip_comun.h"

#include <zip.h>

QString textoErrorZip(int codigo)
{
    zip_error_t error;
    zip_error_init_with_code(&error, codigo);
    const QString texto = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return texto;
}
