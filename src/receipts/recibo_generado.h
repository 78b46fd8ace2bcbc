#pragma once

#include "receipts/alumno_recibo.h"
#include "receipts/opciones_recibo.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The values of one generated receipt, before they are written: the receipt row of recibos.db
// and its pending charge in pendientea.DB both come from them.
struct ReciboGenerado {
    QString serie;
    double numero = 0;
    QDate fecha;
    QString cliente;
    QString nombre;
    QString formaPago;
    QString concepto;
    double total = 0;
    QString enLetra;
    QString tituloAmpa;   // Dca: empty when the association fee is not charged
    QString tituloSeguro; // Dseg: empty when the insurance is not charged
    std::optional<int> tg; // Tg: the detail of the run's receipts; empty for other receipts
    std::optional<double> ampa;   // Campa
    std::optional<double> seguro; // Csegur
    // Activity lines: "M" the activity names, "D" the daily lines, "" none.
    QString diario;
    std::array<QString, 7> actividades;
    std::array<AlumnoRecibo::LineaDiaria, 9> lineas;
    bool albaranes = false; // Albaran "S": the receipt invoices delivery notes

    struct Numero {
        QString serie;
        double numero = 0;
        QDate fecha;
    };
    struct Cliente {
        QString codigo;
        QString nombre;
        QString formaPago;
    };
    // A receipt of that number for that customer, of that total with its amount in words.
    static ReciboGenerado de(const Numero& numero, const Cliente& cliente, double total);
    // The receipt of a student for a run with these options.
    static ReciboGenerado compone(const AlumnoRecibo& alumno, const OpcionesRecibo& opciones, double numero);
    // Its amount: the fixed amount of the run, else what the detail charges; rounded to cents. A
    // receipt of 0 is never written.
    static double importe(const AlumnoRecibo& alumno, const OpcionesRecibo& opciones);

    // The amount in words as receipts carry it: "ciento veinte con cincuenta euros".
    static QString enLetras(double importe);
    // The pending charge's text: "N/Recibo:" + the number without decimals + " " + the concept (the
    // blank stays without one); a receipt of delivery notes has no concept, and only the number.
    QString textoPendiente() const;
};
