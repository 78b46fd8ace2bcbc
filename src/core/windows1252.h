#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252 ("ANSI" on Spanish Windows), the encoding of text files written by the Windows programs.
// Qt 6 has no converter for it, so this small table-based one is used instead.

QString decodeWindows1252(QByteArrayView bytes);

// Characters that Windows-1252 cannot represent become '?', as Windows itself does.
QByteArray encodeWindows1252(QStringView text);
// The byte of one character (a Unicode code point), '?' when the code page lacks it.
char windows1252Byte(char32_t codePoint);
