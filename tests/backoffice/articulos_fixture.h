#pragma once

// A course with article families LIB (LIBROS) and MAT (MATERIAL), suppliers 7 EDITORIAL SUR,
// 9 PAPELERIA NORTE and 11 LIBRERIA ESTE, VAT rates 21, 10 and 4, and articles:
//   L1   "LIBRO DE INGLÉS 1"          LIB  stock 5   pvp 20.00  class S, suppliers 7 and 9 (Dto 5)
//   L2   "INGLES: LIBRO DEL ALUMNO"   LIB  stock 0   pvp 18.00  class S
//   C1   "CUADERNO INGLÉS"            MAT  stock 12  pvp 2.50   class N
//   M1   "LIBRO MATEMÁTICAS"          LIB  stock 3   pvp 22.00  class R, supplier 7
// User 1 holds every right of "Familias" and "Articulos"; the windows are registered as at start,
// and picking a supplier picks the one in `proveedorElegido` (the supplier list lives elsewhere).

#include "backoffice/ui/registro_backoffice.h"
#include "data/calc_rules.h"
#include "data/globales.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QMdiArea>
#include <QTest>

#include <memory>

class ArticulosFixture : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        registerCalcRules();
        area = std::make_unique<QMdiArea>();
        area->resize(900, 700);
        setAreaMdi(area.get());
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"IVAN", 21}, {"IVAR", 10}, {"IVAS", 4}});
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
        sesion().usuarioactual = 1;
        grant(1, "Familias", "VMFBI");
        grant(1, "Articulos", "VMFBI");
        registraVentanasBackoffice();
        ventanas::registraSeleccion("Tbrwprov", [this] { sesion().proveedorseleccionado = proveedorElegido; });
    }
    void TearDown() override {
        driver.reset();
        area->closeAllSubWindows();
        ventanas::olvidaTodas();
        setAreaMdi(nullptr);
        area.reset();
        sesion() = EstadoSesion{};
        CourseFixture::TearDown();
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

    engine::Database& curso() { return session.database(kAliasCurso); }
    static engine::Table& art() { return dm1()->dataset("art"); }

    void alAbrirseModal(std::function<void(QWidget*)> accion) { ::alAbrirseModal(driver, std::move(accion)); }

    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<QTimer> driver;
    double proveedorElegido = 0;
};
