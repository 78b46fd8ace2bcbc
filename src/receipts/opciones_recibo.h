#pragma once

#include "receipts/detalle_recibo.h"

#include <QDate>
#include <QString>

#include <optional>

// What the office chooses for a generation run, as the dialog collects it.
struct OpcionesRecibo {
    QDate fecha;                       // issue date, also the due date
    QString concepto;                  // Descripcion of the receipts
    DetalleRecibo detalle = DetalleRecibo::Actividades;
    std::optional<double> importeFijo; // one amount for every receipt instead of the student's
    QString tituloAmpa = tituloAmpaPorDefecto();
    QString tituloSeguro = tituloSeguroPorDefecto();

    static QString tituloAmpaPorDefecto() { return QStringLiteral("CUOTA ANUAL AMPA/APA"); }
    static QString tituloSeguroPorDefecto() { return QStringLiteral("SEGURO ANUAL ACTIVIDADES EXTRA ESCOLARES"); }
};

// The month of the date in capitals: "ENERO"; empty for an empty date.
QString mesEnMayusculas(const QDate& fecha);

// "CUOTA MES DE " and the month of the date in capitals: "CUOTA MES DE ENERO".
QString conceptoDelMes(const QDate& fecha);
