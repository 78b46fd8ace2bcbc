/*
 * Fills the print settings from an .ini file and holds the one shared copy, which keeps the
 * struct's defaults until a caller assigns to it.
 */
#include "data/ajustes_impresion.h"

#include "core/ini_file.h"
#include "data/helpers_carpetas.h"

#include <QDir>

AjustesImpresion AjustesImpresion::lee(const IniFile& ini)
{
    AjustesImpresion a;
    a.impresoraDocumentos = ini.readString(QStringLiteral("Impresoras"), QStringLiteral("Facturas"));
    a.impresoraListados = ini.readString(QStringLiteral("Impresoras"), QStringLiteral("Listados"));
    a.borrador = ini.readBool(QStringLiteral("Impresion"), QStringLiteral("Borrador"), false);
    a.visualizar = ini.readBool(QStringLiteral("Impresion"), QStringLiteral("Visualizar"), true);
    a.papel = ini.readInteger(QStringLiteral("Listados"), QStringLiteral("Papel"), 0);
    // Only custom paper reads a size, with A4's 210 x 297 mm for missing keys; with other papers
    // both stay 0.
    if (a.papel == 2) {
        a.ancho = ini.readInteger(QStringLiteral("Listados"), QStringLiteral("Ancho"), 210);
        a.alto = ini.readInteger(QStringLiteral("Listados"), QStringLiteral("Alto"), 297);
    }
    return a;
}

AjustesImpresion& ajustesimpresion()
{
    // Handed out by reference, so a change made through one call is seen by later readers.
    static AjustesImpresion settings;
    return settings;
}

QString ficheroIniEscritorio() { return QDir(dirwindows()).filePath(QStringLiteral("pumbrel.ini")); }
