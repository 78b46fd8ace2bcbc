/*
 * Builds a direct-debit file in memory as fixed-width records and publishes it only if no check
 * failed. Each record operation checks its fields, reports failures through ErrorGeneracion, lays
 * out a record begun by registro and passes it to escribe, which appends and counts it. A debit
 * adds to two sets of counters: TotalOrdenante writes and resets the ordenante's, and TotalGeneral
 * writes the file's. Individual and TotalOrdenante also clear the data they used, so the caller
 * fills the fields again for the next debit or ordenante, while the presenter's stay.
 */
#include "receipts/escritor_csb.h"

#include "data/helpers_cuentas.h"
#include "data/helpers_texto.h"
#include "data/identificador_acreedor.h"
#include "receipts/sepa_remesa.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kLongitudRegistro = 162;
// Leaves exactly two bytes for FinLinea: a lone "\n" would make 163 and every record would report
// its length error.
constexpr int kLongitudConFin = 164;
constexpr int kAnchoImporte = 10;
constexpr qint64 kMayorImporte = 9'999'999'999; // ten digits: 99.999.999,99 euros
const QString kMarcaTemporal = QStringLiteral("csb");
const QString kFinLineaPorDefecto = QStringLiteral("\r\n");

constexpr int kAnchoNif = 9;

// The NIF goes in its normal form (normalizaNif: "b-85.626.240" is "B85626240"); one that does not
// fit its 9 characters is an error, never cut.
bool nifValido(const QString &nif) {
    const QString normalizado = normalizaNif(nif);
    return !normalizado.isEmpty() && normalizado.size() <= kAnchoNif;
}

bool vacio(const QString &texto) { return texto.trimmed().isEmpty(); }

// Zero fits, which lets an empty total be written; Individual rejects a zero debit on its own.
bool cabeImporte(qint64 importe) { return importe >= 0 && importe <= kMayorImporte; }

} // namespace

// Codes without a case, among them the record lengths 6, 18, 30, 40 and 200 to 208, take the
// default text, which shows the number.
QString textoErrorCsb(int codigo) {
    switch (codigo) {
    case 1:
        return QStringLiteral("Falta el NIF del presentador o tiene más de 9 caracteres");
    case 2:
        return QStringLiteral("Falta el nombre del presentador");
    case 4:
        return QStringLiteral("Falta la entidad receptora");
    case 5:
        return QStringLiteral("Falta la oficina receptora");
    case 10:
        return QStringLiteral("Falta el NIF del ordenante o tiene más de 9 caracteres");
    case 13:
        return QStringLiteral("Falta el nombre del ordenante");
    case 14:
        return QStringLiteral("Falta la entidad del ordenante");
    case 15:
        return QStringLiteral("Falta la oficina del ordenante");
    case 17:
        return QStringLiteral("La cuenta del ordenante falta o sus dígitos de control no corresponden");
    case 21:
        return QStringLiteral("Falta la referencia del adeudo");
    case 22:
        return QStringLiteral("Falta el nombre del titular");
    case 23:
        return QStringLiteral("Falta la entidad del titular");
    case 24:
        return QStringLiteral("Falta la oficina del titular");
    case 26:
        return QStringLiteral("La cuenta del titular falta o sus dígitos de control no corresponden");
    case 27:
    case 28:
        return QStringLiteral("El importe debe ser mayor que cero");
    case 29:
        return QStringLiteral("El importe no cabe en el fichero");
    case 31:
        return QStringLiteral("El total del ordenante no cabe en el fichero");
    case 41:
        return QStringLiteral("El total del fichero no cabe en el fichero");
    case 210:
        return QStringLiteral("El segundo procedimiento no admite conceptos opcionales");
    case 211:
        return QStringLiteral("El primer procedimiento no admite domicilio");
    case 212:
        return QStringLiteral("Falta la fecha de vencimiento");
    default:
        return QStringLiteral("Registro de longitud incorrecta (error %1)").arg(codigo);
    }
}

// NomFichero is declared before m_norma, so it is initialized first and copies the name before
// `norma` is moved from. The body reads m_norma for the same reason.
EscritorCsb::EscritorCsb(NormaCsb norma) : NomFichero(norma.nomFichero), m_norma(std::move(norma)) {
    CodigoProcedimiento = m_norma.codigoProcedimiento;
}

EscritorCsb::~EscritorCsb() = default;

