#pragma once

#include "printing/imprime_plantilla.h"
#include "printing/informe.h"

#include <QDate>
#include <QStringList>

namespace engine {
class Query;
}

// What the reports of the purchase register's listings share: a landscape A4 template the program
// carries over the listing's rows (dataset "fraprov"), the range's dates in its "desde" and "hasta"
// labels, and its shape: grouped, the group's header and footer print and the row's code and name
// columns do not; else the other way round. Always previewed, on the listings' printer.
class InformeFacturas {
public:
    bool cargado() const { return m_informe.cargado(); }
    printing::Informe& informe() { return m_informe; }
    printing::ImpresionPlantilla peticion() const;

protected:
    // `columnasDeFila`: the detail's components of the row's code and name.
    InformeFacturas(const QString& recurso, engine::Query& filas, const QDate& desde, const QDate& hasta, bool agrupar,
                    const QStringList& columnasDeFila);

    engine::Query& m_filas;
    printing::Informe m_informe;
};

// "Facturas de proveedores": the bracket columns are captioned with the first row's VAT and
// surcharge rates.
class Tfraprorep : public InformeFacturas {
public:
    Tfraprorep(engine::Query& filas, const QDate& desde, const QDate& hasta, bool agrupar);

private:
    void QuickRep1BeforePrint();
};

// "Registro de gastos".
class Tfragrurep : public InformeFacturas {
public:
    Tfragrurep(engine::Query& filas, const QDate& desde, const QDate& hasta, bool agrupar);
};
