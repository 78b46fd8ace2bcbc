/*
 * Inserts, finds, changes and deletes the rows that receipts and remittances own in the table
 * caixa. Inserts share one table and one set of field pointers, both made by the first anota and
 * kept for the object's life. Each deletion or change opens a table of its own, narrows it with an
 * index range and, where the index is not enough, a filter, and acts on the rows left. Those
 * searches go by the type, series, number and remittance that anota stored, so both sides must
 * agree on these values.
 */
#include "backoffice/caja_automatica.h"

#include "backoffice/cuenta_caja.h"
#include "data/filas.h"
#include "data/helpers_cuentas.h"
#include "engine/table.h"

namespace {

const QString kCaja = QStringLiteral("caixa");
const QString kAutomatica = QStringLiteral("C");

// The series is trimmed and the number printed without decimals, with no space between them:
// series "A ", number 123 and name "ANA" after "COBRO REC PEND " give "COBRO REC PEND A123 ANA".
QString conceptoConRecibo(const QString& inicio, const QString& serie, double numero, const QString& nombre)
{
    return inicio + serie.trimmed() + QString::number(numero, 'f', 0) + QLatin1Char(' ') + nombre;
}

} // namespace

QString nombreMesMayusculas(int mes)
{
    static const char* const kMeses[] = {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO",
                                         "AGOSTO", "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(kMeses[mes - 1]) : QString();
}

// The pointers lead into the table given to the constructor, which must outlive them. In the class
// m_campos is declared after m_caja, so it is destroyed first.
struct CajaAutomatica::Campos {
    explicit Campos(engine::Table& caja)
    {
        const auto campo = [&caja](const char* nombre) { return &caja.field(QString::fromLatin1(nombre)); };
        tipo = campo("Tipo");
        fecha = campo("Fecha");
        concepto = campo("Concept");
        debe = campo("Debe");
        haber = campo("Haber");
        cuenta = campo("Cuenta");
        tipoCuenta = campo("Tipocta");
        codigo = campo("Codigo");
        serie = campo("Serie");
        numero = campo("Numero");
        formaPago = campo("Fpago");
        profesor = campo("Prof");
        contabilizado = campo("Contabil");
        numeroMes = campo("Nmes");
        mes = campo("Mes");
        remesa = campo("Remesa");
    }
    engine::Field *tipo, *fecha, *concepto, *debe, *haber, *cuenta, *tipoCuenta, *codigo, *serie, *numero, *formaPago,
        *profesor, *contabilizado, *numeroMes, *mes, *remesa;
};

CajaAutomatica::CajaAutomatica(engine::Database& curso) : m_curso(curso) {}

// Defined here because the unique_ptr members need the complete types Table and Campos to delete
// them, and the header only declares both.
CajaAutomatica::~CajaAutomatica() = default;

void CajaAutomatica::anota(const MovimientoCaja& m)
{
    // -1 means not read yet. A length of 0 is a valid answer (no parameters), so it is kept and
    // not read again.
    if (m_longitudCuenta < 0)
        m_longitudCuenta = longitudCuentaCaja(m_curso);
    const QString cuenta = subcuentaalumno(m.alumno, m_longitudCuenta);
    // The table is opened by the first row written, so an object used only for deletions never
    // opens this one.
    if (!m_caja) {
        m_caja = std::make_unique<engine::Table>(m_curso, kCaja);
        m_caja->open();
        m_campos = std::make_unique<Campos>(*m_caja);
    }
    engine::Table& caja = *m_caja;
    const Campos& c = *m_campos;
    caja.append();
    try {
        c.tipo->setValue(kAutomatica);
        c.fecha->setValue(m.fecha);
        ponTexto(*c.concepto, m.concepto);
        // Zero amounts are not written, so a plain collection fills Debe and leaves Haber as
        // append left it.
        if (m.debe != 0)
            c.debe->setValue(m.debe);
        if (m.haber != 0)
            c.haber->setValue(m.haber);
        ponTexto(*c.cuenta, cuenta);
        c.tipoCuenta->setValue(QStringLiteral("A"));
        ponTexto(*c.codigo, m.alumno);
        ponTexto(*c.serie, m.serie);
        c.numero->setValue(m.numero);
        c.formaPago->setValue(m.formaPago);
        c.profesor->setValue(m.profesor);
        c.contabilizado->setValue(QStringLiteral("N"));
        if (const QString mes = nombreMesMayusculas(m.mes); !mes.isEmpty()) {
            c.numeroMes->setValue(m.mes);
            c.mes->setValue(mes);
        }
        if (m.remesa != 0)
            c.remesa->setValue(m.remesa);
        caja.post();
    } catch (...) {
        // The half-filled row is dropped because the table stays open for later calls; the error
        // then goes on, so that the caller can undo its whole transaction.
        caja.cancel();
        throw;
    }
}

int CajaAutomatica::borra(const QString& serie, double numero)
{
    engine::Table caja(m_curso, kCaja);
    caja.open();
    caja.setIndexName(QStringLiteral("sernum")); // Tipo, Numero, Serie
    // The values follow the order of the index fields, number before series. The same key at both
    // ends leaves just the rows of one receipt.
    const QVariantList clave{kAutomatica, numero, serie};
    caja.setRange(clave, clave);
    return caja.deleteAll();
}

int CajaAutomatica::borraRango(const QString& serie, double desde, double hasta)
{
    if (desde > hasta)
        return 0;
    engine::Table caja(m_curso, kCaja);
    caja.setIndexName(QStringLiteral("sernum")); // Tipo, Numero, Serie: the series is a filter
    caja.open();
    // The range can bound only Tipo and Numero, as Serie comes last in the index: from 10 to 20 in
    // series A it also takes in number 15 of series B, which the filter then drops.
    caja.setRange({kAutomatica, desde}, {kAutomatica, hasta});
    caja.setFilter([serie](const engine::RowView& fila) { return fila.asString(QStringLiteral("Serie")) == serie; });
    caja.setFiltered(true);
    return caja.deleteAll();
}

int CajaAutomatica::borraRemesa(double remesa)
{
    // 0 means no remittance, and anota leaves Remesa unwritten for it, so there is no set of rows
    // to delete.
    if (remesa == 0)
        return 0;
    engine::Table caja(m_curso, kCaja);
    caja.open();
    caja.setIndexName(QStringLiteral("iremesa"));
    caja.setRange({remesa}, {remesa});
    return caja.deleteAll();
}

// On true the table is left standing on the row found, and the callers delete or edit that current
// row; on false there is no row to act on.
bool CajaAutomatica::buscaDeRemesa(engine::Table& caja, const QString& serie, double numero, double remesa,
                                   double importe)
{
    caja.setIndexName(QStringLiteral("iremesa"));
    caja.open();
    caja.setRange({remesa}, {remesa});
    const QString serieBuscada = serie.trimmed();
    caja.setFilter([serieBuscada, numero](const engine::RowView& fila) {
        return fila.asString(QStringLiteral("Tipo")) == kAutomatica && fila.asFloat(QStringLiteral("Numero")) == numero &&
               fila.asString(QStringLiteral("Serie")).trimmed() == serieBuscada;
    });
    caja.setFiltered(true);
    if (caja.isEmpty())
        return false;
    // Amounts are compared in whole cents, so a stored 30.099999 still matches 30.10 (3010 both).
    // The first match returns at once, which leaves the cursor on it.
    for (caja.first(); !caja.eof(); caja.next())
        if (qRound64(caja.field(QStringLiteral("Debe")).asFloat() * 100) == qRound64(importe * 100))
            return true;
    // No amount matched and the loop has run to the end, so the cursor goes back to a real row
    // before the caller uses it.
    caja.first();
    return true;
}

bool CajaAutomatica::borraDeRemesa(const QString& serie, double numero, double remesa, double importe)
{
    if (remesa == 0)
        return false;
    engine::Table caja(m_curso, kCaja);
    if (!buscaDeRemesa(caja, serie, numero, remesa, importe))
        return false;
    // Only the current row goes: two rows of the same receipt and amount need two calls.
    caja.deleteRecord();
    return true;
}

bool CajaAutomatica::cambiaImporteDeRemesa(const QString& serie, double numero, double remesa, double importe,
                                           double debe)
{
    if (remesa == 0)
        return false;
    engine::Table caja(m_curso, kCaja);
    if (!buscaDeRemesa(caja, serie, numero, remesa, importe))
        return false;
    // `importe` is the old amount, used just to pick the row; `debe` is the new one that replaces
    // it.
    caja.edit();
    caja.field(QStringLiteral("Debe")).setValue(debe);
    caja.post();
    return true;
}

QString CajaAutomatica::conceptoCobroPendiente(const QString& serie, double numero, const QString& nombre)
{
    return conceptoConRecibo(QStringLiteral("COBRO REC PEND "), serie, numero, nombre);
}

QString CajaAutomatica::conceptoCobroRecibo(const QString& serie, double numero, const QString& nombre)
{
    return conceptoConRecibo(QStringLiteral("COB REC Nº "), serie, numero, nombre);
}
