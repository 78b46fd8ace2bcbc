/*
 * Turns a print request into a preview, a print job or a PDF. The template comes either from the
 * reports folder or already loaded by the caller; both ways then apply the request to the Informe
 * before it lays out any page, and only after that pick the output. Settings of paper, printer and
 * preview come partly from the shared ajustesimpresion() and partly from the desktop's ini file,
 * read at the moment of the call.
 */
#include "printing/imprime_plantilla.h"

#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"

#include <QDir>
#include <QFileInfo>

namespace printing {

bool esNombrePlantilla(const QString& nombre)
{
    return !nombre.trimmed().isEmpty() && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
           !nombre.contains(QLatin1Char(':')) && !nombre.contains(QLatin1String(".."));
}

namespace {

bool quiereVistaPrevia(SalidaInforme salida)
{
    switch (salida) {
    case SalidaInforme::VistaPrevia:
        return true;
    case SalidaInforme::Impresora:
        return false;
    // The value read replaces the shared setting, so later requests with SegunAjustes follow it
    // too.
    case SalidaInforme::SegunIniReleido:
        ajustesimpresion().visualizar =
            IniFile(ficheroIniEscritorio()).readBool(QStringLiteral("Impresion"), QStringLiteral("Visualizar"), true);
        break;
    case SalidaInforme::SegunAjustes:
        break;
    }
    return ajustesimpresion().visualizar;
}

// The paper and the hooks of the request in place.
void aplicaPeticion(const ImpresionPlantilla& peticion, Informe& informe)
{
    if (peticion.papel == PapelInforme::Listados)
        informe.plantilla().page = papelListados(informe.plantilla().page);
    // Replaces the hook the Informe had, even when the request brings none.
    informe.antesDeBanda = peticion.antesDeBanda;
    // The request is captured by value because a caller's Informe keeps this hook after the call
    // returns. With DeLaPlantilla neither branch runs, and the printer set at loading stays.
    informe.antesDeImprimir = [peticion](Informe& i) {
        if (peticion.impresora == ImpresoraInforme::Documentos)
            i.ponImpresora(ajustesimpresion().impresoraDocumentos);
        else if (peticion.impresora == ImpresoraInforme::Listados)
            i.ponImpresora(ajustesimpresion().impresoraListados);
        if (peticion.antesDeImprimir)
            peticion.antesDeImprimir(i);
    };
    // Last, so that the caller's code sees the listing paper and the hooks already in place and
    // can still change them before the layout.
    if (peticion.alCargar)
        peticion.alCargar(informe);
}

// The template loaded and the request applied; false when there is nothing to print.
bool preparaInforme(const ImpresionPlantilla& peticion, Informe& informe)
{
    const QString fichero = ficheroPlantilla(peticion.plantilla);
    if (fichero.isEmpty() || !informe.carga(fichero))
        return false;
    aplicaPeticion(peticion, informe);
    return true;
}

bool muestraOImprime(Informe& informe, SalidaInforme salida)
{
    if (quiereVistaPrevia(salida)) {
        // The preview window prints on the printer the hook chooses, as a direct print would.
        informe.antesDeImprimir(informe);
        return informe.vistaPrevia() != nullptr;
    }
    return informe.imprime();
}

} // namespace

PageSetup papelListados(PageSetup pagina)
{
    const AjustesImpresion ajustes = AjustesImpresion::lee(IniFile(ficheroIniEscritorio()));
    switch (ajustes.papel) {
    case 1:
        pagina.paper = PaperKind::Letter;
        break;
    case 2:
        pagina.paper = PaperKind::Custom;
        // Each side falls back on its own: a width of 100 with no height gives 100 x 297.
        pagina.width = ajustes.ancho > 0 ? ajustes.ancho : 210;
        pagina.height = ajustes.alto > 0 ? ajustes.alto : 297;
        break;
    default:
        pagina.paper = PaperKind::A4;
        break;
    }
    return pagina;
}

QString ficheroPlantilla(const QString& nombreLeido)
{
    // Names read from fixed-width fields may carry trailing spaces, which file names never do.
    const QString nombre = nombreLeido.trimmed();
    if (!esNombrePlantilla(nombre))
        return {};
    const QDir carpeta(rutas().dirinformes);
    // The exact name goes first: where the file system tells case apart and two files differ only
    // in that, the one named exactly wins and the folder isn't listed.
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
    return preparaInforme(peticion, informe) && muestraOImprime(informe, peticion.salida);
}

bool imprimeInforme(Informe& informe, const ImpresionPlantilla& peticion)
{
    if (!informe.cargado())
        return false;
    aplicaPeticion(peticion, informe);
    return muestraOImprime(informe, peticion.salida);
}

bool exportaInformePdf(Informe& informe, const ImpresionPlantilla& peticion, const QString& ficheroPdf)
{
    if (!informe.cargado())
        return false;
    aplicaPeticion(peticion, informe);
    // Goes straight to the export, so the hook that chooses the printer doesn't run for a PDF.
    return informe.exportaPdf(ficheroPdf);
}

bool exportaPlantillaPdf(const ImpresionPlantilla& peticion, const QString& ficheroPdf)
{
    Informe informe;
    return preparaInforme(peticion, informe) && informe.exportaPdf(ficheroPdf);
}

QString ficheroParaGuardar(const QString& nombreLeido)
{
    const QString nombre = nombreLeido.trimmed();
    if (!esNombrePlantilla(nombre))
        return {};
    // Reusing the file found keeps "FACTURA" from being saved as a second file beside an existing
    // "factura".
    const QString existente = ficheroPlantilla(nombre);
    return existente.isEmpty() ? QDir(rutas().dirinformes).filePath(nombre) : existente;
}

} // namespace printing