// Starts a new file and resets the counters and errors of the previous one. It also clears the
// ordenante's and the debit's data, so those must be filled in afterwards; the presenter's data
// and the dates are kept and may be set before.
void EscritorCsb::Abrir() {
    m_hayError = false;
    m_codigoError = 0;
    m_errores = 0;
    m_rutaPublicada.clear();
    m_bytes.clear();
    const QFileInfo fichero(NomFichero);
    if (vacio(fichero.fileName()))
        throw ErrorCsb("Falta el nombre del fichero");
    if (!fichero.dir().exists())
        throw ErrorCsb(QStringLiteral("No existe la carpeta %1")
                           .arg(QDir::toNativeSeparators(fichero.dir().path()))
                           .toStdString());
    m_publicador.emplace(fichero.dir().path(), fichero.fileName(), kMarcaTemporal);
    m_abierto = true;
    m_ordenantes = m_registros = m_adeudos = m_total = 0;
    IniciaOrdenante();
    IniciaIndividual();
    if (FinLinea.isEmpty())
        FinLinea = kFinLineaPorDefecto;
    // The prefix is fixed here, but amounts consult Euros at each debit, so Euros must not change
    // until TotalGeneral is done.
    m_prefijo = Euros ? u'5' : u'0';
}

// EnCasoError takes precedence over Depura. When either lets the file go on, the error still
// counts in m_errores, which makes TotalGeneral publish nothing. An operation may report several
// errors; m_codigoError keeps the last. m_hayError is reset at the start of each record operation,
// so it speaks only of the latest one.
void EscritorCsb::ErrorGeneracion(int codigo) {
    m_codigoError = codigo;
    m_hayError = true;
    ++m_errores;
    if (EnCasoError) {
        EnCasoError(*this);
        return;
    }
    if (Depura)
        return;
    // The file is given up: with m_abierto false, escribe throws until Abrir is called again.
    m_abierto = false;
    m_bytes.clear();
    m_publicador.reset();
    throw ErrorCsb("Error en la generación del fichero");
}

RegistroFijo EscritorCsb::registro(const QString &codigo) const {
    RegistroFijo r(kLongitudRegistro);
    r.texto(m_prefijo + codigo, 4);
    return r;
}

// `errorLongitud` is the code to report if a field did not fit or the length is wrong. If
// ErrorGeneracion returns, the record is appended and counted all the same, so the later totals
// agree with what was written.
void EscritorCsb::escribe(const RegistroFijo &registro, int errorLongitud, bool delOrdenante) {
    if (!m_abierto)
        throw ErrorCsb("El fichero no está abierto");
    const QByteArray bytes = registro.contenido() + FinLinea.toLatin1();
    if (!registro.cabe() || bytes.size() != kLongitudConFin)
        ErrorGeneracion(errorLongitud);
    m_bytes += bytes;
    ++m_registros;
    if (delOrdenante)
        ++m_registrosOrdenante;
}

void EscritorCsb::CabeceraPresentador() {
    m_hayError = false;
    if (!nifValido(NIFPresentador))
        ErrorGeneracion(1);
    if (vacio(NombrePresentador))
        ErrorGeneracion(2);
    if (vacio(EntidadReceptora))
        ErrorGeneracion(4);
    if (vacio(OficinaReceptora))
        ErrorGeneracion(5);
    // The widths, with the 4 of the record code, must add up to 162: 4+9+3+6+6+40+20+4+4+66. A
    // change to one field has to be made up in the blanks.
    RegistroFijo r = registro(m_norma.presentador);
    r.campo(normalizaNif(NIFPresentador), u'D', 9, u' ')
        .campo(SufijoPresentador, u'I', 3, u'0')
        .fechaCorta(FechaConfeccion)
        .blancos(6)
        .campo(NombrePresentador, u'D', 40, u' ')
        .blancos(20)
        .campo(EntidadReceptora, u'I', 4, u'0')
        .campo(OficinaReceptora, u'I', 4, u'0')
        .blancos(66);
    escribe(r, 6, false);
}

// Zeroes the ordenante's counters as well as its data, so calling it between CabeceraOrdenante and
// TotalOrdenante would lose the debits already added. SufijoOrdenante is not cleared and carries
// over to the next ordenante.
void EscritorCsb::IniciaOrdenante() {
    m_totalOrdenante = 0;
    m_adeudosOrdenante = 0;
    m_registrosOrdenante = 0;
    NIFOrdenante.clear();
    NombreOrdenante.clear();
    EntidadOrdenante.clear();
    OficinaOrdenante.clear();
    DCOrdenante.clear();
    CuentaOrdenante.clear();
    m_localidadOrdenante.clear();
    m_provinciaOrdenante.clear();
    CodigoProcedimiento = m_norma.codigoProcedimiento;
}

