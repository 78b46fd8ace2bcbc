/*
 * Turns amounts, dates and codes into the values a remittance carries, and checks that a debit can
 * be charged. The debit reference is composed and read back here by fixed positions, so both
 * functions must agree on one layout: series at 0, receipt at 1-9, student at 11-16, moment at
 * 18-29, position at 31-34. The padding never cuts a long value, so compruebaAdeudo has to pass
 * before a reference is composed, or its parts would shift.
 */
#include "receipts/sepa_remesa.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"
#include "receipts/sepa_texto.h"

#include <cmath>

namespace {

constexpr int kDigitosCodigoAlumno = 6;
constexpr qint64 kMayorImporteCentimos = 99'999'999'999; // 11 digits in record 03
constexpr int kDigitosFactura = 9;
constexpr double kMayorFactura = 999'999'999;
constexpr int kDigitosPosicion = 4;
constexpr int kLongitudReferencia = 35;
const QString kSinSerie = QStringLiteral("0");

// Cleaned before the first letter is taken, so "ñ" gives "N"; a character that cleaning turns into
// a space counts as no series.
QString serieEnReferencia(const QString &serie) {
    const QString letra = textoSepa(serie.trimmed()).left(1);
    return letra.trimmed().isEmpty() ? kSinSerie : letra;
}

// A fraction is refused because referenciaAdeudo casts the number to an integer: 12.5 would lead
// back to receipt 12. NaN fails the comparisons and is refused too.
bool facturaCabe(double factura) {
    return factura >= 0 && factura <= kMayorFactura && factura == std::floor(factura);
}

} // namespace

QString versionCuaderno(EsquemaSepa esquema) {
    return esquema == EsquemaSepa::Cor1 ? QStringLiteral("19154") : QStringLiteral("19143");
}

qint64 importeEnCentimos(double euros) {
    // The product can fall just under the whole cent (0.29 * 100 gives 28.999...), so it is
    // rounded to the nearest integer, 29, where a plain cast would give 28.
    return std::llround(redondea(euros, 2) * 100);
}

QDate fechaFirmaMandato(const QDate &fechaAlta) {
    const QDate inicioSepa(2009, 10, 31);
    // A missing or invalid enrolment date also takes the start date, so the mandate always has a
    // valid one.
    return fechaAlta.isValid() && fechaAlta > inicioSepa ? fechaAlta : inicioSepa;
}

QString referenciaMandato(const QString &codigoAlumno) {
    const QString codigo = textoSepa(codigoAlumno.trimmed());
    return esnumerico(codigo) ? rellenaceros(codigo, kDigitosCodigoAlumno) : codigo;
}

QString alumnoEnReferencia(const QString &codigoAlumno) {
    // Pads the codes with letters, which referenciaMandato leaves at their own length. A code over
    // 6 characters stays whole, and compruebaAdeudo relies on that to refuse it.
    return rellenaceros(referenciaMandato(codigoAlumno), kDigitosCodigoAlumno);
}

QString referenciaAdeudo(const AdeudoSepa &adeudo, const QDateTime &momento, int posicion) {
    return serieEnReferencia(adeudo.serie) + campoNumero(static_cast<qint64>(adeudo.factura), kDigitosFactura) +
           u'-' + alumnoEnReferencia(adeudo.codigoAlumno) + u'-' + momento.toString(QStringLiteral("yyMMddhhmmss")) +
           u'-' + campoNumero(posicion % 10'000, kDigitosPosicion);
}

std::optional<ReciboDeReferencia> leeReferenciaAdeudo(const QString &referencia) {
    const QString r = referencia.trimmed();
    // The exact length is tested first, as the fixed positions read below would otherwise run past
    // the end.
    if (r.size() != kLongitudReferencia)
        return std::nullopt;
    const QChar serie = r.at(0);
    const auto cifras = [&r](qsizetype desde, qsizetype cuantas) { return esnumerico(r.mid(desde, cuantas)); };
    const bool forma = ((serie >= u'A' && serie <= u'Z') || serie == kSinSerie.at(0)) && cifras(1, 9) &&
                       r.at(10) == u'-' && !r.mid(11, 6).trimmed().isEmpty() && r.at(17) == u'-' && cifras(18, 12) &&
                       r.at(30) == u'-' && cifras(31, 4);
    if (!forma)
        return std::nullopt;
    // The student keeps its leading zeros, so it must be compared with alumnoEnReferencia and not
    // with the bare code: "A000000123-001234-..." gives "A", 123 and "001234".
    return ReciboDeReferencia{serie == kSinSerie.at(0) ? QString() : QString(serie), r.mid(1, 9).toDouble(),
                              r.mid(11, 6)};
}

QString compruebaAdeudo(const AdeudoSepa &adeudo) {
    if (adeudo.codigoAlumno.trimmed().isEmpty())
        return QStringLiteral("Falta el código del alumno");
    if (adeudo.importeCentimos <= 0 || ibanCuenta(adeudo.cuenta).isEmpty())
        return kDatosBancariosIncorrectos;
    if (adeudo.importeCentimos > kMayorImporteCentimos)
        return QStringLiteral("El importe no cabe en el fichero de remesa");
    if (!facturaCabe(adeudo.factura))
        return QStringLiteral("El número de recibo no cabe en la referencia del adeudo");
    if (alumnoEnReferencia(adeudo.codigoAlumno).size() > kDigitosCodigoAlumno)
        return QStringLiteral("El código del alumno no cabe en la referencia del adeudo");
    return {};
}

bool fechaCargoPideConfirmacion(const QDate &fechaCargo, const QDate &hoy) {
    return fechaCargo <= hoy;
}

QString textoAvisoFechaCargo(const QDate &fechaCargo) {
    return QStringLiteral("La fecha de cargo %1 no es posterior a hoy. ¿Desea generar la remesa?")
        .arg(fechaCargo.toString(QStringLiteral("dd/MM/yyyy")));
}
