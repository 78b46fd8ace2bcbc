#pragma once

// A course with three payment methods, three ledger accounts and two of the academy's banks;
// user 1 holds every right of their options, and the windows are registered as at start. Windows open in an MDI area of the test's own;
// modal windows are answered by a driver the test gives.

#include "data/globales.h"
#include "framework/browse_window.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "receipts/ui/registro_cobros.h"
#include "support/course_fixture.h"
#include "support/modal_driver.h"
#include "support/gui_application.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

class CobrosFixture : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        area = std::make_unique<QMdiArea>();
        setAreaMdi(area.get());
        engine::Table& fpago = dm1()->dataset("fpago");
        add(fpago, {{"Codigo", 5}, {"Nombre", "EFECTIVO"}, {"Caja", "S"}});
        add(fpago, {{"Codigo", 10}, {"Nombre", "TALON"}, {"Caja", "N"}});
        add(fpago, {{"Codigo", 15}, {"Nombre", "VISA"}, {"Caja", "S"}, {"Tipo", "Z"}, {"Plazos", 3}, {"Dias", 30}});
        engine::Table& cta = dm1()->dataset("cta");
        add(cta, {{"CODIGO", "4300001"}, {"NOMBRE", "CLIENTES"}});
        add(cta, {{"CODIGO", "5700000"}, {"NOMBRE", "CAJA"}});
        add(cta, {{"CODIGO", "5720001"}, {"NOMBRE", "BANCO"}});
        engine::Table& bancos = dm1()->dataset("bancosb");
        add(bancos, {{"Entidad", "0049"}, {"Nombre", "SANTANDER"}, {"Oficina", "1500"}, {"Ccclib", "1234567890"}});
        add(bancos, {{"Entidad", "2100"}, {"Nombre", "LA CAIXA"}, {"Oficina", "0800"}, {"Ccclib", "0987654321"}});
        sesion().usuarioactual = 1;
        for (const QString opcion : {"Formas de pago", "Cuentas contables", "Entidades bancarias"})
            grant(1, opcion, "VMFBI");
        registraVentanasCobros();
    }
    void TearDown() override {
        driver.reset();
        ventanas::olvidaTodas();
        area->closeAllSubWindows();
        setAreaMdi(nullptr);
        area.reset();
        sesion() = EstadoSesion{};
        CourseFixture::TearDown();
    }

    // Runs `accion` on the next modal window as soon as it shows and is active.
    void alAbrirseModal(std::function<void(QWidget*)> accion) {
        ::alAbrirseModal(driver, std::move(accion));
    }

    // The browse window open in the MDI area.
    Twndbrowers* abierta() const {
        const QList<QMdiSubWindow*> subventanas = area->subWindowList();
        return subventanas.isEmpty() ? nullptr : qobject_cast<Twndbrowers*>(subventanas.first()->widget());
    }

    static void pulsa(Twndbrowers* ventana, QAction* accion) {
        QTest::mouseClick(ventana->tbopciones->widgetForAction(accion), Qt::LeftButton);
    }

    QStringList textos() const {
        QStringList list;
        for (const MessageRequest& m : user.service.messages())
            list << m.text;
        return list;
    }


    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<QTimer> driver;
};
