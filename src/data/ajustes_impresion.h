#pragma once

#include <QString>

class IniFile;

// The program-wide print settings: printers, paper, preview and draft. Loaded at start from the
// desktop settings file and read by every print path.
struct AjustesImpresion {
    QString impresoraDocumentos; // [Impresoras] Facturas
    QString impresoraListados;   // [Impresoras] Listados
    int papel = 0;               // 0 A4, 1 Letter, 2 custom
    int ancho = 0;               // custom width in mm (0 unless custom)
    int alto = 0;
    bool visualizar = true;      // preview instead of printing
    bool borrador = false;

    static AjustesImpresion lee(const IniFile& ini);
};

AjustesImpresion& ajustesimpresion();

// "pumbrel.ini" of the user's settings folder (the desktop's settings file).
QString ficheroIniEscritorio();
