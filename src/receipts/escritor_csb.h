#pragma once

#include "receipts/publicador_fichero.h"
#include "receipts/registro_fijo.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

// The direct-debit files of the Spanish banks' CSB layouts (Cuaderno 19 and Cuaderno 58): records
// of 162 characters and the line end, in the order the layouts require. The caller fills the data,
// calls one operation per record group (Abrir, CabeceraPresentador; per ordenante IniciaOrdenante,
// its data, CabeceraOrdenante, per debit its data and Individual, then TotalOrdenante; at the end
// TotalGeneral), and the writer checks, formats and writes each record. The file reaches its folder
// in TotalGeneral, and only when no check failed: a file with errors never goes to the bank.
//
// Validation errors (CodigoError):
//   presenter  1 NIF missing or longer than 9, 2 name, 4 entity, 5 office, 6 record length;
//   ordenante 10 NIF missing or longer than 9, 13 name, 14 entity, 15 office, 17 account missing or
//             its control digits wrong, 18 record length;
//   debit     21 reference, 22 holder's name, 23 entity, 24 office, 26 account missing or its control
//             digits wrong, 27 no pesetas, 28 no euros (or a negative amount), 29 an amount that does
//             not fit its 10 digits, 210 procedure 2 with optional concepts, 211 procedure 1 with a
//             domicile, 212 no due date where the layout needs one; 200 to 208 record lengths;
//   totals    30 and 40 record lengths, 31 and 41 an ordenante's or the file's total that does not
//             fit its 10 digits.

enum TProcedimiento { prPrimero, prSegundo };

// A validation error when neither EnCasoError nor Depura lets the file go on, or a file that cannot
// be written.
class ErrorCsb : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the office is told of a validation error.
QString textoErrorCsb(int codigo);

// What tells one CSB layout from another: the record codes (without the "5" or "0" prefix) and the
// fields where they differ.
struct NormaCsb {
    QString nomFichero; // the file name when none is given
    QString presentador;
    QString ordenante;
    QString individual;
    std::array<QString, 5> opcionales; // the optional concept records
    QString domicilio;
    QString totalOrdenante;
    QString totalGeneral;
    QString codigoProcedimiento;   // what IniciaOrdenante leaves in CodigoProcedimiento
    bool fechaCargoEnOrdenante;    // positions 23-28 of the ordenante header (else blank)
    bool vencimientoEnIndividual;  // positions 155-160 of the debit, and a due date required
    bool domicilioDeudor;          // the domicile record of Cuaderno 58 (else that of Cuaderno 19)
};

class EscritorCsb {
public:
    virtual ~EscritorCsb();
    EscritorCsb(const EscritorCsb &) = delete;
    EscritorCsb &operator=(const EscritorCsb &) = delete;

    using TNotifyEvent = std::function<void(EscritorCsb &sender)>;
    using TFinalizarEvent =
        std::function<void(EscritorCsb &sender, const QString &nif, const QString &nombre, const QString &total)>;

    QString NomFichero;   // the path of the file; taken, it becomes "_2", "_3"... (never overwritten)
    bool Euros = true;    // amounts in euros (record prefix "5") or pesetas ("0")
    bool Depura = false;  // on a validation error without EnCasoError: go on instead of stopping
    TNotifyEvent EnCasoError; // called on each validation error

    // Presenter.
    QString NIFPresentador;
    QString SufijoPresentador;
    QString NombrePresentador;
    QString EntidadReceptora;
    QString OficinaReceptora;
    QDate FechaConfeccion;
    QDate FechaCargo;

    // Ordenante: the creditor whose debits follow.
    QString NIFOrdenante;
    QString SufijoOrdenante;
    QString NombreOrdenante;
    QString EntidadOrdenante;
    QString OficinaOrdenante;
    QString DCOrdenante;
    QString CuentaOrdenante;
    QString CodigoProcedimiento;

    // One debit.
    QString Referencia; // the debtor's reference
    QString NombreTitular;
    QString EntidadTitular;
    QString OficinaTitular;
    QString DCTitular;
    QString CuentaTitular;
    double Importe = 0; // euros
    qint32 ImportePesetas = 0;
    QString ReferenciaInterna;
    QString Concepto;
    QString ConceptoExtra; // kept with the debit; no record of the layouts has a place for it
    std::array<QString, 15> Conceptos; // three per optional concept record
    QString NombreDomicilio;
    QString Domicilio;
    QString Plaza;
    QString CodigoPostal;

    QString FinLinea; // after every record; CR LF when empty
    // After the file is in its folder: the NIF and name of the last ordenante and the file's total.
    TFinalizarEvent AlFinalizar;

    int CodigoError() const { return m_codigoError; }
    bool HayError() const { return m_hayError; }
    // The validation errors of this file so far.
    int Errores() const { return m_errores; }
    // Where TotalGeneral put the file; empty until then, or when the file had errors.
    QString RutaPublicada() const { return m_rutaPublicada; }

    void Abrir();
    void CabeceraPresentador();
    void IniciaOrdenante();
    void CabeceraOrdenante();
    void Individual();
    void IniciaIndividual();
    void TotalOrdenante();
    void TotalGeneral();

protected:
    explicit EscritorCsb(NormaCsb norma);

    // Records the error and tells EnCasoError; without it and without Depura the file is given up
    // and ErrorCsb thrown. Otherwise the record is still written.
    virtual void ErrorGeneracion(int codigo);

    // What a layout's own properties hold.
    TProcedimiento m_procedimiento = prPrimero;
    QDate m_fechaVencimiento;
    QString m_localidadOrdenante;
    QString m_provinciaOrdenante;
    QDate m_fechaCredito;

private:
    RegistroFijo registro(const QString &codigo) const;
    // `delOrdenante`: the record counts among the current ordenante's records.
    void escribe(const RegistroFijo &registro, int errorLongitud, bool delOrdenante = true);
    void individualObligatorio();
    void conceptosOpcionales();
    void domicilio();
    bool hayDomicilio() const;
    bool segundoProcedimiento() const;
    qint64 importeCentimos() const;

    NormaCsb m_norma;
    QChar m_prefijo = u'5';
    QByteArray m_bytes;
    std::optional<PublicadorFichero> m_publicador;
    QString m_rutaPublicada;
    int m_codigoError = 0;
    bool m_hayError = false;
    int m_errores = 0;
    bool m_abierto = false;

    // Per file.
    qint64 m_ordenantes = 0;
    qint64 m_registros = 0;
    qint64 m_adeudos = 0;
    qint64 m_total = 0; // cents or pesetas
    // Per ordenante.
    qint64 m_registrosOrdenante = 0;
    qint64 m_adeudosOrdenante = 0;
    qint64 m_totalOrdenante = 0;
    QString m_ultimoNif;
    QString m_ultimoNombre;
};
