#include "printing/imprime_plantilla.h"

#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"

#include <QDir>
#include <QFileInfo>

namespace printing {

namespace {

bool isBareFileName(const QString& name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && !name.contains(QLatin1String(".."));
}

bool quiereVistaPrevia(SalidaInforme salida)
{
    switch (salida) {
    case SalidaInforme::VistaPrevia:
        return true;
    case SalidaInforme::Impresora:
        return false;
    case SalidaInforme::SegunIniReleido:
        ajustesimpresion().visualizar =
            IniFile(ficheroIniEscritorio()).readBool(QStringLiteral("Impresion"), QStringLiteral("Visualizar"), true);
        break;
    case SalidaInforme::SegunAjustes:
        break;
    }
    return ajustesimpresion().visualizar;
}

// The template loaded and its hooks in place; false when there is nothing to print.
bool preparaInforme(const ImpresionPlantilla& peticion, Informe& informe)
{
    const QString fichero = peticion.fichero.isEmpty() ? ficheroPlantilla(peticion.plantilla) : peticion.fichero;
    if (fichero.isEmpty() || !informe.carga(fichero))
        return false;
    informe.antesDeBanda = peticion.antesDeBanda;
    informe.antesDeImprimir = [peticion](Informe& i) {
        if (peticion.impresora == ImpresoraInforme::Documentos)
            i.ponImpresora(ajustesimpresion().impresoraDocumentos);
        else if (peticion.impresora == ImpresoraInforme::Listados)
            i.ponImpresora(ajustesimpresion().impresoraListados);
        if (peticion.antesDeImprimir)
            peticion.antesDeImprimir(i);
    };
    if (peticion.alCargar)
        peticion.alCargar(informe);
    return true;
}

} // namespace

QString ficheroPlantilla(const QString& nombreLeido)
{
    // Names read from fixed-width fields may carry trailing spaces, which file names never do.
    const QString nombre = nombreLeido.trimmed();
    if (!isBareFileName(nombre))
        return {};
    const QDir carpeta(rutas().dirinformes);
    if (QFileInfo(carpeta.filePath(nombre)).isFile())
        return carpeta.filePath(nombre);
    for (const QString& fichero : carpeta.entryList(QDir::Files))
        if (fichero.compare(nombre, Qt::CaseInsensitive) == 0)
            return carpeta.filePath(fichero);
    return {};
}

bool imprimePlantilla(const ImpresionPlantilla& peticion)
{
    Informe informe;
    if (!preparaInforme(peticion, informe))
        return false;
    if (quiereVistaPrevia(peticion.salida)) {
        // The preview window prints on the printer the hook chooses, as a direct print would.
        informe.antesDeImprimir(informe);
        return informe.vistaPrevia() != nullptr;
    }
    return informe.imprime();
}

bool exportaPlantillaPdf(const ImpresionPlantilla& peticion, const QString& ficheroPdf)
{
    Informe informe;
    return preparaInforme(peticion, informe) && informe.exportaPdf(ficheroPdf);
}

} // namespace printing
