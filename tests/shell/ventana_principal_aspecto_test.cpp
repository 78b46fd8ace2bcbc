// How the main window looks: rendered whole, its wallpaper, the arrangements of the window menu,
// the visual styles and the lock-key indicators.

#include "core/ini_file.h"
#include "shell/estilos.h"
#include "shell/ui/barra_estado.h"
#include "shell/ui/cinta.h"
#include "ventana_principal_fixture.h"

#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Opens the main window and judges its look from rendered pixels, the geometry of child windows
// and the state of its style button and status bar. The settings file and the wallpaper are read
// as the window starts, so a test must put them in the data root before it calls abreVentana().
// Menu entries are found by their text and triggered, which takes the same path as a user's
// choice. The style test runs once for each stored setting in its list.
class Aspecto : public VentanaPrincipal {
protected:
    QMdiSubWindow* abreHija(const QString& titulo) {
        auto* widget = new QWidget();
        widget->setWindowTitle(titulo);
        widget->resize(300, 200);
        // The area wraps the widget in a subwindow and takes ownership, so nothing is deleted
        // here. The widget's title becomes that of the subwindow, which is what the window menu
        // lists.
        QMdiSubWindow* sub = ventana->area()->addSubWindow(widget);
        sub->show();
        return sub;
    }

    QColor colorEnElCentroDelArea() {
        // An MDI area paints its background on its viewport, so that is what gets grabbed.
        QWidget* viewport = ventana->area()->viewport();
        return viewport->grab().toImage().pixelColor(viewport->rect().center());
    }
};

TEST_F(Aspecto, TheWholeWindowRendersToAPictureOfItsSize) {
    abreVentana();
    const QString path = root.filePath("ventana_principal.png");
    ASSERT_TRUE(ventana->grab().save(path));
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    // A grab is made in device pixels: a window of 1000 x 700 at a ratio of 2 gives a picture of
    // 2000 x 1400.
    EXPECT_EQ(picture.size(), ventana->size() * ventana->devicePixelRatio());
    EXPECT_EQ(colorEnElCentroDelArea(), QColor(240, 202, 166)); // the plain colour without wallpaper
}

TEST_F(Aspecto, TheWallpaperOfTheDataRootIsCentred) {
    // Much smaller than the area, so its colour reaches the middle only if the picture is centred
    // and not drawn from a corner. BMP loses no colour, which allows an exact comparison.
    QImage wallpaper(80, 60, QImage::Format_RGB32);
    wallpaper.fill(QColor(10, 120, 30));
    QDir().mkpath(root.filePath("bmp"));
    ASSERT_TRUE(wallpaper.save(root.filePath("bmp/fondo800x600.bmp"), "BMP"));
    abreVentana();
    EXPECT_EQ(colorEnElCentroDelArea(), QColor(10, 120, 30));
}

TEST_F(Aspecto, MaximizarTodasLeavesEveryChildNormal) {
    abreVentana();
    QMdiSubWindow* maximizada = abreHija("Uno");
    QMdiSubWindow* minimizada = abreHija("Dos");
    QMdiSubWindow* normal = abreHija("Tres");
    maximizada->showMaximized();
    minimizada->showMinimized();
    // Whatever the entry's text suggests, it brings the maximized and the minimized child back to
    // normal size.
    item("Ventana", "Maximizar todas")->trigger();
    for (QMdiSubWindow* w : {maximizada, minimizada, normal}) {
        EXPECT_FALSE(w->isMaximized()) << w->windowTitle().toStdString();
        EXPECT_FALSE(w->isMinimized()) << w->windowTitle().toStdString();
    }
}

TEST_F(Aspecto, MosaicoVerticalPutsTheChildrenSideBySideAndHorizontalOneUnderTheOther) {
    abreVentana();
    QMdiSubWindow* uno = abreHija("Uno");
    QMdiSubWindow* dos = abreHija("Dos");
    const int alto = ventana->area()->viewport()->height();
    const int ancho = ventana->area()->viewport()->width();
    item("Ventana", "Mosaico vertical")->trigger();
    EXPECT_EQ(uno->geometry(), QRect(0, 0, ancho / 2, alto));
    // The second child takes what the halving leaves over, so no strip stays bare: a width of 801
    // gives 400 and 401.
    EXPECT_EQ(dos->geometry(), QRect(ancho / 2, 0, ancho - ancho / 2, alto));
    item("Ventana", "Mosaico horizontal")->trigger();
    EXPECT_EQ(uno->geometry(), QRect(0, 0, ancho, alto / 2));
    EXPECT_EQ(dos->geometry(), QRect(0, alto / 2, ancho, alto - alto / 2));
}

