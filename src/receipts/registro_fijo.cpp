#include "receipts/registro_fijo.h"

#include "receipts/sepa_texto.h"

QString PadField(const QString &texto, QChar alineacion, int ancho, QChar relleno) {
    const QString valor = texto.trimmed().left(ancho);
    return alineacion.toUpper() == u'I' ? valor.rightJustified(ancho, relleno) : valor.leftJustified(ancho, relleno);
}

QString RepiteCaracter(QChar caracter, int veces) {
    return veces > 0 ? QString(veces, caracter) : QString();
}

RegistroFijo &RegistroFijo::texto(const QString &valor, int ancho) {
    m_linea += campoTexto(textoSepa(valor), ancho);
    return *this;
}

RegistroFijo &RegistroFijo::campo(const QString &valor, QChar alineacion, int ancho, QChar relleno) {
    m_linea += PadField(textoSepa(valor), alineacion, ancho, relleno);
    return *this;
}

RegistroFijo &RegistroFijo::numero(qint64 valor, int ancho) {
    const QString cifras = campoNumero(valor, ancho);
    if (valor < 0 || cifras.size() > ancho) {
        m_desborda = true;
        m_linea += RepiteCaracter(u' ', ancho);
    } else {
        m_linea += cifras;
    }
    return *this;
}

RegistroFijo &RegistroFijo::fecha(const QDate &valor) {
    return texto(valor.toString(QStringLiteral("yyyyMMdd")), 8);
}

RegistroFijo &RegistroFijo::fechaCorta(const QDate &valor) {
    return texto(valor.isValid() ? valor.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000"), 6);
}

RegistroFijo &RegistroFijo::blancos(int ancho) {
    m_linea += RepiteCaracter(u' ', ancho);
    return *this;
}

QByteArray RegistroFijo::contenido() const {
    return campoTexto(m_linea, m_longitud).toLatin1();
}
