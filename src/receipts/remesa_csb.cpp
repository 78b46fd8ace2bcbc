/*
 * Writes the file of a remittance already made in two passes: one reads its collections and joins
 * each with its student's name and account, the other feeds them to the Cuaderno 19 or Cuaderno 58
 * writer. The writer is driven through its properties in a fixed sequence: open, presenter header,
 * ordenante header, one record per debit, totals. Failed checks arrive through a callback and are
 * kept with the debit then in hand, while an ErrorCsb exception ends the run with a single
 * message.
 */
#include "receipts/remesa_csb.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"
#include "engine/table.h"
#include "receipts/cargos_remesa.h"
#include "receipts/norma19_csb.h"
#include "receipts/norma58_csb.h"

#include <QDir>

#include <algorithm>
#include <memory>

namespace {

const QString kCobros = QStringLiteral("cobrosa.db");
// These two limits bound both the reading of the numbered fields and the filling of the writer's
// Conceptos, so a change here moves both sides together.
constexpr int kConceptosMensuales = 6;
constexpr int kLineasDiarias = 9;

QString texto(engine::Table &t, const QString &campo) { return t.field(campo).asString().trimmed(); }

// A name the user typed for a file of the remittances folder: no folder, no way out of it, nothing
// a folder listing would read as a pattern.
bool nombreDesnudo(const QString &nombre) {
    if (nombre.trimmed().isEmpty() || nombre == u"." || nombre == u"..")
        return false;
    return std::none_of(nombre.cbegin(), nombre.cend(), [](QChar c) {
        return c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|[]").contains(c);
    });
}

// A daily line with its price, as Cuaderno 58 carries it: "CLASE 12,50".
QString lineaConPrecio(const QString &descripcion, double precio) {
    // Only a line with neither text nor price is dropped: a described line priced 0 still carries
    // its price, and a price without text loses the leading space in the outer trim.
    if (descripcion.trimmed().isEmpty() && precio == 0)
        return {};
    return (descripcion.trimmed() + u' ' + redondeaTexto(precio, 2).replace(u'.', u',')).trimmed();
}

// Every check of the writer, by the debit it was on.
class Errores {
public:
    explicit Errores(EscritorCsb &escritor) {
        // The handler captures this object, so it must stay at the same address for as long as the
        // writer may report an error. Each error is stamped with the debit last given to adeudo().
        escritor.EnCasoError = [this](EscritorCsb &e) { m_errores << ErrorRemesaCsb{m_alumno, m_nombre, m_recibo, textoErrorCsb(e.CodigoError())}; };
    }
    void adeudo(const AdeudoRemesaCsb *adeudo) {
        // A null debit clears all three fields, so the errors that follow belong to the file as a
        // whole and linea() prints their text alone.
        m_alumno = adeudo ? adeudo->alumno : QString();
        m_nombre = adeudo ? adeudo->nombre : QString();
        m_recibo = adeudo ? referenciaInternaCsb(adeudo->serie, adeudo->factura) : QString();
    }
    const QList<ErrorRemesaCsb> &lista() const { return m_errores; }

private:
    QList<ErrorRemesaCsb> m_errores;
    QString m_alumno;
    QString m_nombre;
    QString m_recibo;
};

// A monthly debit fills Concepto and slots 0 to 5, Concepto1 going to slot 0; a daily one leaves
// Concepto untouched and fills slots 0 to 8.
void ponConceptos(EscritorCsb &escritor, const AdeudoRemesaCsb &adeudo, NormaRemesaCsb norma) {
    if (adeudo.mensual) {
        escritor.Concepto = adeudo.concepto;
        // The second monthly concept opens the optional records, so that none is lost.
        for (int i = 0; i < kConceptosMensuales && i < adeudo.conceptos.size(); ++i)
            escritor.Conceptos[static_cast<size_t>(i)] = adeudo.conceptos.at(i);
        return;
    }
    // Only Cuaderno 58 joins the price to the text. A missing price reads as 0 through value(),
    // while the size test keeps at() within the list.
    for (int i = 0; i < kLineasDiarias && i < adeudo.conceptos.size(); ++i)
        escritor.Conceptos[static_cast<size_t>(i)] =
            norma == NormaRemesaCsb::N58 ? lineaConPrecio(adeudo.conceptos.at(i), adeudo.precios.value(i))
                                         : adeudo.conceptos.at(i);
}

} // namespace