// The NIF and suffix must stay set after this call, because every debit record and the ordenante's
// total repeat them.
void EscritorCsb::CabeceraOrdenante() {
    m_hayError = false;
    if (!nifValido(NIFOrdenante))
        ErrorGeneracion(10);
    if (vacio(NombreOrdenante))
        ErrorGeneracion(13);
    if (vacio(EntidadOrdenante))
        ErrorGeneracion(14);
    if (vacio(OficinaOrdenante))
        ErrorGeneracion(15);
    if (vacio(CuentaOrdenante) ||
        !digitosControlCorrectos({EntidadOrdenante, OficinaOrdenante, DCOrdenante, CuentaOrdenante}))
        ErrorGeneracion(17);
    RegistroFijo r = registro(m_norma.ordenante);
    r.campo(normalizaNif(NIFOrdenante), u'D', 9, u' ')
        .campo(SufijoOrdenante, u'I', 3, u'0')
        .fechaCorta(FechaConfeccion);
    // Both branches take six columns, so the name starts at the same position in either layout.
    if (m_norma.fechaCargoEnOrdenante)
        r.fechaCorta(FechaCargo);
    else
        r.blancos(6);
    r.campo(NombreOrdenante, u'D', 40, u' ')
        .campo(EntidadOrdenante, u'I', 4, u'0')
        .campo(OficinaOrdenante, u'I', 4, u'0')
        .campo(DCOrdenante, u'I', 2, u'0')
        .campo(CuentaOrdenante, u'I', 10, u'0')
        .blancos(8)
        .campo(CodigoProcedimiento, u'I', 2, u' ')
        .blancos(64);
    escribe(r, 18);
}

// Referencia and m_fechaVencimiento are not cleared; they carry over to the next debit unless set
// again.
void EscritorCsb::IniciaIndividual() {
    NombreTitular.clear();
    EntidadTitular.clear();
    OficinaTitular.clear();
    DCTitular.clear();
    CuentaTitular.clear();
    Importe = 0;
    ImportePesetas = 0;
    ReferenciaInterna.clear();
    Concepto.clear();
    ConceptoExtra.clear();
    for (QString &texto : Conceptos)
        texto.clear();
    NombreDomicilio.clear();
    Domicilio.clear();
    Plaza.clear();
    CodigoPostal.clear();
    m_fechaCredito = {};
}

bool EscritorCsb::segundoProcedimiento() const {
    return m_procedimiento == prSegundo;
}

// A name alone asks for a domicile record only where that record has a name field; the
// domicilioDeudor form has none.
bool EscritorCsb::hayDomicilio() const {
    return !vacio(Domicilio) || !vacio(Plaza) || !vacio(CodigoPostal) ||
           (!m_norma.domicilioDeudor && !vacio(NombreDomicilio));
}

// Pesetas have no decimals, so ImportePesetas is used as it is; the result is in cents or in
// pesetas according to Euros.
qint64 EscritorCsb::importeCentimos() const {
    return Euros ? importeEnCentimos(Importe) : ImportePesetas;
}

