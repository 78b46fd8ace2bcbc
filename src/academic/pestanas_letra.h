#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A range of texts on a name index, both ends included.
struct RangoTexto {
    QString desde;
    QString hasta;
};

// The letters a tab strip offers: "A" to "Z", or the same with "Ch" after "C" and "Ll" after "L".
enum class Alfabeto { Basico, ConChYLl };

// The tabs under a list ordered by name: "*" (everybody) and one per letter of the alphabet.
QStringList pestanasLetra(Alfabeto alfabeto = Alfabeto::Basico);

// The names a tab shows: from its text to the text followed by "zzz", that is, the names that
// begin with it in the Spanish order of the name index (so "C" also shows the names in "Ch");
// none (no range at all) for "*" and for anything that is not a tab of either alphabet.
std::optional<RangoTexto> rangoPestana(const QString& pestana);
