#pragma once

#include "generacion_fixture.h"
#include "receipts/facturacion_albaranes.h"

#include <QVector>

// Open delivery notes of series "A" on the generation's students:
//   00001 ANA BANCO (bank): note 1 (one line of 10.00 at VAT 21), note 2 (5.50 at VAT 0, two lines
//         with a discount), note 3 dated one day after the run's last day (7.00);
//   00002 LUIS EFECTIVO (cash): note 4 (20.00); 00003 none; 00004 OTRO SISTEMA: note 5 (3.00).
class FacturacionFixture : public GeneracionFixture {
protected:
    static inline const QDate kHasta{2024, 3, 31};
    static inline const QDate kFactura{2024, 4, 1};

    void SetUp() override
    {
        GeneracionFixture::SetUp();
        albaran(1, "00001", "ANA BANCO", kHasta.addDays(-10), {{1, 10, 0, 21}});
        albaran(2, "00001", "ANA BANCO", kHasta, {{1, 5, 10, 0}, {2, 0.5, 0, 0}});
        albaran(3, "00001", "ANA BANCO", kHasta.addDays(1), {{1, 7, 0, 21}});
        albaran(4, "00002", "LUIS EFECTIVO", kHasta.addDays(-1), {{2, 10, 0, 21}});
        albaran(5, "00004", "OTRO SISTEMA", kHasta.addDays(-2), {{3, 1, 0, 10}});
    }

    struct Linea {
        double cantidad, precio, dto, iva;
    };
    void albaran(double numero, const QString& alumno, const QString& nombre, const QDate& fecha,
                 const QVector<Linea>& lineas)
    {
        engine::Database& curso = session.database(kAliasCurso);
        engine::Table cabeceras(curso, "CABALB.DB");
        cabeceras.open();
        add(cabeceras, {{"Serie", "A"}, {"Albaran", numero}, {"Fecha", fecha}, {"Cliente", alumno},
                        {"Nombre", nombre}, {"Factura", 0}});
        engine::Table detalle(curso, "LINALB.DB");
        detalle.open();
        int numlin = 0;
        for (const Linea& l : lineas)
            add(detalle, {{"Serie", "A"}, {"Albaran", numero}, {"Numlin", ++numlin}, {"Cantidad", l.cantidad},
                          {"Precio", l.precio}, {"Dto", l.dto}, {"Iva", l.iva}});
    }

    static OpcionesFacturacion opciones(bool marcar)
    {
        return {kFactura, kHasta, "00001", "00004", marcar};
    }

    static QStringList notas() { return filas("CABALB.DB", {"Albaran", "Serief", "Factura", "Marca", "Fechafac"}); }
    static QStringList todo()
    {
        return notas() + recibos({"Serie", "Factura", "Cliente", "Total"}) +
               pendientes({"Serie", "Factura", "Cliente", "Total"}) << contadores();
    }
};

