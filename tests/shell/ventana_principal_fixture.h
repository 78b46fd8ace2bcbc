#pragma once

// The main window over a working course "2014" with the data root in a temporary folder: the
// user ANA logged in without rights until a test grants them, and a fake opener under each window
// class a test names, recording the class and the option title in force when it was called.

#include "data/globales.h"
#include "data/rutas.h"
#include "framework/window_registry.h"
#include "shell/cursos.h"
#include "shell/ui/cinta.h"
#include "shell/ui/main_window.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

struct Apertura {
    QString clase;
    QString opcion;
    bool operator==(const Apertura&) const = default;
};

inline void PrintTo(const Apertura& a, std::ostream* out) { *out << a.clase.toStdString() << " / " << a.opcion.toStdString(); }

class VentanaPrincipal : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        inicializarrutas(root.path());
        preparardirectorios();
        add(dm2()->dataset("empresas"), {{"CODIGO", "2014"}, {"NOMBRE", "CURSO 2014"}, {"YEAR", 2014}});
        activarempresa("2014");
        add(dm3()->dataset("usuarios"), {{"Usuario", "ANA"}});
        sesion().usuarioactual = dm3()->dataset("usuarios").lookup({"Usuario"}, {"ANA"}, "Codigo").toInt();
        sesion().opcionactual = "anterior";
    }
    void TearDown() override {
        if (ventana) {
            user.service.queueAnswer(MessageButton::Yes);
            ventana->close();
        }
        ventana.reset();
        ventanas::olvidaTodas();
        sesion().usuarioactual = 0;
        CourseFixture::TearDown();
    }

    // A fake opener under each class.
    void registraFalsas(const QStringList& clases) {
        for (const QString& clase : clases)
            ventanas::registra(clase, [this, clase] { abiertas << Apertura{clase, sesion().opcionactual}; });
    }

    Twndprincipal& abreVentana() {
        ventana = std::make_unique<Twndprincipal>();
        ventana->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        return *ventana;
    }

    static QString sinMarca(QString text) { return text.remove('&'); }

    // The backup tool beside the program: the program folder is the temporary one, holding an
    // executable "divivi"; its path.
    QString diviviJuntoAlPrograma() {
        ventana->dirAplicacion = root.path();
        const QString programa = root.writeFile("divivi", "#!/bin/sh\n");
        QFile::setPermissions(programa, QFile::permissions(programa) | QFileDevice::ExeOwner);
        ventana->actualizaComandos();
        return programa;
    }

    // A main-menu item by its menu and caption as shown (without "&"); nullptr when missing.
    QAction* item(const QString& menu, const QString& caption) const {
        for (QAction* top : ventana->menuBar()->actions())
            if (top->menu() && sinMarca(top->text()) == menu)
                for (QAction* action : top->menu()->actions())
                    if (sinMarca(action->text()) == caption)
                        return action;
        return nullptr;
    }

    // A toolbar button by its Tag, or by its caption when it has none; nullptr when missing.
    QToolButton* boton(int tag, const QString& caption) const {
        for (QToolButton* b : ventana->cinta()->findChildren<QToolButton*>())
            if (b->property("comando").toString() == caption && b->property("tag").toInt() == tag)
                return b;
        return nullptr;
    }

    // Clicks the button as a user does: its page's tab first.
    void pulsa(QToolButton* b) {
        QTabBar* tabs = ventana->cinta()->pestanas();
        for (int i = 0; i < tabs->count() && !b->isVisible(); ++i)
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
        ASSERT_TRUE(b->isVisible());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Runs `action` on the next modal window when it shows.
    static void alAbrirModal(std::function<void(QWidget*)> action) {
        QTimer::singleShot(0, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            action(modal);
        });
    }

    QStringList textosMensajes() const {
        QStringList texts;
        for (const MessageRequest& m : user.service.messages())
            texts << m.text;
        return texts;
    }

    std::unique_ptr<Twndprincipal> ventana;
    QList<Apertura> abiertas;
};
