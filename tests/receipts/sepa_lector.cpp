/*
 * Turns the bytes of a remittance file into plain fields that tests can compare, and gathers
 * breaches of the layout in defectos instead of stopping at the first. Each record that
 * registrosFijos hands back is wrapped in a Registro, and its two-character code picks the
 * positions to read. The codes are noted on the way and their order is judged at the end, so
 * fields are filled even when the order is wrong and callers need to look at defectos too. The
 * IBAN and creditor checks stand apart from the reading and share one mod 97 routine.
 */
#include "sepa_lector.h"

#include "lector_registros.h"

namespace {

constexpr int kLongitudRegistro = 600;

// Keeps only the running remainder, so a long account never overflows an int. A letter counts as
// two digits: "ES00" becomes 14, 28, 0, 0, and 142800 leaves 16. Letters must be capitals, since
// 'a' would count as 42 and not 10.
int restoMod97(const QString &alfanumerico) {
    int resto = 0;
    for (QChar c : alfanumerico) {
        const QString digitos = c.isLetter() ? QString::number(c.unicode() - u'A' + 10) : QString(c);
        for (QChar d : digitos)
            resto = (resto * 10 + d.digitValue()) % 97;
    }
    return resto;
}

class Registro {
public:
    explicit Registro(const QByteArray &bytes) : m_bytes(bytes) {}
    // Latin-1 gives one character per byte, so byte positions stay character positions: campo(3,
    // 7) is mid(2, 5).
    QString campo(int desde, int hasta) const {
        return QString::fromLatin1(m_bytes.mid(desde - 1, hasta - desde + 1));
    }
    QString recortado(int desde, int hasta) const { return campo(desde, hasta).trimmed(); }
    // Text that is not a number reads as 0.
    qint64 numero(int desde, int hasta) const { return campo(desde, hasta).toLongLong(); }

private:
    QByteArray m_bytes;
};

Adeudo03Leido lee03(const Registro &r) {
    Adeudo03Leido a;
    a.version = r.campo(3, 7);
    a.referenciaAdeudo = r.recortado(11, 45);
    a.referenciaMandato = r.recortado(46, 80);
    a.secuencia = r.campo(81, 84);
    a.importe = r.numero(89, 99);
    a.fechaFirma = r.campo(100, 107);
    a.nombreDeudor = r.recortado(119, 188);
    a.domicilio = r.recortado(189, 238);
    a.pais = r.campo(329, 330);
    a.tipoCuenta = r.campo(403, 403);
    a.iban = r.recortado(404, 437);
    a.concepto = r.recortado(442, 581);
    return a;
}

// The order the layout allows: 01, 02, any 03, 04, 05, 99 (one creditor, one due date).
QString ordenEsperado(const QStringList &codigos) {
    // Five is a file without debits (01, 02, 04, 05, 99); the check also keeps the indexes counted
    // from the end in range.
    if (codigos.size() < 5)
        return QStringLiteral("faltan registros");
    if (codigos.first() != u"01" || codigos.at(1) != u"02" || codigos.last() != u"99" ||
        codigos.at(codigos.size() - 2) != u"05" || codigos.at(codigos.size() - 3) != u"04")
        return QStringLiteral("orden de registros ") + codigos.join(u',');
    for (qsizetype i = 2; i < codigos.size() - 3; ++i) {
        if (codigos.at(i) != u"03")
            return QStringLiteral("registro %1 en lugar de 03").arg(codigos.at(i));
    }
    return {};
}

} // namespace

FicheroSepaLeido leeFicheroSepa(const QByteArray &bytes) {
    FicheroSepaLeido f;
    const QList<QByteArray> lineas = registrosFijos(bytes, kLongitudRegistro, &f.defectos);

    QStringList codigos;
    for (const QByteArray &linea : lineas) {
        const Registro r(linea);
        const QString codigo = r.campo(1, 2);
        codigos << codigo;
        if (codigo == u"01") {
            f.version = r.campo(3, 7);
            f.identificadorPresentador = r.recortado(11, 45);
            f.nombrePresentador = r.recortado(46, 115);
            f.fechaCreacion = r.campo(116, 123);
            f.identificacionFichero = r.campo(124, 158);
            f.entidadReceptora = r.campo(159, 162);
            f.oficinaReceptora = r.campo(163, 166);
        } else if (codigo == u"02") {
            f.identificadorAcreedor = r.recortado(11, 45);
            f.fechaCobro = r.campo(46, 53);
            f.nombreAcreedor = r.recortado(54, 123);
            f.direccionAcreedor1 = r.recortado(124, 173);
            f.direccionAcreedor2 = r.recortado(174, 223);
            f.direccionAcreedor3 = r.recortado(224, 263);
            f.paisAcreedor = r.campo(264, 265);
            f.ibanAcreedor = r.recortado(266, 299);
        } else if (codigo == u"03") {
            f.adeudos << lee03(r);
        } else if (codigo == u"04") {
            // The totals have the same widths (17, 8 and 10) in 04, 05 and 99. Record 05 has no
            // date, so its amount starts 8 places earlier, at 38 and not 46.
            f.totales04 = {r.recortado(3, 37), r.campo(38, 45), r.numero(46, 62), r.numero(63, 70),
                           r.numero(71, 80)};
        } else if (codigo == u"05") {
            f.totales05 = {r.recortado(3, 37), {}, r.numero(38, 54), r.numero(55, 62), r.numero(63, 72)};
        } else if (codigo == u"99") {
            f.totales99 = {{}, {}, r.numero(3, 19), r.numero(20, 27), r.numero(28, 37)};
        }
    }
    const QString orden = ordenEsperado(codigos);
    if (!orden.isEmpty())
        f.defectos << orden;
    return f;
}

bool ibanValido(const QString &iban) {
    return iban.size() >= 5 && restoMod97(iban.mid(4) + iban.left(4)) == 1;
}

QString digitosControlAcreedor(const QString &nif) {
    // The remainder is 0 to 96, so the result runs from 98 down to 2 and needs the zero padding: a
    // remainder of 90 gives "08".
    return QStringLiteral("%1").arg(98 - restoMod97(nif + QStringLiteral("ES00")), 2, 10, QChar(u'0'));
}

bool identificadorAcreedorValido(const QString &identificador) {
    // Characters 5 to 7 are left out of the check, so changing them does not alter the control
    // digits.
    return identificador.size() > 7 && identificador.startsWith(QStringLiteral("ES")) &&
           identificador.mid(2, 2) == digitosControlAcreedor(identificador.mid(7));
}