QString ErrorRemesaCsb::linea() const {
    if (alumno.isEmpty())
        return texto;
    // The four-argument arg() fills every place in one pass, so a "%1" inside a name or an error
    // text is not taken for a place to fill.
    return QStringLiteral("Alumno %1 %2, recibo %3: %4").arg(alumno, nombre, recibo, texto);
}

QStringList ResultadoRemesaCsb::textosErrores() const {
    QStringList lineas;
    for (const ErrorRemesaCsb &e : errores)
        lineas << e.linea();
    return lineas;
}

QString referenciaInternaCsb(const QString &serie, double factura) {
    // The 'f' format with no decimals keeps long numbers whole: 1234567 gives "A1234567", where
    // the default format would give "A1.23457e+06".
    return serie.trimmed() + QString::number(factura, 'f', 0);
}

QList<AdeudoRemesaCsb> leeAdeudosRemesaCsb(engine::Database &curso, double numero) {
    engine::Table cobros(curso, kCobros);
    cobros.setIndexName(QStringLiteral("iremesa"));
    cobros.open();
    // The range works on the key of "iremesa", so that index is chosen first; equal bounds leave
    // just the rows of this remittance.
    cobros.setRange({numero}, {numero});
    QList<AdeudoRemesaCsb> adeudos;
    QStringList codigos;
    for (cobros.first(); !cobros.eof(); cobros.next()) {
        AdeudoRemesaCsb a;
        a.alumno = texto(cobros, QStringLiteral("Cliente"));
        a.importe = cobros.field(QStringLiteral("Importe")).asFloat();
        a.serie = texto(cobros, QStringLiteral("Serie"));
        a.factura = cobros.field(QStringLiteral("Factura")).asFloat();
        // Whatever is not "M", an empty Diario included, is read as a daily row.
        a.mensual = texto(cobros, QStringLiteral("Diario")) == u"M";
        if (a.mensual) {
            a.concepto = texto(cobros, QStringLiteral("Concepto"));
            for (int i = 1; i <= kConceptosMensuales; ++i)
                a.conceptos << texto(cobros, QStringLiteral("Concepto%1").arg(i));
        } else {
            for (int i = 1; i <= kLineasDiarias; ++i) {
                // Both lists grow in the same turn, so index 0 pairs Des01 with P01;
                // ponConceptos() relies on that match.
                a.conceptos << texto(cobros, QStringLiteral("Des") + dosCifras(i));
                a.precios << cobros.field(QStringLiteral("P") + dosCifras(i)).asFloat();
            }
        }
        // Each student code is kept once, so that a student with three receipts is asked for once,
        // in the single read after the loop.
        if (!codigos.contains(a.alumno))
            codigos << a.alumno;
        adeudos << a;
    }
    const QHash<QString, AlumnoRemesa> alumnos = leeAlumnosRemesa(curso, codigos);
    for (AdeudoRemesaCsb &a : adeudos) {
        const auto alumno = alumnos.constFind(a.alumno);
        // A debit whose student is not found stays in the list with an empty name and account, so
        // the remittance does not lose a row unnoticed.
        if (alumno != alumnos.constEnd()) {
            a.nombre = alumno->nombre;
            a.cuenta = alumno->cuenta;
        }
    }
    return adeudos;
}

