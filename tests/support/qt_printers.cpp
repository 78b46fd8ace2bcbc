/*
 * Writes Qt values as readable text for test failure messages; a list passes each element to the
 * string overload, so its elements come out quoted too.
 */
#include "qt_printers.h"

void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList &list, std::ostream *out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(list[i], out);
    }
    *out << '}';
}

// Bytes outside printable ASCII are shown as \xNN so encodings and line endings can be told apart.
void PrintTo(const QByteArray &bytes, std::ostream *out) {
    *out << '"';
    for (char byte : bytes) {
        // Unsigned, so that bytes from 0x80 up compare as 128 to 255; the bytes 41 0D C3 print as
        // "A\r\xc3".
        const auto value = static_cast<unsigned char>(byte);
        if (value == '\r')
            *out << "\\r";
        else if (value == '\n')
            *out << "\\n";
        else if (value < 0x20 || value >= 0x7F)
            *out << "\\x" << QByteArray(1, byte).toHex().toStdString();
        else
            *out << byte;
    }
    *out << '"';
}

void PrintTo(const QDate &date, std::ostream *out) {
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(fecha vacía)"));
}
