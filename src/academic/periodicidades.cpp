/*
 * Turns a periodicity number into its name and into twelve month flags. The flags are matched by
 * text against mesesEscolares(), so the abbreviations in both lists must be spelled alike.
 */
#include "academic/periodicidades.h"

#include <QHash>

#include <array>

QString nombrePeriodicidad(int numero)
{
    static const std::array<const char*, kPeriodicidades> nombres = {"Mensual", "Bi Mensual", "Trimestral",
                                                                    "Semestral", "Anual",     "Semanal"};
    if (numero < 1 || numero > kPeriodicidades)
        return {};
    return QString::fromLatin1(nombres[numero - 1]);
}

const QStringList& mesesEscolares()
{
    static const QStringList meses = {"Oct", "Nov", "Dic", "Ene", "Feb", "Mar",
                                      "Abr", "May", "Jun", "Jul", "Ago", "Sep"};
    return meses;
}

std::optional<QStringList> mesesDePeriodicidad(int numero)
{
    // The months charged, in the order of mesesEscolares().
    static const QHash<int, QStringList> cobrados = {
        {1, {"Oct", "Nov", "Dic", "Ene", "Feb", "Mar", "Abr", "May", "Jun"}},
        {3, {"Oct", "Ene", "Abr"}},
        {4, {"Oct", "Feb"}},
        {5, {"Oct"}},
    };
    // Numbers 2 and 6 have no entry, so the caller gets no list at all, which differs from a list
    // of twelve "N".
    const auto it = cobrados.constFind(numero);
    if (it == cobrados.constEnd())
        return std::nullopt;
    // Periodicity 3 gives S N N S N N S N N N N N: "S" at Oct, Ene and Abr.
    QStringList banderas;
    for (const QString& mes : mesesEscolares())
        banderas << (it->contains(mes) ? QStringLiteral("S") : QStringLiteral("N"));
    return banderas;
}
