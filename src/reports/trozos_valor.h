#pragma once

#include <QString>
#include <QVector>

// A merged value as the pieces a word-processor format writes differently: plain text, a line
// break (CR LF, CR or LF) and a tab.
struct TrozoValor {
    enum class Tipo { Texto, Salto, Tabulador };
    Tipo tipo;
    QString texto;
};

QVector<TrozoValor> trozosValor(const QString& valor);
