#pragma once

#include <QString>

// True when every character is a digit 0-9 (also for the empty text).
bool esnumerico(const QString &texto);

// Pads on the left with "0" up to the length; a longer text is never shortened.
QString rellenaceros(const QString &texto, int longitud);

// The text with every occurrence of the character removed.
QString DeleteChar(const QString &texto, QChar caracter);

// A number in two digits, as the numbered fields of a row are named: 1 -> "01" (Des01, Cant01).
QString dosCifras(int numero);

// Each capital letter A-Z becomes its number 10-35, as IBAN check digits need ("ES" -> "1428").
QString letrasanumeros(const QString &texto);

// A count with its noun in agreement: (1, "recibo", "recibos") -> "1 recibo", 3 -> "3 recibos".
QString cantidad(qsizetype numero, const QString &singular, const QString &plural);

// The first n characters of the text (a character outside the Basic Multilingual Plane, two
// QChars, counts as one and is never split): a text cut to a field of n characters.
QString primerosCaracteres(const QString &texto, int n);
