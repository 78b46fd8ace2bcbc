#pragma once

#include "backoffice/cierre_caja.h"
#include "printing/imprime_plantilla.h"
#include "printing/informe.h"

#include <QDate>

namespace engine {
class Query;
}

// "Movimientos de caja": the cash report of a period, a template the program carries
// (":/informes/cajarep.xml") over the movements of the query caja (CierreCaja::abreMovimientos),
// grouped by payment method. The band hooks print the opening balance and the running balance for
// the cash only, each method's totals and the grand totals, whose balance is the cash balance that
// the closing stores; "NO HAY MOVIMIENTOS DE EFECTIVO" heads the first page of a period without
// cash movements.
class Tcajarep {
public:
    Tcajarep(engine::Query& caja, const QDate& desde, const QDate& hasta, const SaldoCaja& anterior);

    bool cargado() const { return m_informe.cargado(); }
    printing::Informe& informe() { return m_informe; }
    // How it goes out: always previewed, on the listings' printer and paper, with its band hooks.
    printing::ImpresionPlantilla peticion();
    // The grand balance of the last layout.
    double saldoFinal() const { return m_saldos.saldo(); }

    // The report's hooks: before each layout, and before each printing of a band (false leaves the
    // band out).
    void QuickRep1BeforePrint();
    bool antesDeBanda(printing::Band& banda);

private:
    bool cabeceraBeforePrint();
    bool cnoefectivoBeforePrint();
    bool grupoBeforePrint();
    bool cabecera1BeforePrint();
    bool detalleBeforePrint();
    bool groupfooterBeforePrint();
    bool SummaryBand1BeforePrint();

    void ponImporte(const QString& componente, double importe);
    double valor(const QString& campo);

    engine::Query& m_caja;
    QDate m_desde;
    QDate m_hasta;
    SaldoCaja m_anterior;
    bool m_hayEfectivo = false; // some movement of the period is cash
    int m_pagina = 0;
    SaldosInformeCaja m_saldos;
    printing::Informe m_informe;
};
