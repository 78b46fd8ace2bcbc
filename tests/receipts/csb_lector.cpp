/*
 * Cuts the bytes into fixed 162-character records and sorts each by the code in positions 2-4 into
 * the fields of one FicheroCsbLeido. Registro does the cutting by position and writes every breach
 * it finds into the result's own list of defects, so reading goes on after a defect and a test
 * sees them together. Records are taken in file order because an optional or domicile record
 * belongs to the last debit read. Counters and totals are kept as the file states them; nothing
 * here adds up the debits to compare.
 */
#include "csb_lector.h"

#include "lector_registros.h"

#include <utility>
#include <vector>

namespace {

constexpr int kLongitudRegistro = 162;

using Tramos = std::vector<std::pair<int, int>>;

// Codes without the currency prefix of position 1, so that "5680" in euros and "0680" in pesetas
// both match "680".
struct Codigos {
    QString presentador, ordenante, individual, domicilio, totalOrdenante, totalGeneral;
    QStringList opcionales;
};

Codigos codigosDe(CuadernoCsb cuaderno) {
    if (cuaderno == CuadernoCsb::C19)
        return {"180", "380", "680", "686", "880", "980", {"681", "682", "683", "684", "685"}};
    return {"170", "370", "670", "676", "870", "970", {"671", "672", "673", "674", "675"}};
}

// One record, seen through the layout's positions. It keeps a pointer to the caller's list of
// defects, which must outlive it; that is how its const methods can still add to the list.
class Registro {
public:
    Registro(const QByteArray &bytes, int numero, QStringList *defectos)
        : m_bytes(bytes), m_numero(numero), m_defectos(defectos) {}

    // Turns the 1-based inclusive range into an offset and a length: campo(5, 13) is mid(4, 9).
    // Latin-1 gives one character per byte, so positions stay true whatever the bytes are.
    QString campo(int desde, int hasta) const { return QString::fromLatin1(m_bytes.mid(desde - 1, hasta - desde + 1)); }
    QString recortado(int desde, int hasta) const { return campo(desde, hasta).trimmed(); }
    // A numeric field: digits only.
    QString cifras(int desde, int hasta) const {
        const QString valor = campo(desde, hasta);
        for (QChar c : valor) {
            // A blank is not a digit either, so a numeric field left empty is a defect. One defect
            // per field is enough, hence the break.
            if (!c.isDigit()) {
                defecto(QStringLiteral("posiciones %1-%2 no numéricas: \"%3\"").arg(desde).arg(hasta).arg(valor));
                break;
            }
        }
        return valor;
    }
    // Ten digits reach 9999999999, past 32 bits. Text that is no number gives 0, with the defect
    // already noted by cifras.
    qint64 numero(int desde, int hasta) const { return cifras(desde, hasta).toLongLong(); }
    void libres(const Tramos &tramos) const {
        for (const auto &[desde, hasta] : tramos) {
            if (!campo(desde, hasta).trimmed().isEmpty())
                defecto(QStringLiteral("posiciones libres %1-%2 ocupadas: \"%3\"").arg(desde).arg(hasta).arg(campo(desde, hasta)));
        }
    }
    // The code and the text go in through a single arg call, so a "%1" inside a quoted field is
    // not taken for a placeholder.
    void defecto(const QString &texto) const {
        *m_defectos << QStringLiteral("registro %1 (%2): %3").arg(m_numero).arg(campo(1, 4), texto);
    }

private:
    QByteArray m_bytes;
    int m_numero;
    QStringList *m_defectos;
};

AdeudoCsbLeido leeIndividual(const Registro &r, CuadernoCsb cuaderno) {
    AdeudoCsbLeido a;
    a.nif = r.recortado(5, 13);
    a.sufijo = r.cifras(14, 16);
    a.referencia = r.recortado(17, 28);
    a.titular = r.recortado(29, 68);
    a.entidad = r.cifras(69, 72);
    a.oficina = r.cifras(73, 76);
    a.dc = r.cifras(77, 78);
    a.cuenta = r.cifras(79, 88);
    // Kept as text too, since the number alone would lose the padding: "0000001250" and "1250"
    // both read as 1250.
    a.importeTexto = r.campo(89, 98);
    a.importe = r.numero(89, 98);
    a.codigoDevolucion = r.recortado(99, 104);
    a.referenciaInterna = r.recortado(105, 114);
    a.concepto = r.recortado(115, 154);
    // Cuaderno 58 puts the due date where Cuaderno 19 leaves blanks.
    if (cuaderno == CuadernoCsb::C58) {
        a.vencimiento = r.cifras(155, 160);
        r.libres({{161, 162}});
    } else {
        r.libres({{155, 162}});
    }
    return a;
}

// Cuaderno 19 gives 29-68 to a name, which pushes the address 40 positions on: the postcode is at
// 144 there and at 104 in Cuaderno 58, which uses the room left for the ordenante's town, province
// and credit date.
void leeDomicilio(const Registro &r, CuadernoCsb cuaderno, AdeudoCsbLeido &a) {
    a.conDomicilio = true;
    if (cuaderno == CuadernoCsb::C19) {
        a.nombreDomicilio = r.recortado(29, 68);
        a.domicilio = r.recortado(69, 108);
        a.plaza = r.recortado(109, 143);
        a.codigoPostal = r.recortado(144, 148);
        r.libres({{149, 162}});
        return;
    }
    a.domicilio = r.recortado(29, 68);
    a.plaza = r.recortado(69, 103);
    a.codigoPostal = r.recortado(104, 108);
    a.localidadOrdenante = r.recortado(109, 146);
    a.provinciaOrdenante = r.cifras(147, 148);
    a.fechaCredito = r.cifras(149, 154);
    r.libres({{155, 162}});
}

} // namespace

