#include "receipts/sepa_registros.h"

#include "data/helpers_texto.h"
#include "data/identificador_acreedor.h"
#include "receipts/sepa_texto.h"

#include <algorithm>

namespace {

constexpr int kLongitudRegistro = 600;
constexpr int kConceptosPorAdeudo = 5;

// One record built field after field, each at its width, then padded with spaces: written straight
// into the line's bytes (a character outside Latin-1 as "?"), as a file of thousands of records
// would otherwise make and copy several strings for every field.
class Registro {
public:
    Registro() { m_linea.reserve(kLongitudRegistro + 2); }
    Registro &texto(QStringView valor, int ancho) {
        const qsizetype n = std::min<qsizetype>(valor.size(), ancho);
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = valor[i].unicode();
            m_linea += c < 0x100 ? static_cast<char>(c) : '?';
        }
        m_linea.append(ancho - n, ' ');
        return *this;
    }
    Registro &numero(qint64 valor, int ancho) {
        const QString cifras = campoNumero(valor, ancho); // whole, should it be longer
        return texto(cifras, static_cast<int>(std::max<qsizetype>(cifras.size(), ancho)));
    }
    Registro &fecha(const QDate &valor) { return texto(valor.toString(QStringLiteral("yyyyMMdd")), 8); }
    Registro &blancos(int ancho) { return texto({}, ancho); }
    QByteArray linea() {
        if (m_linea.size() > kLongitudRegistro)
            m_linea.truncate(kLongitudRegistro);
        m_linea.append(kLongitudRegistro - m_linea.size(), ' ');
        m_linea += "\r\n";
        return std::move(m_linea);
    }

private:
    QByteArray m_linea;
};

// Names and addresses: file characters without "." or ",".
QString nombreOSenas(const QString &texto) {
    return textoSepa(sinPuntosNiComas(texto));
}

// The descriptions joined by one space; blank ones are left out so they leave no run of spaces.
// File characters are made once for the joined text: they go character by character.
QString conceptoAdeudo(const QStringList &conceptos) {
    QStringList partes;
    for (const QString &concepto : conceptos.mid(0, kConceptosPorAdeudo)) {
        if (!concepto.trimmed().isEmpty())
            partes << concepto.trimmed();
    }
    return textoSepa(partes.join(u' '));
}

// Also the IBAN of each debit's account, in order, made once for the check and the file.
QString compruebaAcreedor(const RemesaSepa &remesa, const IdentificadorAcreedor &identificador,
                          QStringList &ibans) {
    if (!identificador.valido())
        return identificador.error;
    if (remesa.acreedor.nombre.trimmed().isEmpty())
        return QStringLiteral("Falta el nombre del acreedor");
    if (ibanCuenta(remesa.acreedor.cuenta).isEmpty())
        return QStringLiteral("Los datos bancarios del acreedor no son correctos");
    if (!remesa.fechaCargo.isValid())
        return QStringLiteral("Falta la fecha de cargo");
    if (remesa.adeudos.isEmpty())
        return QStringLiteral("No hay adeudos en la remesa");
    ibans.reserve(remesa.adeudos.size());
    for (const AdeudoSepa &adeudo : remesa.adeudos) {
        ibans << ibanCuenta(adeudo.cuenta);
        const QString problema = compruebaAdeudo(adeudo, ibans.last());
        if (!problema.isEmpty())
            return QStringLiteral("Alumno %1: %2").arg(adeudo.codigoAlumno.trimmed(), problema);
    }
    return {};
}

class Escritor {
public:
    Escritor(const RemesaSepa &remesa, const QStringList &ibans, const QString &identificador,
             const QDateTime &momento)
        : m_remesa(remesa), m_ibans(ibans), m_acreedor(remesa.acreedor), m_identificador(identificador),
          m_version(versionCuaderno(remesa.esquema)), m_momento(momento),
          m_inicioReferencia(momento.toString(QStringLiteral("yyyyMMdd-hhmmsszzz-"))) {}

    // Written into one buffer of the file's size: a file of thousands of debits is megabytes, and
    // every copy of it costs as much again.
    QByteArray fichero() {
        QByteArray bytes;
        bytes.reserve((m_remesa.adeudos.size() + 5) * (kLongitudRegistro + 2));
        bytes += presentador();
        bytes += acreedorYFechaCargo();
        for (qsizetype i = 0; i < m_remesa.adeudos.size(); ++i)
            bytes += individual(m_remesa.adeudos[i], m_ibans[i]);
        bytes += totalesFechaCargo();
        bytes += totalesAcreedor();
        bytes += totalesFichero();
        return bytes;
    }

private:
    QString nombreAcreedor() const { return campoTexto(nombreOSenas(m_acreedor.nombre), 35); }

