#pragma once

#include <QString>

// Texts of a SEPA file: only the Latin characters the banks accept, in capitals, as plain ASCII.

// Upper case, accents dropped ("Música" -> "MUSICA"), "Ñ" as "N", "Ç" as "C", "º" as "O", "ª" as "A";
// letters with a stroke or joined as one as their base letters ("Ø" as "O", "Æ" as "AE", "ß" as "SS",
// "Ł" as "L", "Œ" as "OE"); every other character outside A-Z, 0-9, space and / - ? : ( ) . , ' +
// becomes a space.
QString textoSepa(const QString &texto);

// The text without any "." or ",", as names and addresses go into the file.
QString sinPuntosNiComas(const QString &texto);

// Cut at the width or padded with spaces on the right up to it.
QString campoTexto(const QString &texto, int ancho);

// The number with leading zeros up to the width.
QString campoNumero(qint64 numero, int ancho);
