#include "shell/configuracion_adicional.h"

#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/clave_borrado.h"

namespace {

const QString kSeccion = QStringLiteral("Configuracion adicional");
const QString kOrdenante = QStringLiteral("Nombre ordenante");
const QString kFichero = QStringLiteral("Nombre fichero");

} // namespace

ConfiguracionAdicional ConfiguracionAdicional::lee() {
    const IniFile ini(ficheroIniEscritorio());
    return {ini.readString(kSeccion, kOrdenante), ini.readString(kSeccion, kFichero)};
}

void ConfiguracionAdicional::guarda(const QString &claveBorrado) const {
    {
        IniFile ini(ficheroIniEscritorio());
        ini.writeString(kSeccion, kOrdenante, nombreOrdenante);
        ini.writeString(kSeccion, kFichero, nombreFichero);
        ini.save();
    }
    // Its own read of the file, after the names are saved, so neither write undoes the other.
    if (!claveBorrado.isEmpty())
        guardaclaveborrado(claveBorrado);
}
