#pragma once

#include <QString>

class IniFile;
struct AjustesImpresion;

// The paper of the listings, kept under [Listados] of the desktop's settings file: the kind
// ("Papel": 0 A4, 1 Letter, 2 custom) and, for custom paper only, the width and height in mm
// ("Ancho", "Alto", written as typed).
struct PapelListados {
    enum Tipo { A4 = 0, Carta = 1, Personalizado = 2 };

    int papel = A4;
    QString ancho; // as the width and height edits show them
    QString alto;

    // The stored kind; the stored measures for custom paper (defaults "210" and "297"), otherwise
    // the kind's own.
    static PapelListados lee(const IniFile &ini);
    // The kind with the measures it shows: A4 210 x 297, Letter 279 x 216; custom paper keeps
    // what it had.
    static PapelListados deTipo(int papel, const PapelListados &personalizado);

    // Custom paper needs whole numbers of millimetres (1 to 999); the fixed kinds are always valid.
    bool valido() const;
    // Writes the kind, and the measures only for custom paper (so the custom measures stored
    // before survive choosing A4 or Letter); the print settings follow. Call only when valido().
    void guarda(IniFile &ini, AjustesImpresion &ajustes) const;
};
