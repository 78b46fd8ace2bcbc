#include "receipts/sepa_remesa.h"

#include "data/helpers_numeros.h"
#include "data/helpers_texto.h"
#include "receipts/sepa_texto.h"

#include <cmath>

namespace {

constexpr int kDigitosCodigoAlumno = 6;
constexpr qint64 kMayorImporteCentimos = 99'999'999'999; // 11 digits in record 03

} // namespace

QString versionCuaderno(EsquemaSepa esquema) {
    return esquema == EsquemaSepa::Cor1 ? QStringLiteral("19154") : QStringLiteral("19143");
}

qint64 importeEnCentimos(double euros) {
    return std::llround(redondea(euros, 2) * 100);
}

QDate fechaFirmaMandato(const QDate &fechaAlta) {
    const QDate inicioSepa(2009, 10, 31);
    return fechaAlta.isValid() && fechaAlta > inicioSepa ? fechaAlta : inicioSepa;
}

QString referenciaMandato(const QString &codigoAlumno) {
    const QString codigo = textoSepa(codigoAlumno.trimmed());
    return esnumerico(codigo) ? rellenaceros(codigo, kDigitosCodigoAlumno) : codigo;
}

QString compruebaAdeudo(const AdeudoSepa &adeudo) {
    return compruebaAdeudo(adeudo, ibanCuenta(adeudo.cuenta));
}

QString compruebaAdeudo(const AdeudoSepa &adeudo, const QString &iban) {
    if (adeudo.codigoAlumno.trimmed().isEmpty())
        return QStringLiteral("Falta el código del alumno");
    if (adeudo.importeCentimos <= 0 || iban.isEmpty())
        return kDatosBancariosIncorrectos;
    if (adeudo.importeCentimos > kMayorImporteCentimos)
        return QStringLiteral("El importe no cabe en el fichero de remesa");
    return {};
}

bool fechaCargoPideConfirmacion(const QDate &fechaCargo, const QDate &hoy) {
    return fechaCargo <= hoy;
}

QString textoAvisoFechaCargo(const QDate &fechaCargo) {
    return QStringLiteral("La fecha de cargo %1 no es posterior a hoy. ¿Desea generar la remesa?")
        .arg(fechaCargo.toString(QStringLiteral("dd/MM/yyyy")));
}
