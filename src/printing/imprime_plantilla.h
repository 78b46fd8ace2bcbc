#pragma once

#include "printing/informe.h"

#include <QString>

#include <functional>

// The one way every print button prints through a user template kept in the "REPORT" folder:
//  - the name is a bare file name (from the caller, a company parameter or a table); a name with
//    a folder, a drive or ".." prints nothing; names are found without regard to case;
//  - a missing template, or one that cannot be loaded or laid out, prints nothing and says nothing;
//  - preview or direct print as the caller asks, by default from [Impresion] Visualizar;
//  - the printer of the print settings for documents or for listings, or the template's own.
// The caller ranges and positions its datasets before, and cancels the ranges after: every page is
// laid out before these return.
namespace printing {

enum class SalidaInforme {
    SegunAjustes,     // ajustesimpresion().visualizar: preview when set, else print
    SegunIniReleido,  // [Impresion] Visualizar read again now (default true) and kept in ajustesimpresion()
    VistaPrevia,
    Impresora,
};

enum class ImpresoraInforme {
    DeLaPlantilla, // the template's own printer (the default printer when it names none)
    Documentos,    // [Impresoras] Facturas
    Listados,      // [Impresoras] Listados
};

enum class PapelInforme {
    DeLaPlantilla,
    Listados, // the listings' paper of the settings file, read again now (papelListados)
};

struct ImpresionPlantilla {
    QString plantilla; // bare file name in "REPORT"
    SalidaInforme salida = SalidaInforme::SegunAjustes;
    ImpresoraInforme impresora = ImpresoraInforme::DeLaPlantilla;
    PapelInforme papel = PapelInforme::DeLaPlantilla;
    std::function<void(Informe&)> alCargar; // find components and bands, set texts, pictures, band hooks
    BandHook antesDeBanda;
    std::function<void(Informe&)> antesDeImprimir; // after the printer of `impresora` was chosen
};

// True when the report was shown or sent to the printer.
bool imprimePlantilla(const ImpresionPlantilla& peticion);

// The same template, loaded and laid out in the same way, written to a PDF file.
bool exportaPlantillaPdf(const ImpresionPlantilla& peticion, const QString& ficheroPdf);

// The same for a template the program carries (loaded into `informe` by the caller, not from
// "REPORT"): `peticion.plantilla` is not read.
bool imprimeInforme(Informe& informe, const ImpresionPlantilla& peticion);
bool exportaInformePdf(Informe& informe, const ImpresionPlantilla& peticion, const QString& ficheroPdf);

// The page with the listings' paper of the desktop's settings file as it is now: [Listados] Papel
// 0 A4, 1 Letter, 2 custom, of Ancho x Alto millimetres (210 x 297 when not given); margins and
// orientation stay.
PageSetup papelListados(PageSetup pagina);

// Whether a name is a bare file name, as templates are named: not empty, without a folder, a drive
// or "..".
bool esNombrePlantilla(const QString& nombre);

// The file of a bare template name in "REPORT" (matched without case); empty for a name with a
// folder or "..", and for a template that does not exist.
QString ficheroPlantilla(const QString& nombre);

// Where a template of that bare name is saved: its file when it exists (matched without case), else
// a new file of that name in "REPORT"; empty for a name with a folder or "..".
QString ficheroParaGuardar(const QString& nombre);

} // namespace printing
