#pragma once

// A course for the purchase delivery notes: supplier 7 "LIBRERIA CENTRAL"; the article "LIB1"
// (class "N", stocked, stock 10, average cost 5.00, sale price 6.50); the note "A-1" of supplier 7
// dated 15/03/2024 that moves stock, with the rates 21, 10 and 4. Windows open in the test's own MDI
// area.

#include "backoffice/albaranes_compra.h"
#include "data/calc_rules.h"
#include "support/ventanas_fixture.h"

#include <QDate>

class AlbaranesCompraFixture : public VentanasFixture {
protected:
    void SetUp() override {
        VentanasFixture::SetUp();
        registerCalcRules();
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"IVAN", 21}, {"IVAR", 10}, {"IVAS", 4}});
        add(dm1()->dataset("pro"), {{"CODIGO", 7}, {"NOMBRE", "LIBRERIA CENTRAL"}});
        articulo("LIB1", 10, 5);
        nota(kNota, "S");
    }

    engine::Database& curso() { return session.database(kAliasCurso); }
    AlbaranesCompra reglas() { return AlbaranesCompra(curso()); }

    static void articulo(const QString& ref, double stock, double pcostem, const QString& clase = "N") {
        engine::Table art(kAliasCurso, "ARTICULO.DB");
        art.open();
        add(art, {{"Ref", ref}, {"Nombre", "ARTICULO " + ref}, {"Familia", "LIB"}, {"Cstock", "S"}, {"Stock", stock},
                  {"Pcostem", pcostem}, {"Upcoste", pcostem}, {"Pventa", 6.5}, {"Iva", clase}});
    }

    static void nota(const ClaveAlbaranCompra& clave, const QString& stock, QDate fecha = QDate(2024, 3, 15),
                     std::array<double, 3> ivas = {21, 10, 4}) {
        engine::Table com(kAliasCurso, "cabcom.db");
        com.open();
        add(com, {{"Proveedor", clave.proveedor}, {"Albaran", clave.albaran}, {"Nombre", "LIBRERIA CENTRAL"},
                  {"Fecha", fecha}, {"Stock", stock}, {"Iva1", ivas[0]}, {"Iva2", ivas[1]}, {"Iva3", ivas[2]}});
    }

    // A line of `cantidad` units at a net unit cost of `pcoste` (no discount), VAT 21.
    static LineaCompra linea(const QString& ref, double cantidad, double pcoste, double precio = 6.5) {
        LineaCompra l;
        l.ref = ref;
        l.concepto = "ARTICULO " + ref;
        l.cantidad = cantidad;
        l.precio = precio;
        l.pcoste = pcoste;
        l.iva = 21;
        return l;
    }

    // One field of an article, of the note's header, of artprov.
    static double deArticulo(const QString& ref, const QString& campo) {
        engine::Table art(kAliasCurso, "ARTICULO.DB");
        art.open();
        return art.lookup({"Ref"}, {ref}, campo).toDouble();
    }
    static double deNota(const QString& campo, const ClaveAlbaranCompra& clave = kNota) {
        engine::Table com(kAliasCurso, "cabcom.db");
        com.open();
        return com.lookup({"Proveedor", "Albaran"}, {clave.proveedor, clave.albaran}, campo).toDouble();
    }

    // Everything a line's save or deletion may change, as text.
    static QStringList todo() {
        return filas("ARTICULO.DB", {"Ref", "Stock", "Pedipr", "Upcoste", "Pcostem", "Pventa"}) +
               filas("artprov", {"Ref", "Proveedor", "Pventa", "Dto", "Pcoste", "Ultcompra", "Refp"}) +
               filas("lincom.db", {"Proveedor", "Albaran", "Numlin", "Ref", "Cantidad", "Pcoste", "Stockmedio"}) +
               filas("cabcom.db", {"Proveedor", "Albaran", "Base1", "Base2", "Base3"});
    }

    static inline const ClaveAlbaranCompra kNota{7, "A-1"};
};
