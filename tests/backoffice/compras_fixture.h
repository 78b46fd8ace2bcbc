#pragma once

// A course for suppliers, expense groups and purchase invoices: payment methods 1 CONTADO and
// 2 TRANSFERENCIA; suppliers 1 PAPELERIA SOL, 2 LIMPIEZAS NORTE, 5 EDITORIAL MAR and 7 LUZ Y GAS;
// expense groups 1 GENERALES, 3 MATERIAL, 5 SUMINISTROS and 7 VARIOS; company VAT rates 21, 10 and 4 with
// surcharges 5.2, 1.4 and 0.5. User 1 holds every right of the three windows' options, the
// windows are registered as at start and open in an MDI area of the test's own; no entry is
// remembered.

#include "backoffice/registro_compras.h"
#include "backoffice/ui/registro_backoffice.h"
#include "data/calc_rules.h"
#include "support/ventanas_fixture.h"

class ComprasFixture : public VentanasFixture {
protected:
    void SetUp() override {
        VentanasFixture::SetUp();
        registerCalcRules();
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"IVAN", 21}, {"IVAR", 10}, {"IVAS", 4},
                                       {"Re1", 5.2}, {"Re2", 1.4}, {"Re3", 0.5}});
        sesion().usuarioactual = 1;
        for (const char* opcion : {"Proveedores", "Conceptos de gastos", "Facturas compras - gastos"})
            grant(1, opcion, "VMFBEI");
        registro_compras::recordado() = {};
        registraVentanasBackoffice();
        if (!conMaestros())
            return;
        add(dm1()->dataset("fpago"), {{"Codigo", 1}, {"Nombre", "CONTADO"}});
        add(dm1()->dataset("fpago"), {{"Codigo", 2}, {"Nombre", "TRANSFERENCIA"}});
        const std::pair<int, const char*> proveedores[] = {
            {1, "PAPELERIA SOL"}, {2, "LIMPIEZAS NORTE"}, {5, "EDITORIAL MAR"}, {7, "LUZ Y GAS"}};
        for (const auto& [codigo, nombre] : proveedores)
            add(pro(), {{"CODIGO", codigo}, {"NOMBRE", nombre}, {"Fpago", 1}});
        for (const auto& [codigo, nombre] : {std::pair{1, "GENERALES"}, {3, "MATERIAL"}, {5, "SUMINISTROS"}, {7, "VARIOS"}})
            add(dm1()->dataset("congi"), {{"Codigo", codigo}, {"Des", nombre}});
    }
    void TearDown() override {
        registro_compras::recordado() = {};
        VentanasFixture::TearDown();
    }

    // Whether the course starts with the payment methods, suppliers and groups above.
    virtual bool conMaestros() const { return true; }

    static engine::Table& pro() { return dm1()->dataset("pro"); }
    static engine::Table& fpro() { return dm1()->dataset("fpro"); }
};
