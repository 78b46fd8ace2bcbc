#pragma once

// A course for the cash book: cash account 570000000 (students' sub-accounts of 9 characters),
// ledger accounts 5700000 CAJA and 6290000 GASTOS VARIOS, students 7 ANA GARCIA and 00012 LUIS
// PEREZ, payment method 1 CONTADO, teacher 3 MARTA. User 1 holds every right of "Movimientos
// caja" and the windows are registered as at start; windows open in an MDI area of the test's own.

#include "backoffice/ui/registro_backoffice.h"
#include "data/calc_rules.h"
#include "data/globales.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "support/area_mdi.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

class CajaFixture : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        registerCalcRules();
        mdi.abre();
        add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA"}, {"CAJA", "570000000"}});
        add(dm1()->dataset("cta"), {{"CODIGO", "5700000"}, {"NOMBRE", "CAJA"}});
        add(dm1()->dataset("cta"), {{"CODIGO", "6290000"}, {"NOMBRE", "GASTOS VARIOS"}});
        add(dm1()->dataset("alumnos"), {{"Codigo", "7"}, {"Nombre", "ANA GARCIA"}});
        add(dm1()->dataset("alumnos"), {{"Codigo", "00012"}, {"Nombre", "LUIS PEREZ"}});
        add(dm1()->dataset("fpago"), {{"Codigo", 1}, {"Nombre", "CONTADO"}, {"Caja", "S"}});
        add(dm1()->dataset("prof"), {{"CODIGO", 3}, {"NOMBRE", "MARTA"}});
        sesion().usuarioactual = 1;
        grant(1, "Movimientos caja", "VMFBI");
        registraVentanasBackoffice();
    }
    void TearDown() override {
        driver.reset();
        mdi.cierra();
        ventanas::olvidaTodas();
        sesion() = EstadoSesion{};
        CourseFixture::TearDown();
    }

    engine::Database& curso() { return session.database(kAliasCurso); }
    static engine::Table& caixa() { return dm1()->dataset("caixa"); }

    // Runs `accion` on the next modal window as soon as it shows and is active.
    void alAbrirseModal(std::function<void(QWidget*)> accion) { ::alAbrirseModal(driver, std::move(accion)); }

    QStringList textos() const {
        QStringList list;
        for (const MessageRequest& m : user.service.messages())
            list << m.text;
        return list;
    }


    AreaMdiDePrueba mdi;
    std::unique_ptr<QTimer> driver;
};