FicheroCsbLeido leeFicheroCsb(const QByteArray &bytes, CuadernoCsb cuaderno) {
    FicheroCsbLeido f;
    const Codigos codigos = codigosDe(cuaderno);
    const QList<QByteArray> lineas = registrosFijos(bytes, kLongitudRegistro, &f.defectos);

    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QByteArray &linea = lineas.at(i);
        const Registro r(linea, static_cast<int>(i + 1), &f.defectos);
        const QString prefijo = r.campo(1, 1);
        if (prefijo != u"5" && prefijo != u"0")
            r.defecto(QStringLiteral("prefijo de registro desconocido"));
        const QString codigo = r.campo(2, 4);
        // Noted before the record is sorted, so unknown and orphan records also count in the order
        // check below.
        f.codigos << r.campo(1, 4);
        if (codigo == codigos.presentador) {
            f.nifPresentador = r.recortado(5, 13);
            f.sufijoPresentador = r.cifras(14, 16);
            f.fechaConfeccion = r.cifras(17, 22);
            f.nombrePresentador = r.recortado(29, 68);
            f.entidadReceptora = r.cifras(89, 92);
            f.oficinaReceptora = r.cifras(93, 96);
            r.libres({{23, 28}, {69, 88}, {97, 162}});
        } else if (codigo == codigos.ordenante) {
            f.nifOrdenante = r.recortado(5, 13);
            f.sufijoOrdenante = r.cifras(14, 16);
            f.fechaOrdenante = r.cifras(17, 22);
            if (cuaderno == CuadernoCsb::C19)
                f.fechaCargo = r.cifras(23, 28);
            else
                r.libres({{23, 28}});
            f.nombreOrdenante = r.recortado(29, 68);
            f.cuentaOrdenante = r.cifras(69, 88);
            f.procedimiento = r.campo(97, 98);
            r.libres({{89, 96}, {99, 162}});
        } else if (codigo == codigos.individual) {
            f.adeudos << leeIndividual(r, cuaderno);
        } else if (codigos.opcionales.contains(codigo) || codigo == codigos.domicilio) {
            // The reference must match the last debit's; otherwise the record is noted and dropped
            // rather than attached to someone else's debit.
            if (f.adeudos.isEmpty() || f.adeudos.last().referencia != r.recortado(17, 28)) {
                r.defecto(QStringLiteral("registro opcional sin su registro individual"));
                continue;
            }
            AdeudoCsbLeido &a = f.adeudos.last();
            if (codigo == codigos.domicilio) {
                leeDomicilio(r, cuaderno, a);
            } else {
                // Keyed with the prefix, as "5681". A second record with the same code for one
                // debit replaces the first.
                a.opcionales.insert(r.campo(1, 4), {r.recortado(29, 68), r.recortado(69, 108), r.recortado(109, 148)});
                r.libres({{149, 162}});
            }
        } else if (codigo == codigos.totalOrdenante) {
            f.totalOrdenante = r.numero(89, 98);
            f.adeudosOrdenante = r.numero(105, 114);
            f.registrosOrdenante = r.numero(115, 124);
            r.libres({{17, 88}, {99, 104}, {125, 162}});
        } else if (codigo == codigos.totalGeneral) {
            f.ordenantes = r.numero(69, 72);
            f.totalGeneral = r.numero(89, 98);
            f.adeudosGeneral = r.numero(105, 114);
            f.registrosGeneral = r.numero(115, 124);
            r.libres({{17, 68}, {73, 88}, {99, 104}, {125, 162}});
        } else {
            r.defecto(QStringLiteral("código de registro desconocido"));
        }
    }

    // The order the layouts require: presenter, ordenante, its debits, its totals, file totals.
    if (f.codigos.size() < 4) {
        // Four is the least a file can have: two headers and two totals. The check also keeps the
        // indexes below within the list.
        f.defectos << QStringLiteral("faltan registros");
    } else {
        // Compares without the prefix. Just the first two and last two records are checked for
        // place.
        const auto esDe = [&f](qsizetype i, const QString &codigo) { return f.codigos.at(i).mid(1) == codigo; };
        if (!esDe(0, codigos.presentador) || !esDe(1, codigos.ordenante) ||
            !esDe(f.codigos.size() - 2, codigos.totalOrdenante) || !esDe(f.codigos.size() - 1, codigos.totalGeneral))
            f.defectos << QStringLiteral("orden de registros ") + f.codigos.join(u',');
    }
    return f;
}
