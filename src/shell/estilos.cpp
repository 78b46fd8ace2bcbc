/*
 * Holds the fixed table of visual styles and keeps the chosen number in the program's settings
 * file. That number is an index into the table, so reading checks it against the table's size
 * before a caller uses it.
 */
#include "shell/estilos.h"

#include "core/ini_file.h"
#include "data/rutas.h"

namespace {
const QString kSeccion = QStringLiteral("Estilos");
const QString kClave = QStringLiteral("Estilo");
} // namespace

// Built on the first call and shared afterwards. Stored settings refer to positions, so inserting
// or reordering rows would change the style users have chosen.
const QVector<EstiloVisual>& estilosVisuales()
{
    // clang-format off
    static const QVector<EstiloVisual> estilos = {
    //   name                    top        bottom     text       border     hover      chosen page
        {"Office 2007 Luna",     "#e3effd", "#bfdbff", "#15428b", "#8db2e3", "#ffe7a2", "#ffffff"},
        {"Office 2007 Obsidian", "#6b6f76", "#3f4247", "#ffffff", "#2c2e31", "#ffd65c", "#8d9199"},
        {"Office 2003 Blue",     "#e4effd", "#8db2e3", "#00156e", "#6a8ccb", "#ffd28c", "#c3daf9"},
        {"Office 2003 Olive",    "#f4f7de", "#bcc88e", "#3b4a1a", "#8c9c5a", "#ffd28c", "#e4ebc5"},
        {"Office 2003 Silver",   "#f7f7fa", "#c3c3d6", "#2b2b4b", "#9c9cb8", "#ffd28c", "#e6e6ef"},
        {"Office XP",            "#fbfbfa", "#e0ddd6", "#000000", "#a7a6aa", "#c1d2ee", "#f6f6f4"},
        {"Office 2007 Silver",   "#f8f9fb", "#d0d4dc", "#3b3b3b", "#a5acb5", "#ffe7a2", "#ffffff"},
        {"Office 2003 Classic",  "#f4f3ee", "#d4d0c8", "#000000", "#808080", "#b6bdd2", "#ffffff"},
        {"Windows Vista",        "#fdfeff", "#cfdcec", "#1e395b", "#8ea3bd", "#c4e1f8", "#ffffff"},
        {"Windows 7",            "#ffffff", "#dae6f4", "#1e395b", "#9fb4cc", "#d8eaf9", "#f5f9fd"},
    };
    // clang-format on
    return estilos;
}

QString ficheroIniPrograma() { return rutas().dirprograma + QStringLiteral("/pumbrel.ini"); }

std::optional<int> estiloGuardado()
{
    // A missing key reads as 0, the first style. With ten styles, 9 is accepted, while -1 and 10
    // give nullopt.
    const int numero = IniFile(ficheroIniPrograma()).readInteger(kSeccion, kClave, 0);
    if (numero < 0 || numero >= estilosVisuales().size())
        return std::nullopt;
    return numero;
}

// The range is not checked here: a 12 would be written, and estiloGuardado would then return
// nullopt.
bool guardaEstilo(int numero)
{
    IniFile ini(ficheroIniPrograma());
    ini.writeInteger(kSeccion, kClave, numero);
    return ini.save();
}
