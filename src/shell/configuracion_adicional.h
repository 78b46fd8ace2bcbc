#pragma once

#include <QString>

// The desktop's [Configuracion adicional]: the remittance originator name and file name, and the
// delete password, in the desktop's settings file.
struct ConfiguracionAdicional {
    QString nombreOrdenante; // "Nombre ordenante"
    QString nombreFichero;   // "Nombre fichero"

    // Empty names when the file or the keys are missing.
    static ConfiguracionAdicional lee();
    // Writes both names. A typed password replaces the stored one (kept as its salted hash); an
    // empty one leaves the stored password as it is. Failures to write are not reported.
    void guarda(const QString &claveBorrado) const;
};