// Checks the whole debit first, then writes the obligatory record, the optional concepts and the
// domicile, in that order. If a check throws, nothing of this debit has been written or added and
// its fields keep their values.
void EscritorCsb::Individual() {
    m_hayError = false;
    if (vacio(Referencia))
        ErrorGeneracion(21);
    if (vacio(NombreTitular))
        ErrorGeneracion(22);
    if (vacio(EntidadTitular))
        ErrorGeneracion(23);
    if (vacio(OficinaTitular))
        ErrorGeneracion(24);
    if (vacio(CuentaTitular) || !digitosControlCorrectos({EntidadTitular, OficinaTitular, DCTitular, CuentaTitular}))
        ErrorGeneracion(26);
    const qint64 importe = importeCentimos();
    if (importe <= 0)
        ErrorGeneracion(Euros ? 28 : 27);
    else if (!cabeImporte(importe))
        ErrorGeneracion(29);
    const bool hayConceptos =
        !vacio(ConceptoExtra) || std::any_of(Conceptos.cbegin(), Conceptos.cend(), [](const QString &t) { return !vacio(t); });
    // A layout with a due date requires a valid one and has no limits by procedure. In the others,
    // procedure 2 excludes concepts and procedure 1 excludes a domicile. ConceptoExtra counts as a
    // concept here even though no record carries it.
    if (m_norma.vencimientoEnIndividual) {
        if (!m_fechaVencimiento.isValid())
            ErrorGeneracion(212);
    } else if (segundoProcedimiento() && hayConceptos) {
        ErrorGeneracion(210);
    } else if (!segundoProcedimiento() && hayDomicilio()) {
        ErrorGeneracion(211);
    }

    individualObligatorio();
    // An amount left blank in the record stays out of both totals too, but its debit is still
    // counted below because its record was written.
    if (cabeImporte(importe)) {
        m_totalOrdenante += importe;
        m_total += importe;
    }
    ++m_adeudosOrdenante;
    ++m_adeudos;
    // Under procedure 2 the concepts are left out even if error 210 let the debit go on.
    if (m_norma.vencimientoEnIndividual || !segundoProcedimiento())
        conceptosOpcionales();
    if (hayDomicilio())
        domicilio();
    // Comes last, since all the records above read these fields.
    IniciaIndividual();
}

void EscritorCsb::individualObligatorio() {
    const qint64 importe = importeCentimos();
    RegistroFijo r = registro(m_norma.individual);
    r.campo(normalizaNif(NIFOrdenante), u'D', 9, u' ')
        .campo(SufijoOrdenante, u'I', 3, u'0')
        .campo(Referencia, u'D', 12, u' ')
        .campo(NombreTitular, u'D', 40, u' ')
        .campo(EntidadTitular, u'I', 4, u'0')
        .campo(OficinaTitular, u'I', 4, u'0')
        .campo(DCTitular, u'I', 2, u'0')
        .campo(CuentaTitular, u'I', 10, u'0');
    // An amount that does not fit is reported (29) and left blank, never cut.
    if (cabeImporte(importe))
        r.numero(importe, kAnchoImporte);
    else
        r.blancos(kAnchoImporte);
    r.fechaCorta(FechaCargo).campo(ReferenciaInterna, u'D', 10, u' ');
    // 114 columns are filled by now, and each branch adds the remaining 48: 40+6+2, 17+31 or 40+8.
    // The due date thus falls in positions 155 to 160.
    if (m_norma.vencimientoEnIndividual) {
        r.campo(Concepto, u'D', 40, u' ').fechaCorta(m_fechaVencimiento).blancos(2);
        escribe(r, 200);
    } else if (segundoProcedimiento()) {
        r.campo(Concepto, u'D', 17, u' ').blancos(31);
        escribe(r, 207);
    } else {
        r.campo(Concepto, u'D', 40, u' ').blancos(8);
        escribe(r, 200);
    }
}

void EscritorCsb::conceptosOpcionales() {
    // Group i takes Conceptos[3i] to Conceptos[3i+2]; the last, i = 4, takes 12 to 14. A blank
    // group writes no record, and the later groups keep their own record codes instead of moving
    // up. Length errors run from 201 to 205.
    for (int i = 0; i < static_cast<int>(m_norma.opcionales.size()); ++i) {
        const QString *textos = &Conceptos[static_cast<size_t>(i) * 3];
        if (vacio(textos[0]) && vacio(textos[1]) && vacio(textos[2]))
            continue;
        RegistroFijo r = registro(m_norma.opcionales[static_cast<size_t>(i)]);
        r.campo(normalizaNif(NIFOrdenante), u'D', 9, u' ')
            .campo(SufijoOrdenante, u'I', 3, u'0')
            .campo(Referencia, u'D', 12, u' ')
            .campo(textos[0], u'D', 40, u' ')
            .campo(textos[1], u'D', 40, u' ')
            .campo(textos[2], u'D', 40, u' ')
            .blancos(14);
        escribe(r, 201 + i);
    }
}

