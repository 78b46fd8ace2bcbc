#pragma once

// A course for the purchase register's listings: suppliers 3 PAPELERIA SOL, 5 LIBROS LUNA and
// 7 LIMPIEZAS RIO; expense groups 1 VARIOS, 3 MATERIAL and 5 LIMPIEZA; and these invoices (entered
// out of date order; every row has the rates 21 / 10 / 4 % and surcharges 5,2 / 1,4 / 0,5 %):
//   invoice  date        supplier  group  amounts                                      total
//   L-6      15/12/2023  5         5      base 50,00 VAT 10,50                          60,50
//   F-101    10/01/2024  3         3      base 100,00 VAT 21,00 surcharge 5,20         126,20
//   R-1      15/03/2024  7         1      base 10,00 VAT 0,40 (third bracket)           10,40
//   L-7      20/01/2024  5         5      base 200,00 VAT 42,00, retention 15 %        212,00
//   F-102    05/02/2024  3         3      base 33,33 VAT 3,33 (second), exempt 50,00     86,66
//   F-999    10/06/2099  3         3      base 1,00 VAT 0,21                             1,21

#include "engine/table.h"
#include "support/course_fixture.h"

class FacturasProveedorFixture : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        for (const auto& [codigo, nombre] : {std::pair{3, "PAPELERIA SOL"}, {5, "LIBROS LUNA"}, {7, "LIMPIEZAS RIO"}})
            add(dm1()->dataset("pro"), {{"CODIGO", codigo}, {"NOMBRE", nombre}});
        for (const auto& [codigo, nombre] : {std::pair{1, "VARIOS"}, {3, "MATERIAL"}, {5, "LIMPIEZA"}})
            add(dm1()->dataset("congi"), {{"Codigo", codigo}, {"Des", nombre}});
        struct Factura {
            int orden;
            const char* factura;
            QDate fecha;
            int proveedor;
            const char* nombre;
            int grupo;
            const char* nomgrupo;
            const char* des;
            int tramo; // 1 to 3
            double base, cuota, recargo, exenta, retencion;
        };
        const Factura facturas[] = {
            {1, "L-6", {2023, 12, 15}, 5, "LIBROS LUNA", 5, "LIMPIEZA", "BAYETAS", 1, 50, 10.5, 0, 0, 0},
            {2, "F-101", {2024, 1, 10}, 3, "PAPELERIA SOL", 3, "MATERIAL", "FOLIOS", 1, 100, 21, 5.2, 0, 0},
            {3, "R-1", {2024, 3, 15}, 7, "LIMPIEZAS RIO", 1, "VARIOS", "CUBOS", 3, 10, 0.4, 0, 0, 0},
            {4, "L-7", {2024, 1, 20}, 5, "LIBROS LUNA", 5, "LIMPIEZA", "FREGONAS", 1, 200, 42, 0, 0, 15},
            {5, "F-102", {2024, 2, 5}, 3, "PAPELERIA SOL", 3, "MATERIAL", "CARPETAS", 2, 33.33, 3.33, 0, 50, 0},
            {6, "F-999", {2099, 6, 10}, 3, "PAPELERIA SOL", 3, "MATERIAL", "SOBRES", 1, 1, 0.21, 0, 0, 0},
        };
        engine::Table fraprov(kAliasCurso, "FRAPROV.db");
        fraprov.open();
        for (const Factura& f : facturas) {
            const QString n = QString::number(f.tramo);
            // Every bracket holds an amount: 0 where the invoice has none.
            std::vector<std::pair<QString, QVariant>> valores;
            for (const char* campo : {"Base", "Cuotai", "Cuotar"})
                for (int i = 1; i <= 3; ++i)
                    valores.emplace_back(campo + QString::number(i), 0);
            valores.insert(valores.end(), {{"Orden", f.orden}, {"FECHA", f.fecha}, {"Fechafra", f.fecha}, {"Vto", f.fecha},
                          {"PROVEEDOR", f.proveedor}, {"Nompro", f.nombre}, {"FACTURA", f.factura},
                          {"Grupo", f.grupo}, {"Nomgrupo", f.nomgrupo}, {"Des", f.des}, {"Fpago", 1},
                          {"Iva1", 21}, {"Iva2", 10}, {"Iva3", 4}, {"Re1", 5.2}, {"Re2", 1.4}, {"Re3", 0.5},
                          {"Base" + n, f.base}, {"Cuotai" + n, f.cuota}, {"Cuotar" + n, f.recargo},
                          {"Baseexe", f.exenta}, {"Retencion", f.retencion}, {"Serie", "A"}});
            add(fraprov, valores);
        }
    }

    engine::Database& curso() { return session.database(kAliasCurso); }
};
