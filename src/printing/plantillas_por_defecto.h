#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The templates shipped with the program: the ones the system names by a fixed file name, and a
// default for each company parameter that names a template. They are ordinary templates (XML
// resources of the program) and are copied into "REPORT" when missing there.
namespace printing {

// File names of the default templates, as they are installed.
QStringList plantillasPorDefecto();

// The default template file name for a company parameter ("Precibo" -> "recibo.qr2"); empty for
// a parameter that names no template.
QString plantillaPorDefecto(const QString& parametro);

// The whole ".qr2" file of a default template; empty for an unknown name.
QByteArray contenidoPlantillaPorDefecto(const QString& fichero);

// Copies into rutas().dirinformes (created when missing) every default template that is not
// there (names compared without case). Templates already there are left untouched.
void instalaPlantillasPorDefecto();

} // namespace printing
