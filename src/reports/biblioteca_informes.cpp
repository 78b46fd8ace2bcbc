/*
 * Reads the template folder afresh on each call and turns its "*.qr2" files into rows of display
 * text; deletion goes by the bare file name a row carries. Nothing is kept between calls, so a
 * list shown before a deletion must be asked for again.
 */
#include "reports/biblioteca_informes.h"

#include "data/helpers_carpetas.h"
#include "data/rutas.h"
#include "printing/imprime_plantilla.h"
#include "printing/template_title.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace informes {

QString tipoInforme(const QString& archivo, VistaBiblioteca vista)
{
    // The test is case-sensitive: "Lista.qr2" gives "Etiquetas", but "lista.qr2" falls through to
    // the last line, where the view decides.
    if (archivo.startsWith(QLatin1Char('L')))
        return QStringLiteral("Etiquetas");
    if (archivo.startsWith(QLatin1Char('Q')))
        return QStringLiteral("Informe");
    return vista == VistaBiblioteca::Plana ? QStringLiteral("Otro") : QStringLiteral("Usuario");
}

QVector<FilaInforme> listaInformes(VistaBiblioteca vista, const std::function<void()>& trasCadaFila)
{
    const QDir carpeta(rutas().dirinformes);
    QVector<FilaInforme> filas;
    for (const QString& archivo : listaficheros(carpeta.filePath(QStringLiteral("*.qr2")))) {
        const QString fichero = carpeta.filePath(archivo);
        QString titulo = printing::tituloPlantilla(fichero);
        if (titulo.isEmpty())
            titulo = QStringLiteral("Informe sin Titulo");
        // The values follow the order in which FilaInforme declares its fields.
        filas.append({titulo, QFileInfo(fichero).lastModified().toString(QStringLiteral("dd/MM/yyyy")), archivo,
                      tipoInforme(archivo, vista)});
        if (trasCadaFila)
            trasCadaFila();
    }
    return filas;
}

bool borraInforme(const QString& archivo)
{
    const QString fichero = printing::ficheroPlantilla(archivo);
    // An empty path ends here with false, before the disk is touched.
    return !fichero.isEmpty() && QFile::remove(fichero);
}

} // namespace informes
