#pragma once

// An amount written out in Spanish words, in lower case, as receipts and invoices carry it:
// 345.67 gives "trescientos cuarenta y cinco con sesenta y siete ". Masculine or feminine forms
// ("un", "quinientos" / "una", "quinientas"), an optional word after the whole part (Moneda) and
// after the cents (Centavos). Groups before "millones", "billones" and "trillones" are always
// masculine. Amounts of 10^19 or more give "# # # # # # # # # ".
//
// With Moneda and Centavos empty the text ends in one blank (callers append " euros"); an amount
// of 0 gives the empty text.

#include <QChar>
#include <QString>

class TLetras {
public:
    TLetras();

    bool Masculino = true;
    long double Numero = 0; // the amount; EnLetras leaves its absolute value here
    QChar Separador;        // kept for the forms that set it; the words do not use it
    QString Moneda;         // written after the whole part
    QString Centavos;       // written after the cents

    // The words of Numero (which becomes its absolute value).
    QString EnLetras();
};
