/*
 * Moves the listings' paper between the settings file and a struct that holds a kind and two
 * measures kept as text. Reading a fixed kind goes through deTipo, which supplies its measures.
 * Custom measures stay as text until guarda parses them into the print settings, which relies on
 * valido having passed.
 */
#include "shell/papel_listados.h"

#include "core/ini_file.h"
#include "data/ajustes_impresion.h"

namespace {

const QString kSeccion = QStringLiteral("Listados");
const QString kPapel = QStringLiteral("Papel");
const QString kAncho = QStringLiteral("Ancho");
const QString kAlto = QStringLiteral("Alto");

bool milimetros(const QString &texto, int *valor) {
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // Refuses 0, 1000 and text such as "21.5"; valor is then left untouched.
    if (!ok || n < 1 || n > 999)
        return false;
    if (valor)
        *valor = n;
    return true;
}

} // namespace

PapelListados PapelListados::lee(const IniFile &ini) {
    PapelListados stored;
    stored.papel = ini.readInteger(kSeccion, kPapel, A4);
    if (stored.papel == Personalizado) {
        stored.ancho = ini.readString(kSeccion, kAncho, QStringLiteral("210"));
        stored.alto = ini.readString(kSeccion, kAlto, QStringLiteral("297"));
        return stored;
    }
    // A stored kind outside the enum, such as 7, falls to deTipo's default and comes back as A4.
    return deTipo(stored.papel, stored);
}

PapelListados PapelListados::deTipo(int papel, const PapelListados &personalizado) {
    switch (papel) {
    case Personalizado:
        return {Personalizado, personalizado.ancho, personalizado.alto};
    case Carta:
        return {Carta, QStringLiteral("279"), QStringLiteral("216")};
    default:
        return {A4, QStringLiteral("210"), QStringLiteral("297")};
    }
}

bool PapelListados::valido() const {
    return papel != Personalizado || (milimetros(ancho, nullptr) && milimetros(alto, nullptr));
}

void PapelListados::guarda(IniFile &ini, AjustesImpresion &ajustes) const {
    ini.writeInteger(kSeccion, kPapel, papel);
    ajustes.papel = papel;
    if (papel != Personalizado)
        return;
    ini.writeString(kSeccion, kAncho, ancho.trimmed());
    ini.writeString(kSeccion, kAlto, alto.trimmed());
    milimetros(ancho, &ajustes.ancho);
    milimetros(alto, &ajustes.alto);
}