void EscritorCsb::domicilio() {
    RegistroFijo r = registro(m_norma.domicilio);
    r.campo(normalizaNif(NIFOrdenante), u'D', 9, u' ')
        .campo(SufijoOrdenante, u'I', 3, u'0')
        .campo(Referencia, u'D', 12, u' ');
    // After the 28 columns shared by both forms, each must add 134: 40+35+5+38+2+6+8 here, and
    // 40+40+35+5+14 in the form with the name.
    if (m_norma.domicilioDeudor) {
        r.campo(Domicilio, u'D', 40, u' ')
            .campo(Plaza, u'D', 35, u' ')
            .campo(CodigoPostal, u'D', 5, u' ')
            .campo(m_localidadOrdenante, u'D', 38, u' ')
            .campo(m_provinciaOrdenante, u'I', 2, u'0')
            .fechaCorta(m_fechaCredito)
            .blancos(8);
        escribe(r, 206);
        return;
    }
    if (segundoProcedimiento() && vacio(NombreDomicilio))
        ErrorGeneracion(210);
    r.campo(NombreDomicilio, u'D', 40, u' ')
        .campo(Domicilio, u'D', 40, u' ')
        .campo(Plaza, u'D', 35, u' ')
        .campo(CodigoPostal, u'D', 5, u' ')
        .blancos(14);
    escribe(r, segundoProcedimiento() ? 208 : 206);
}

void EscritorCsb::TotalOrdenante() {
    m_hayError = false;
    ++m_ordenantes;
    const bool cabe = cabeImporte(m_totalOrdenante);
    if (!cabe)
        ErrorGeneracion(31);
    // Saved before IniciaOrdenante clears them, because AlFinalizar reports the last ordenante
    // after the file is published.
    m_ultimoNif = NIFOrdenante;
    m_ultimoNombre = NombreOrdenante;
    RegistroFijo r = registro(m_norma.totalOrdenante);
    r.campo(normalizaNif(NIFOrdenante), u'D', 9, u' ').campo(SufijoOrdenante, u'I', 3, u'0').blancos(72);
    if (cabe)
        r.numero(m_totalOrdenante, kAnchoImporte);
    else
        r.blancos(kAnchoImporte);
    // Its own record counts among the ordenante's records.
    r.blancos(6).numero(m_adeudosOrdenante, 10).numero(m_registrosOrdenante + 1, 10).blancos(38);
    // escribe adds this record to the count only now, hence the +1 above: a header and three
    // single-record debits make 4, and the total says 5.
    escribe(r, 30);
    // Resets the counters, so a next ordenante starts from zero.
    IniciaOrdenante();
}

// Closes the file. The record count covers the whole file, including the presenter's record and
// this one: 1 + 5 + 1 gives 7 for a single ordenante of five records.
void EscritorCsb::TotalGeneral() {
    m_hayError = false;
    const bool cabe = cabeImporte(m_total);
    if (!cabe)
        ErrorGeneracion(41);
    RegistroFijo r = registro(m_norma.totalGeneral);
    r.campo(normalizaNif(NIFPresentador), u'D', 9, u' ')
        .campo(SufijoPresentador, u'I', 3, u'0')
        .blancos(52)
        .numero(m_ordenantes, 4)
        .blancos(16);
    if (cabe)
        r.numero(m_total, kAnchoImporte);
    else
        r.blancos(kAnchoImporte);
    r.blancos(6).numero(m_adeudos, 10).numero(m_registros + 1, 10).blancos(38);
    escribe(r, 40, false);
    // Closed before publishing, so no record can be added afterwards without a new Abrir.
    m_abierto = false;

    // Ends without an exception and without calling AlFinalizar; the caller learns of it from
    // Errores() or from an empty RutaPublicada().
    if (m_errores > 0) {
        m_publicador.reset();
        m_bytes.clear();
        return;
    }
    // publish runs only if write succeeded; a failure of either leaves RutaPublicada() empty and
    // AlFinalizar uncalled.
    if (!m_publicador->write(m_bytes) || !m_publicador->publish())
        throw ErrorCsb(m_publicador->error().toStdString());
    // Taken from the publisher because the name may differ from NomFichero when that one was
    // taken.
    m_rutaPublicada = m_publicador->rutaPublicada();
    m_bytes.clear();
    if (AlFinalizar) {
        // The total as the amount field had it before its point was removed.
        const QString total =
            Euros ? QStringLiteral("%1.%2").arg(m_total / 100).arg(m_total % 100, 2, 10, QChar(u'0')).rightJustified(10)
                  : QString::number(m_total);
        // In euros, 100005 cents arrive as "1000.05", padded on the left to ten characters; the
        // cents always have two digits. In pesetas the number comes without padding.
        AlFinalizar(*this, m_ultimoNif, m_ultimoNombre, total);
    }
}
