/*
 * Small text helpers without shared state, used for digits, padding and cutting to length.
 * esnumerico accepts only ASCII digits, so digits of other scripts are refused.
 */
#include "data/helpers_texto.h"

#include <algorithm>

bool esnumerico(const QString &texto) {
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString rellenaceros(const QString &texto, int longitud) {
    return texto.size() >= longitud ? texto : QString(longitud - texto.size(), u'0') + texto;
}

QString letrasanumeros(const QString &texto) {
    QString numeros;
    for (QChar c : texto) {
        // Anything but A to Z is copied as it is, so small letters stay letters and esnumerico
        // still refuses the result.
        if (c >= u'A' && c <= u'Z')
            numeros += QString::number(c.unicode() - u'A' + 10);
        else
            numeros += c;
    }
    return numeros;
}

QString DeleteChar(const QString &texto, QChar caracter) {
    QString resultado = texto;
    return resultado.remove(caracter);
}

QString dosCifras(int numero) { return rellenaceros(QString::number(numero), 2); }

QString cantidad(qsizetype numero, const QString &singular, const QString &plural) {
    return QString::number(numero) + u' ' + (numero == 1 ? singular : plural);
}

QString primerosCaracteres(const QString &texto, int n) {
    qsizetype fin = 0;
    // fin counts QChars and caracteres counts characters; a surrogate pair moves fin by two, while
    // a lone surrogate counts as one character.
    for (int caracteres = 0; fin < texto.size() && caracteres < n; ++caracteres)
        fin += texto[fin].isHighSurrogate() && fin + 1 < texto.size() && texto[fin + 1].isLowSurrogate() ? 2 : 1;
    return texto.left(fin);
}