TEST_F(Aspecto, TheWindowMenuListsTheOpenWindowsAndBringsTheChosenOne) {
    abreVentana();
    QMdiSubWindow* uno = abreHija("Alumnos");
    abreHija("Profesores");
    // The menu is never really opened here, so its signal is sent by hand to bring the list of
    // windows up to date before the entry is looked up.
    Q_EMIT ventana->menuVentana()->aboutToShow();
    QAction* entrada = item("Ventana", "1 Alumnos");
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    // "Profesores" was opened last, so "Alumnos" has to be brought forward by the entry.
    EXPECT_EQ(ventana->area()->activeSubWindow(), uno);
}

// [Estilos] Estilo of the data root's pumbrel.ini, and what the window starts with.
struct CasoEstilo {
    const char* fichero; // nullptr: no file
    int estilo;          // -1: the designed one
    const char* boton;
};

class Estilos : public Aspecto, public testing::WithParamInterface<CasoEstilo> {};

TEST_P(Estilos, TheStoredStyleAppliesAtStartAndTheStyleMenuStillWorks) {
    const CasoEstilo& caso = GetParam();
    if (caso.fichero)
        root.writeFile("pumbrel.ini", caso.fichero);
    abreVentana();
    EXPECT_EQ(ventana->estiloActual(), caso.estilo);
    EXPECT_EQ(ventana->botonEstilo()->text(), caso.boton);

    QAction* vista = nullptr;
    for (QAction* action : ventana->menuEstilos()->actions())
        if (action->text() == "Windows Vista")
            vista = action;
    ASSERT_NE(vista, nullptr);
    vista->trigger();
    EXPECT_EQ(ventana->estiloActual(), 8);
    EXPECT_EQ(ventana->botonEstilo()->text(), "Windows Vista");
    // The choice is also written to the settings file at once. The default of -1 cannot be taken
    // for the expected 8 if the key is missing.
    EXPECT_EQ(IniFile(root.filePath("pumbrel.ini")).readInteger("Estilos", "Estilo", -1), 8);
}

// Without a file the window starts with style 0. Stored values 4 and 9 are kept, while 12 and -1
// both end as -1, with the button showing just "Estilo".
INSTANTIATE_TEST_SUITE_P(VentanaPrincipal, Estilos,
                         testing::Values(CasoEstilo{nullptr, 0, "Office 2007 Luna"},
                                         CasoEstilo{"[Estilos]\nEstilo=4\n", 4, "Office 2003 Silver"},
                                         CasoEstilo{"[Estilos]\nEstilo=9\n", 9, "Windows 7"},
                                         CasoEstilo{"[Estilos]\nEstilo=12\n", -1, "Estilo"},
                                         CasoEstilo{"[Estilos]\nEstilo=-1\n", -1, "Estilo"}));

TEST_F(Aspecto, TheLockIndicatorsFollowWhatTheKeysTell) {
    abreVentana();
    BarraEstado* barra = ventana->barra();
    struct Caso {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool mayusculas;
        bool numerico;
    };
    // The order matters, because one window receives all the keys and keeps what it has learnt.
    // The keypad's 7 says nothing about upper case, so that stays on from the row before; Home
    // turns only the numeric indicator off, and the final "b" clears upper case.
    const Caso casos[] = {
        {Qt::Key_A, Qt::NoModifier, "A", true, false},        // upper case without Shift
        {Qt::Key_A, Qt::ShiftModifier, "A", false, false},    // upper case with Shift
        {Qt::Key_A, Qt::ShiftModifier, "a", true, false},     // lower case with Shift
        {Qt::Key_7, Qt::KeypadModifier, "7", true, true},     // a digit from the keypad
        {Qt::Key_Home, Qt::KeypadModifier, "", true, false},  // the keypad moving
        {Qt::Key_B, Qt::NoModifier, "b", false, false},
    };
    for (const Caso& caso : casos) {
        QKeyEvent press(QEvent::KeyPress, caso.key, caso.modifiers, caso.text);
        // sendEvent() delivers the key before it returns and does not take ownership, so the event
        // can live on the stack and the indicators can be checked straight away.
        QApplication::sendEvent(ventana.get(), &press);
        EXPECT_EQ(barra->mayusculas(), caso.mayusculas) << caso.text.toStdString();
        EXPECT_EQ(barra->bloqMayus->isEnabled(), caso.mayusculas);
        EXPECT_EQ(barra->numerico(), caso.numerico) << caso.text.toStdString();
        EXPECT_EQ(barra->bloqNum->isEnabled(), caso.numerico);
    }
}

} // namespace
