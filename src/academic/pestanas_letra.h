#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A range of texts on a name index, both ends included.
struct RangoTexto {
    QString desde;
    QString hasta;
};

// The tabs under the teacher list: "*" (everybody) and one per letter, "A" to "Z".
QStringList pestanasLetra();

// The names a tab shows: from its letter to the letter followed by "zzz", that is, the names that
// begin with it; none (no range at all) for "*" and for anything that is not a tab.
std::optional<RangoTexto> rangoPestana(const QString& pestana);
