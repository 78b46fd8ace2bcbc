#pragma once

// The cash book's course (caja_fixture.h) with article families LIB (LIBROS) and MAT (MATERIAL),
// suppliers 7 EDITORIAL SUR, 9 PAPELERIA NORTE and 11 LIBRERIA ESTE, VAT rates 21, 10 and 4, and
// articles:
//   L1   "LIBRO DE INGLÉS 1"          LIB  stock 5   pvp 20.00  class S, suppliers 7 and 9 (Dto 5)
//   L2   "INGLES: LIBRO DEL ALUMNO"   LIB  stock 0   pvp 18.00  class S
//   C1   "CUADERNO INGLÉS"            MAT  stock 12  pvp 2.50   class N
//   M1   "LIBRO MATEMÁTICAS"          LIB  stock 3   pvp 22.00  class R, supplier 7
// User 1 holds every right of "Familias" and "Articulos" too; picking a supplier picks the one in
// `proveedorElegido` (the supplier list lives elsewhere).

#include "caja_fixture.h"

class ArticulosFixture : public CajaFixture {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        engine::Table& params = dm1()->dataset("params");
        params.first();
        params.edit();
        params.field("IVAN").setValue(21);
        params.field("IVAR").setValue(10);
        params.field("IVAS").setValue(4);
        params.post();
        add(dm1()->dataset("fam"), {{"Codigo", "LIB"}, {"Nombre", "LIBROS"}});
        add(dm1()->dataset("fam"), {{"Codigo", "MAT"}, {"Nombre", "MATERIAL"}});
        add(dm1()->dataset("pro"), {{"CODIGO", 7}, {"NOMBRE", "EDITORIAL SUR"}});
        add(dm1()->dataset("pro"), {{"CODIGO", 9}, {"NOMBRE", "PAPELERIA NORTE"}});
        add(dm1()->dataset("pro"), {{"CODIGO", 11}, {"NOMBRE", "LIBRERIA ESTE"}});
        articulo("L1", "LIBRO DE INGLÉS 1", "LIB", 5, 20, "S");
        articulo("L2", "INGLES: LIBRO DEL ALUMNO", "LIB", 0, 18, "S");
        articulo("C1", "CUADERNO INGLÉS", "MAT", 12, 2.5, "N");
        articulo("M1", "LIBRO MATEMÁTICAS", "LIB", 3, 22, "R");
        proveedorArticulo("L1", 7, 15, 0, 15);
        proveedorArticulo("L1", 9, 16, 5, 15.2);
        proveedorArticulo("M1", 7, 17, 0, 17);
        dm1()->dataset("art").first();
        grant(1, "Familias", "VMFBI");
        grant(1, "Articulos", "VMFBI");
        ventanas::registraSeleccion("Tbrwprov", [this] { sesion().proveedorseleccionado = proveedorElegido; });
    }

    static void articulo(const QString& ref, const QString& nombre, const QString& familia, double stock, double pventa,
                         const QString& iva) {
        add(dm1()->dataset("art"), {{"Ref", ref}, {"Nombre", nombre}, {"Familia", familia}, {"Stock", stock},
                                    {"Pventa", pventa}, {"Iva", iva}, {"Cstock", "S"}});
    }
    static void proveedorArticulo(const QString& ref, double proveedor, double pventa, double dto, double pcoste) {
        add(dm1()->dataset("artp"), {{"Ref", ref}, {"Proveedor", proveedor}, {"Pventa", pventa}, {"Dto", dto},
                                     {"Pcoste", pcoste}});
    }

    static engine::Table& art() { return dm1()->dataset("art"); }

    double proveedorElegido = 0;
};
