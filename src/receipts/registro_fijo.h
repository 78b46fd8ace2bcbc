#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// Records of the fixed-width bank files (SEPA 19-14 of 600 characters, CSB Cuadernos 19 and 58 of
// 162): plain ASCII, every field at its width, the record exactly its length and then CR LF.

// The text without blanks at either end, cut at the width and padded up to it with `relleno`: on
// the left when `alineacion` is "I" (either case), otherwise on the right. An empty text gives the
// width in fill characters.
QString PadField(const QString &texto, QChar alineacion, int ancho, QChar relleno);

// `veces` copies of the character; empty for none or fewer.
QString RepiteCaracter(QChar caracter, int veces);

// One record built field after field. Texts go in file characters (textoSepa); a text longer than
// its field is cut, as the layouts say, but a number never is: one that does not fit makes the
// record faulty (cabe() false).
class RegistroFijo {
public:
    explicit RegistroFijo(int longitud) : m_longitud(longitud) { m_linea.reserve(longitud + 2); }

    // Cut at the width or padded with spaces on the right; blanks around it are kept.
    RegistroFijo &texto(const QString &valor, int ancho);
    // Through PadField: trimmed, "I" right-aligned, anything else left-aligned.
    RegistroFijo &campo(const QString &valor, QChar alineacion, int ancho, QChar relleno);
    // With leading zeros; a negative number, or one with more digits than the width, does not fit.
    RegistroFijo &numero(qint64 valor, int ancho);
    // YYYYMMDD.
    RegistroFijo &fecha(const QDate &valor);
    // ddmmyy; "000000" for no date.
    RegistroFijo &fechaCorta(const QDate &valor);
    RegistroFijo &blancos(int ancho);

    // Whether every number fitted its field and the fields fit the record.
    bool cabe() const { return !m_desborda && m_linea.size() <= m_longitud; }
    // The record at its exact length.
    QByteArray contenido() const;
    // The record at its exact length, then CR LF.
    QByteArray linea() const;

private:
    // Written straight into the record's bytes: a file of thousands of records would otherwise make
    // and copy several strings for every field.
    void anade(QStringView valor, int ancho, char relleno = ' ', bool aLaDerecha = false);

    int m_longitud;
    QByteArray m_linea;
    bool m_desborda = false;
};
