#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace engine {
class Query;
}

// The queries of the two receipt listings over recibos.db, "Recibos - Alumnos" and "Recibos -
// Alumnos - Actividades". Every value is bound, the payment form "B" too.

enum class FechaListado { Emision, Vencimiento }; // the date the range applies to: Fechafra or Vto

struct FiltroRecibosAlumnos {
    QDate desde; // no date: from the first receipt
    QDate hasta; // no date: to the last
    FechaListado fecha = FechaListado::Emision;
    bool soloDomiciliados = false; // only the receipts of bank payers (Eb "B"); else every receipt
    // The collecting teachers (Prof) from and to, both included; receipts without one are left out.
    double profesorDesde = 0;
    double profesorHasta = 0;
};

struct ConsultaListado {
    QString sql;
    QVariantMap parametros;

    // Opens the query on it (a query already open is closed first); the receipts' dates read as
    // dates. Throws engine::DbError.
    void abre(engine::Query& query) const;
};

// Receipts by series and number.
ConsultaListado consultaRecibosAlumnos(const FiltroRecibosAlumnos& filtro);
// Receipts of the issue dates by first monthly activity (Des1; those without one first), then
// series and number.
ConsultaListado consultaRecibosActividades(const QDate& desde, const QDate& hasta);
