/*
 * Chooses the template for a student's card or contract and installs the hook that fills in what
 * depends on the row. preparaFichaAlumno must run after the template is loaded, because it looks
 * for the band and its components there and then. The hook reads the student table each time the
 * band prints.
 */
#include "academic/ui/impresion_alumno.h"

#include "academic/foto_alumno.h"
#include "data/rutas.h"
#include "engine/table.h"
#include "printing/informe.h"
#include "printing/plantillas_por_defecto.h"

#include <QLocale>

namespace {

// Spanish decimal comma, no thousands separator and no padding zeros: 12.5 gives "12,5", 40 gives
// "40" and 1200 gives "1200".
QString horas(double valor)
{
    QLocale espanol(QLocale::Spanish, QLocale::Spain);
    espanol.setNumberOptions(QLocale::OmitGroupSeparator);
    return espanol.toString(valor, 'g', 12);
}

} // namespace

QString plantillaFichaAlumno(engine::Table& params, const QString& parametro)
{
    // A parameter table without rows counts as an empty parameter, and so does a name made only of
    // spaces.
    const QString nombre = params.isEmpty() ? QString() : params.field(parametro).asString().trimmed();
    return nombre.isEmpty() ? printing::plantillaPorDefecto(parametro) : nombre;
}

void preparaFichaAlumno(printing::Informe& informe, engine::Table& alumnos)
{
    if (!informe.banda(QStringLiteral("detalle")))
        return;
    const bool foto = informe.componente(QStringLiteral("foto")) != nullptr;
    const bool hm = informe.componente(QStringLiteral("hm")) != nullptr;
    const bool hs = informe.componente(QStringLiteral("hs")) != nullptr;
    printing::Informe* destino = &informe;
    // Keeps a pointer to the report and a reference to the table, so both must outlive the
    // printing. The three flags are copied, as they are locals.
    informe.antesDeBanda = [destino, &alumnos, foto, hm, hs](printing::Band& banda) {
        if (banda.name.compare(QLatin1String("detalle"), Qt::CaseInsensitive) != 0)
            return true;
        if (foto) {
            const QString fichero = alumnos.field(QStringLiteral("Photo")).asString().trimmed();
            destino->ponImagen(QStringLiteral("foto"), foto_alumno::rutaEnCarpeta(rutas().dirfotos, fichero));
        }
        const QString sistema = alumnos.field(QStringLiteral("Hms")).asString();
        const bool mensual = sistema == QLatin1String("M");
        const bool porHoras = sistema == QLatin1String("H");
        // The empty text is written on purpose: otherwise the line of the previous student could
        // remain on the next card.
        if (hm)
            destino->ponTexto(QStringLiteral("hm"),
                              mensual ? QStringLiteral("Horas Mensuales: ") +
                                            horas(alumnos.field(QStringLiteral("Horas")).asFloat())
                                      : QString());
        if (hs)
            destino->ponTexto(QStringLiteral("hs"),
                              porHoras ? QStringLiteral("Horas: ") + horas(alumnos.field(QStringLiteral("Horas1")).asFloat())
                                       : QString());
        return true;
    };
}
