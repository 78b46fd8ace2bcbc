/*
 * Fills a report template from the rows of a query and a set of running totals. The constructor
 * loads the template and binds the query, and peticion() hands out a print request that sends each
 * band through antesDeBanda(). QuickRep1BeforePrint() resets the shared totals and page counter
 * before a layout. After that the band hooks depend on their order: opening a group, adding its
 * rows, printing and closing it, then the grand totals.
 */
#include "backoffice/ui/cajarep.h"

#include "engine/query.h"
#include "framework/display_format.h"

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
const QString kFormatoImporte = QStringLiteral("#,0.00");

} // namespace

Tcajarep::Tcajarep(engine::Query& caja, const QDate& desde, const QDate& hasta, const SaldoCaja& anterior)
    : m_caja(caja), m_desde(desde), m_hasta(hasta), m_anterior(anterior)
{
    // When the template cannot be loaded, neither the data nor the hook is attached, so check
    // cargado() before using the report.
    if (!m_informe.cargaRecurso(QStringLiteral(":/informes/cajarep.xml")))
        return;
    m_informe.enlazaDatos(QStringLiteral("caja"), &m_caja);
    // The callback keeps a pointer to this object, as does the one in peticion(), so the object
    // must outlive any layout and must not be moved.
    m_informe.alPreparar = [this](printing::Informe&) { QuickRep1BeforePrint(); };
}

printing::ImpresionPlantilla Tcajarep::peticion()
{
    printing::ImpresionPlantilla peticion;
    peticion.salida = printing::SalidaInforme::VistaPrevia;
    peticion.impresora = printing::ImpresoraInforme::Listados;
    peticion.papel = printing::PapelInforme::Listados;
    peticion.antesDeBanda = [this](printing::Band& banda) { return antesDeBanda(banda); };
    return peticion;
}

void Tcajarep::QuickRep1BeforePrint()
{
    // Every layout starts again from the opening balance. Without this a second layout would add
    // the same movements on top of the first.
    m_saldos = SaldosInformeCaja(m_anterior.saldo);
    m_pagina = 0;
    m_informe.ponTexto(QStringLiteral("ldesde"), m_desde.toString(kFormatoFecha));
    m_informe.ponTexto(QStringLiteral("lhasta"), m_hasta.toString(kFormatoFecha));
    if (m_anterior.existe())
        m_informe.ponTexto(QStringLiteral("lsa"),
                           QStringLiteral("SALDO ANTERIOR (%1)........").arg(m_anterior.fecha.toString(kFormatoFecha)));
    // The whole query is scanned before printing because the notice on page one needs the answer
    // before any row is printed. The loop stops at the first cash row.
    m_hayEfectivo = false;
    const int fpago = m_caja.field(QStringLiteral("fpago")).index();
    for (int fila = 0, filas = m_caja.recordCount(); fila < filas && !m_hayEfectivo; ++fila)
        m_hayEfectivo = engine::variantToDouble(m_caja.valueAt(fila, fpago)) == kFormaPagoEfectivo;
}

bool Tcajarep::antesDeBanda(printing::Band& banda)
{
    using Gancho = bool (Tcajarep::*)();
    // Band names are matched without regard to case, and a band that is not listed prints
    // unconditionally.
    static const std::pair<QLatin1String, Gancho> kGanchos[] = {
        {QLatin1String("cabecera"), &Tcajarep::cabeceraBeforePrint},
        {QLatin1String("cnoefectivo"), &Tcajarep::cnoefectivoBeforePrint},
        {QLatin1String("grupo"), &Tcajarep::grupoBeforePrint},
        {QLatin1String("cabecera1"), &Tcajarep::cabecera1BeforePrint},
        {QLatin1String("detalle"), &Tcajarep::detalleBeforePrint},
        {QLatin1String("groupfooter"), &Tcajarep::groupfooterBeforePrint},
        {QLatin1String("SummaryBand1"), &Tcajarep::SummaryBand1BeforePrint},
    };
    for (const auto& [nombre, gancho] : kGanchos)
        if (banda.name.compare(nombre, Qt::CaseInsensitive) == 0)
            return (this->*gancho)();
    return true;
}

bool Tcajarep::cabeceraBeforePrint()
{
    // Pages are counted by printings of this band, so cnoefectivoBeforePrint() relies on it having
    // run first.
    ++m_pagina;
    return true;
}

bool Tcajarep::cnoefectivoBeforePrint() { return m_pagina == 1 && !m_hayEfectivo; }

bool Tcajarep::grupoBeforePrint()
{
    // The group must be opened before efectivo() is asked about it.
    m_saldos.empiezaGrupo(valor(QStringLiteral("fpago")));
    m_informe.ponVisible(QStringLiteral("lsaldo"), m_saldos.efectivo());
    return true;
}

bool Tcajarep::cabecera1BeforePrint()
{
    if (!m_saldos.efectivo())
        return false;
    ponImporte(QStringLiteral("saldoini"), m_anterior.saldo);
    return true;
}

bool Tcajarep::detalleBeforePrint()
{
    const double debe = valor(QStringLiteral("debe"));
    // The movement is added before saldo() is read, so the balance on a line includes that line. A
    // row with debe 0 shows its haber, even if that is 0 too.
    m_saldos.anota(debe, valor(QStringLiteral("haber")));
    m_informe.ponVisible(QStringLiteral("debe"), debe != 0);
    m_informe.ponVisible(QStringLiteral("haber"), debe == 0);
    m_informe.ponVisible(QStringLiteral("saldolinea"), m_saldos.efectivo());
    ponImporte(QStringLiteral("saldolinea"), m_saldos.saldo());
    return true;
}

bool Tcajarep::groupfooterBeforePrint()
{
    ponImporte(QStringLiteral("tdebe"), m_saldos.debeGrupo());
    ponImporte(QStringLiteral("thaber"), m_saldos.haberGrupo());
    m_informe.ponVisible(QStringLiteral("tsaldo"), m_saldos.efectivo());
    m_informe.ponVisible(QStringLiteral("lineatsaldo"), m_saldos.efectivo());
    ponImporte(QStringLiteral("tsaldo"), m_saldos.saldo());
    // The group is closed only after its totals have been placed in the report.
    m_saldos.cierraGrupo();
    return true;
}

bool Tcajarep::SummaryBand1BeforePrint()
{
    ponImporte(QStringLiteral("ttdebe"), m_saldos.totalDebe());
    ponImporte(QStringLiteral("tthaber"), m_saldos.totalHaber());
    ponImporte(QStringLiteral("ttsaldo"), m_saldos.saldo());
    return true;
}

void Tcajarep::ponImporte(const QString& componente, double importe)
{
    m_informe.ponTexto(componente, formatValue(importe, engine::FieldKind::Number, kFormatoImporte));
}

double Tcajarep::valor(const QString& campo) { return m_caja.field(campo).asFloat(); }
