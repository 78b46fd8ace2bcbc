/*
 * Builds the tab labels and turns a label into the name range it covers.
 */
#include "academic/pestanas_letra.h"

QStringList pestanasLetra(Alfabeto alfabeto)
{
    QStringList pestanas{QStringLiteral("*")};
    for (char letra = 'A'; letra <= 'Z'; ++letra) {
        pestanas << QString(QLatin1Char(letra));
        if (alfabeto == Alfabeto::ConChYLl && letra == 'C')
            pestanas << QStringLiteral("Ch");
        if (alfabeto == Alfabeto::ConChYLl && letra == 'L')
            pestanas << QStringLiteral("Ll");
    }
    return pestanas;
}

std::optional<RangoTexto> rangoPestana(const QString& pestana)
{
    // Checked against the longer alphabet, so "Ch" gives "Ch" to "Chzzz" whichever strip is shown;
    // lower case "a" gives none.
    if (pestana == QLatin1String("*") || !pestanasLetra(Alfabeto::ConChYLl).contains(pestana))
        return std::nullopt;
    return RangoTexto{pestana, pestana + QStringLiteral("zzz")};
}
