#pragma once

// The articles' course (articulos_fixture.h) with the data root's folders, the print settings as
// at start and the shipped templates in "REPORT", for the sale documents (delivery notes, direct
// invoices written to PDF).

#include "articulos_fixture.h"
#include "backoffice/cabeceras_venta.h"
#include "backoffice/lineas_venta.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "printing/plantillas_por_defecto.h"

class FacturasFixture : public ArticulosFixture {
protected:
    void SetUp() override {
        ArticulosFixture::SetUp();
        inicializarrutas(root.path());
        ajustesimpresion() = AjustesImpresion{};
        printing::instalaPlantillasPorDefecto();
    }

    // A student's delivery note of series "A", dated 2 March 2026, with the number proposed.
    double nota(const QString& cliente, const QString& nombre, const QList<std::pair<QString, QVariant>>& otros = {}) {
        CabeceraVenta c;
        c.serie = "A";
        c.fecha = QDate(2026, 3, 2);
        c.cliente = cliente;
        c.nombre = nombre;
        c.otrosCampos = otros;
        const double numero = grabaCabeceraNueva(curso(), DocumentoVenta::Albaran, c);
        dm1()->dataset("alb").refresh();
        return numero;
    }
    // A direct invoice with the number typed.
    void factura(const QString& serie, double numero, const QString& cliente, const QString& nombre) {
        CabeceraVenta c;
        c.serie = serie;
        c.numero = numero;
        c.numeroPropuesto = false;
        c.fecha = QDate(2026, 3, 2);
        c.cliente = cliente;
        c.nombre = nombre;
        grabaCabeceraNueva(curso(), DocumentoVenta::FacturaDirecta, c);
    }
    // Its line 1: two "LIBRO DE INGLÉS 1" (L1) at 20.00 and VAT 4.
    void lineaLibro(const QString& serie, double numero) {
        LineaVenta l;
        l.numlin = 1;
        l.ref = "L1";
        l.concepto = "LIBRO DE INGLÉS 1";
        l.cantidad = 2;
        l.precio = 20;
        l.iva = 4;
        LineasVenta(curso(), DocumentoVenta::FacturaDirecta).grabaLinea(serie, numero, std::nullopt, l);
        dm1()->dataset("dcli").refresh();
        art().refresh();
    }
};