    QByteArray presentador() const {
        const QString identificacionFichero = QStringLiteral("PRE") +
                                              m_momento.toString(QStringLiteral("yyyyMMddhhmmss")) +
                                              campoNumero(m_momento.time().msec(), 5) +
                                              campoTexto(m_identificador.mid(4), 13); // suffix and NIF
        return Registro()
            .texto(QStringLiteral("01"), 2)
            .texto(m_version, 5)
            .texto(QStringLiteral("001"), 3)
            .texto(m_identificador, 35)
            .texto(nombreAcreedor(), 70)
            .fecha(m_momento.date())
            .texto(identificacionFichero, 35)
            .texto(rellenaceros(m_acreedor.cuenta.entidad.trimmed(), 4), 4)
            .texto(rellenaceros(m_acreedor.cuenta.oficina.trimmed(), 4), 4)
            .linea();
    }

    QByteArray acreedorYFechaCargo() const {
        const QString direccion2 = campoTexto(textoSepa(m_acreedor.codigoPostal.trimmed()), 5) + u' ' +
                                   nombreOSenas(m_acreedor.poblacion);
        return Registro()
            .texto(QStringLiteral("02"), 2)
            .texto(m_version, 5)
            .texto(QStringLiteral("002"), 3)
            .texto(m_identificador, 35)
            .fecha(m_remesa.fechaCargo)
            .texto(nombreAcreedor(), 70)
            .texto(campoTexto(nombreOSenas(m_acreedor.direccion), 35), 50)
            .texto(campoTexto(direccion2, 41), 50)
            .texto(campoTexto(nombreOSenas(m_acreedor.provincia), 20), 40)
            .texto(QStringLiteral("ES"), 2)
            .texto(ibanCuenta(m_acreedor.cuenta), 34)
            .linea();
    }

    QByteArray individual(const AdeudoSepa &adeudo, const QString &iban) {
        ++m_adeudos;
        m_totalCentimos += adeudo.importeCentimos;
        const QString referenciaAdeudo = m_inicioReferencia + campoNumero(m_adeudos, 16);
        const QString titular =
            adeudo.titularCuenta.trimmed().isEmpty() ? adeudo.nombreAlumno : adeudo.titularCuenta;
        return Registro()
            .texto(QStringLiteral("03"), 2)
            .texto(m_version, 5)
            .texto(QStringLiteral("003"), 3)
            .texto(referenciaAdeudo, 35)
            .texto(referenciaMandato(adeudo.codigoAlumno), 35)
            .texto(QStringLiteral("RCUR"), 4)
            .blancos(4) // category purpose
            .numero(adeudo.importeCentimos, 11)
            .fecha(fechaFirmaMandato(adeudo.fechaAlta))
            .blancos(11) // BIC: the IBAN alone identifies a Spanish account
            .texto(campoTexto(nombreOSenas(titular.trimmed()), 35), 70)
            .texto(nombreOSenas(adeudo.domicilio.trimmed()), 50)
            .blancos(90) // address lines 2 and 3
            .texto(QStringLiteral("ES"), 2)
            .blancos(72)                   // debtor type and identification
            .texto(QStringLiteral("A"), 1) // the account is an IBAN
            .texto(iban, 34)
            .blancos(4) // purpose
            .texto(conceptoAdeudo(adeudo.conceptos), 140)
            .linea();
    }

    QByteArray totalesFechaCargo() const {
        return Registro()
            .texto(QStringLiteral("04"), 2)
            .texto(m_identificador, 35)
            .fecha(m_remesa.fechaCargo)
            .numero(m_totalCentimos, 17)
            .numero(m_adeudos, 8)
            .numero(m_adeudos + 2, 10) // with its 02 and this 04
            .linea();
    }

    QByteArray totalesAcreedor() const {
        return Registro()
            .texto(QStringLiteral("05"), 2)
            .texto(m_identificador, 35)
            .numero(m_totalCentimos, 17)
            .numero(m_adeudos, 8)
            .numero(m_adeudos + 3, 10) // with 02, 04 and this 05
            .linea();
    }

    QByteArray totalesFichero() const {
        return Registro()
            .texto(QStringLiteral("99"), 2)
            .numero(m_totalCentimos, 17)
            .numero(m_adeudos, 8)
            .numero(m_adeudos + 5, 10) // every record, 01 and this 99 included
            .linea();
    }

    const RemesaSepa &m_remesa;
    const QStringList &m_ibans; // of the debits, in order
    const AcreedorSepa &m_acreedor;
    const QString m_identificador;
    const QString m_version;
    const QDateTime m_momento;
    const QString m_inicioReferencia; // of every debit reference: the moment of the file
    qint64 m_adeudos = 0;
    qint64 m_totalCentimos = 0;
};

} // namespace

ContenidoSepa contenidoSepa1914(const RemesaSepa &remesa, const QDateTime &momento) {
    const IdentificadorAcreedor identificador =
        identificadorAcreedor(remesa.acreedor.nif, remesa.acreedor.sufijo);
    QStringList ibans;
    const QString problema = compruebaAcreedor(remesa, identificador, ibans);
    if (!problema.isEmpty())
        return {{}, problema};
    return {Escritor(remesa, ibans, identificador.identificador, momento).fichero(), {}};
}
