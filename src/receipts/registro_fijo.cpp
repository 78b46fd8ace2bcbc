/*
 * Builds fixed-width records by appending each field to one byte buffer, so the order of the calls
 * is the order of the fields. The field methods of the class end in `anade`, which adds exactly
 * the field's width, and they return the record so that calls can be chained. A number that does
 * not fit is only remembered: `cabe` has to be asked before the bytes are used.
 */
#include "receipts/registro_fijo.h"

#include "receipts/sepa_texto.h"

#include <algorithm>

QString PadField(const QString &texto, QChar alineacion, int ancho, QChar relleno) {
    // Trimmed before the cut, so leading blanks do not use up the width: "  AB12" at width 3 gives
    // "AB1".
    const QString valor = texto.trimmed().left(ancho);
    return alineacion.toUpper() == u'I' ? valor.rightJustified(ancho, relleno) : valor.leftJustified(ancho, relleno);
}

QString RepiteCaracter(QChar caracter, int veces) {
    return veces > 0 ? QString(veces, caracter) : QString();
}

void RegistroFijo::anade(QStringView valor, int ancho, char relleno, bool aLaDerecha) {
    // At most `ancho` characters are copied and the fill makes up the rest, so the next field
    // starts in its place. An empty value becomes all fill.
    const qsizetype n = std::min<qsizetype>(valor.size(), ancho);
    if (aLaDerecha)
        m_linea.append(ancho - n, relleno);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = valor[i].unicode();
        // One byte per character keeps widths in bytes and in characters equal; what does not fit
        // a byte becomes "?".
        m_linea += c < 0x100 ? static_cast<char>(c) : '?';
    }
    if (!aLaDerecha)
        m_linea.append(ancho - n, relleno);
}

RegistroFijo &RegistroFijo::texto(const QString &valor, int ancho) {
    anade(textoSepa(valor), ancho);
    return *this;
}

RegistroFijo &RegistroFijo::campo(const QString &valor, QChar alineacion, int ancho, QChar relleno) {
    const QString texto = textoSepa(valor);
    anade(QStringView(texto).trimmed(), ancho, static_cast<char>(relleno.toLatin1()), alineacion.toUpper() == u'I');
    return *this;
}

RegistroFijo &RegistroFijo::numero(qint64 valor, int ancho) {
    const QString cifras = campoNumero(valor, ancho);
    // The field is left blank at full width, not cut: 12345 cut to four digits would be a
    // different, believable number. The following fields keep their positions.
    if (valor < 0 || cifras.size() > ancho) {
        m_desborda = true;
        anade({}, ancho);
    } else {
        anade(cifras, ancho);
    }
    return *this;
}

RegistroFijo &RegistroFijo::fecha(const QDate &valor) {
    return texto(valor.toString(QStringLiteral("yyyyMMdd")), 8);
}

RegistroFijo &RegistroFijo::fechaCorta(const QDate &valor) {
    // 5 March 2014 gives "050314".
    return texto(valor.isValid() ? valor.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"), 6);
}

RegistroFijo &RegistroFijo::blancos(int ancho) {
    anade({}, ancho);
    return *this;
}

QByteArray RegistroFijo::contenido() const {
    // Cutting first means the fill below is never negative. Fields beyond the length are lost
    // here, which `cabe` reports.
    QByteArray registro = m_linea.left(m_longitud);
    registro.append(m_longitud - registro.size(), ' ');
    return registro;
}

QByteArray RegistroFijo::linea() const {
    QByteArray registro = contenido();
    registro += "\r\n";
    return registro;
}
