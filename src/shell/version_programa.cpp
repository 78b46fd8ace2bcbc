/*
 * Splits the version text set by the build into numbers, and formats such numbers for display.
 */
#include "shell/version_programa.h"

#include <QStringList>

#ifndef PUMBREL_VERSION
// Lets the file compile without the build's definition; a definition must be a string literal.
#define PUMBREL_VERSION ""
#endif

QVector<int> versionPrograma()
{
    const QString texto = QStringLiteral(PUMBREL_VERSION);
    if (texto.isEmpty())
        return {};
    QVector<int> numeros;
    // A part that is not a number counts as 0.
    for (const QString& parte : texto.split(QLatin1Char('.')))
        numeros << parte.toInt();
    // "3.2" becomes 3, 2, 0, 0; more than four parts are all kept.
    while (numeros.size() < 4)
        numeros << 0;
    return numeros;
}

QString textoVersion(const QVector<int>& numeros)
{
    if (numeros.isEmpty())
        return {};
    QStringList partes;
    for (int n : numeros)
        partes << QString::number(n);
    return QStringLiteral(" Versión ") + partes.join(QLatin1Char('.'));
}
