#pragma once

// Users and rights in a temporary shared folder: ADMIN and ANA with hashed passwords, PEPE with
// a password still in clear (older data), and two options with rights for ADMIN and ANA. Windows
// open in an MDI area of the test's own; modal windows are answered by a driver the test gives.

#include "core/password_hash.h"
#include "data/globales.h"
#include "framework/openers.h"
#include "support/course_fixture.h"
#include "support/modal_driver.h"
#include "support/gui_application.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class UsuariosFixture : public CourseFixture {
protected:
    static inline const QString kClaveAdmin = "ADMIN1";
    static inline const QString kClaveAna = "ANA1";

    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        area = std::make_unique<QMdiArea>();
        setAreaMdi(area.get());
        engine::Table& usuarios = dm3()->dataset("usuarios");
        add(usuarios, {{"Usuario", "ADMIN"}, {"Clave", hashPassword(kClaveAdmin)}});
        add(usuarios, {{"Usuario", "ANA"}, {"Clave", hashPassword(kClaveAna)}});
        add(usuarios, {{"Usuario", "PEPE"}, {"Clave", "PEPE"}});
        admin = codigo("ADMIN");
        ana = codigo("ANA");
        pepe = codigo("PEPE");
        grant(admin, "Alumnos", "VMFBEI");
        grant(admin, "Profesores", "VMFBEI");
        grant(ana, "Alumnos", "VF");
        grant(ana, "Profesores", "");
        sesion().usuarioactual = admin;
        sesion().opcionactual.clear();
    }
    void TearDown() override {
        area->closeAllSubWindows();
        setAreaMdi(nullptr);
        area.reset();
        sesion().usuarioactual = 0;
        CourseFixture::TearDown();
    }

    static int codigo(const QString& nombre) {
        return dm3()->dataset("usuarios").lookup({"Usuario"}, {nombre}, "Codigo").toInt();
    }
    static QString claveGuardada(const QString& nombre) {
        return dm3()->dataset("usuarios").lookup({"Usuario"}, {nombre}, "Clave").toString();
    }
    // The six letters of a user's row for an option, in the order V M B F E I ("" when empty;
    // "none" when the user has no row for it), read apart from the windows' datasets.
    static QString letras(int usuario, const QString& opcion) {
        engine::Table opciones(kAliasComun, "opciones.db");
        opciones.open();
        const QVariant numero = opciones.lookup({"Titulo"}, {opcion}, "Opcion");
        engine::Table derechos(kAliasComun, "derechos.DB");
        derechos.open();
        if (!derechos.findKey({usuario, numero}))
            return "none";
        QString texto;
        for (const QString letra : {"V", "M", "B", "F", "E", "I"})
            texto += derechos.field(letra).asString();
        return texto;
    }
    QStringList textos() const {
        QStringList list;
        for (const MessageRequest& m : user.service.messages())
            list << m.text;
        return list;
    }

    // Runs `accion` on the next modal window as soon as it shows (the driver dies with the test).
    void alAbrirseModal(std::function<void(QWidget*)> accion) {
        ::alAbrirseModal(driver, std::move(accion));
    }

    // Types into an edit as a user: focus it, select what it holds, type.
    static void escribe(QLineEdit* edit, const QString& texto) {
        edit->setFocus(Qt::MouseFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }
    static void muestra(QWidget* w) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    std::unique_ptr<QMdiArea> area;
    std::unique_ptr<QTimer> driver;
    int admin = 0;
    int ana = 0;
    int pepe = 0;
};