ResultadoRemesaCsb escribeRemesaCsb(const RemesaCsb &remesa, const QString &carpetaRemesas) {
    ResultadoRemesaCsb resultado;
    if (!nombreDesnudo(remesa.fichero)) {
        resultado.error = QStringLiteral("El nombre del fichero de remesa \"%1\" no es válido: escriba solo un nombre, "
                                         "sin carpeta")
                              .arg(remesa.fichero);
        return resultado;
    }
    const bool n58 = remesa.norma == NormaRemesaCsb::N58;
    std::unique_ptr<EscritorCsb> escritor;
    // A second, non-owning view of the Cuaderno 58 writer, needed to reach FechaVencimiento, which
    // is set through the concrete type. It stays null for Cuaderno 19, which is what the loop
    // tests.
    TCVBNorma58CSB *norma58 = nullptr;
    if (n58) {
        auto n = std::make_unique<TCVBNorma58CSB>();
        norma58 = n.get();
        escritor = std::move(n);
    } else {
        auto n = std::make_unique<TCVBNorma19CSB>();
        n->Procedimiento = prPrimero;
        escritor = std::move(n);
    }
    EscritorCsb &e = *escritor;
    Errores errores(e);
    e.Depura = true;
    e.AlFinalizar = [&resultado](EscritorCsb &, const QString &nif, const QString &nombre, const QString &total) {
        resultado.resumen = QStringLiteral("Doc.Ordenante: %1\nNombre       : %2\nImporte      : %3").arg(nif, nombre, total);
    };
    const BancoRemesaCsb &banco = remesa.banco;
    try {
        e.NomFichero = QDir(carpetaRemesas).filePath(remesa.fichero.trimmed());
        e.NIFPresentador = banco.nif;
        e.FechaConfeccion = remesa.hoy;
        e.NombrePresentador = banco.titular;
        e.EntidadReceptora = banco.entidad;
        e.OficinaReceptora = banco.oficina;
        if (n58)
            e.SufijoPresentador = banco.sufijoPresentador;
        e.Abrir();
        e.CabeceraPresentador();

        e.IniciaOrdenante();
        if (n58) {
            e.CodigoProcedimiento = QStringLiteral("06");
            e.SufijoOrdenante = banco.sufijoOrdenante;
        }
        e.NIFOrdenante = banco.nif;
        e.NombreOrdenante = banco.titular;
        e.EntidadOrdenante = banco.entidad;
        e.OficinaOrdenante = banco.oficina;
        e.DCOrdenante = banco.dc;
        e.CuentaOrdenante = banco.cuenta;
        e.FechaCargo = remesa.fechaPresenta;
        // The presenter header took remesa.hoy from this same property. The new date is set only
        // after that header, since moving it up would replace the presenter's date of creation.
        e.FechaConfeccion = remesa.fechaPresenta;
        e.CabeceraOrdenante();

        for (const AdeudoRemesaCsb &adeudo : remesa.adeudos) {
            // Set before the debit's properties, so that an error raised from here to Individual()
            // carries this student and receipt.
            errores.adeudo(&adeudo);
            e.IniciaIndividual();
            e.Referencia = adeudo.alumno;
            e.NombreTitular = adeudo.nombre;
            e.EntidadTitular = adeudo.cuenta.entidad;
            e.OficinaTitular = adeudo.cuenta.oficina;
            e.DCTitular = adeudo.cuenta.dc;
            e.CuentaTitular = adeudo.cuenta.cuenta;
            // Rounded to four decimals, not to cents: 12.345 reaches the writer still as 12.345.
            e.Importe = redondea(adeudo.importe, 4);
            e.ReferenciaInterna = referenciaInternaCsb(adeudo.serie, adeudo.factura);
            ponConceptos(e, adeudo, remesa.norma);
            if (norma58)
                norma58->FechaVencimiento = remesa.fechaPresenta;
            e.Individual();
        }
        // Without this, an error in the totals would be charged to the last debit.
        errores.adeudo(nullptr);
        e.TotalOrdenante();
        e.TotalGeneral();
    } catch (const ErrorCsb &fallo) {
        // The path stays empty, so hecho() is false, and the check errors gathered before the
        // exception are not returned.
        resultado.error = QString::fromStdString(fallo.what());
        return resultado;
    }
    resultado.errores = errores.lista();
    resultado.fichero = e.RutaPublicada();
    // AlFinalizar may already have filled the summary, which is meant only for a file that was
    // written.
    if (!resultado.errores.isEmpty())
        resultado.resumen.clear();
    return resultado;
}
