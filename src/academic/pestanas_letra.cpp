#include "academic/pestanas_letra.h"

QStringList pestanasLetra()
{
    QStringList pestanas{QStringLiteral("*")};
    for (char letra = 'A'; letra <= 'Z'; ++letra)
        pestanas << QString(QLatin1Char(letra));
    return pestanas;
}

std::optional<RangoTexto> rangoPestana(const QString& pestana)
{
    if (pestana == QLatin1String("*") || !pestanasLetra().contains(pestana))
        return std::nullopt;
    return RangoTexto{pestana, pestana + QStringLiteral("zzz")};
}
