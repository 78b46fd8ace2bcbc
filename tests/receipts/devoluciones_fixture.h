#pragma once

// A course where receipt A123 of student 001234 (1.234,56 euros, "CUOTA MARZO", "PIANO", "SOLFEO")
// went to the bank in remittance 7 after 100,00 of it had been collected in cash: its remitted
// collection and cash row (remittance 7), and its cash collection and cash row (remittance 0).
// Student 004321 had receipt A124 (50,00) in the same remittance. Returns files are written by hand
// here, line by line in the Cuaderno 19 layout.

#include "backoffice/caja_automatica.h"
#include "support/course_fixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

// A "569" return record: student, name, amount in cents (ten digits), date ddmmyy and reference.
inline QByteArray registro569(const QString& socio, const QString& nombre, const QString& importe,
                           const QString& fecha, const QString& recibo) {
    QString linea = QStringLiteral("5690B85626240000") + socio.leftJustified(12) + nombre.leftJustified(40) +
                    QStringLiteral("21000418450200051332") + importe + fecha + recibo.leftJustified(10) +
                    QString(48, QLatin1Char(' '));
    return linea.toLatin1();
}
inline QByteArray registro519(const QString& fecha) {
    return (QStringLiteral("5190B85626240000") + fecha + QString(140, QLatin1Char(' '))).toLatin1();
}
inline QByteArray ficheroDevoluciones(const QList<QByteArray>& lineas) { return lineas.join("\r\n") + "\r\n"; }

class DevolucionesFixture : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        add(dm1()->dataset("params"), {{"Remesa", 7}, {"CAJA", "5700000"}});
        alumno("001234", "ANA PUIG");
        alumno("004321", "LUIS ROCA");
        add(dm1()->dataset("pena"), {{"Serie", "A"}, {"Factura", 123}, {"Cliente", "001234"}, {"Total", 1334.56},
                                     {"Fechafra", QDate(2026, 3, 1)}, {"Des1", "CUOTA MARZO"}, {"Des2", "PIANO"},
                                     {"Des3", "SOLFEO"}, {"Eb", "B"}, {"Diario", "M"}});
        cobro("001234", "A", 123, 100.0, 0, QDate(2026, 3, 2));
        cobro("001234", "A", 123, 1234.56, 7, QDate(2026, 3, 5));
        cobro("004321", "A", 124, 50.0, 7, QDate(2026, 3, 5));
    }

    engine::Database& curso() { return session.database(kAliasCurso); }
    engine::Database& trabajo() { return session.database(kAliasTrabajo); }

    void alumno(const QString& codigo, const QString& nombre) {
        add(dm1()->dataset("alumnos"), {{"Codigo", codigo}, {"Nombre", nombre}, {"DOMICILIO", "C. Mayor, 1"},
                                        {"POBLACION", "Lleida"}, {"CPOSTAL", "25001"}, {"PROVINCIA", "Lleida"}});
    }
    // A collection and the cash row written with it.
    void cobro(const QString& cliente, const QString& serie, double factura, double importe, double remesa,
               const QDate& fecha) {
        add(dm1()->dataset("coba"), {{"Cliente", cliente}, {"Serie", serie}, {"Factura", factura}, {"Importe", importe},
                                     {"Fecha", fecha}, {"Remesa", remesa}, {"Diario", "M"}, {"Concepto", "CUOTA"}});
        MovimientoCaja movimiento{fecha, "COB REC", importe, 0, cliente, serie, factura, 2};
        movimiento.remesa = remesa;
        CajaAutomatica(curso()).anota(movimiento);
    }
};
