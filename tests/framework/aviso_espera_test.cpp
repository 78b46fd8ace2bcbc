// The wait box of a write that waits for another desktop: shown from a second on, gone at the end.

#include "engine/write_wait.h"
#include "framework/aviso_espera.h"
#include "framework/wait_box.h"
#include "support/gui_application.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Feeds a WriteWait with waiting times by hand and counts the Tmsgaviso boxes visible among the
// application's top-level windows, before, during and after the wait.
QList<Tmsgaviso*> cajasVisibles()
{
    QList<Tmsgaviso*> visibles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* caja = qobject_cast<Tmsgaviso*>(w); caja && caja->isVisible())
            visibles << caja;
    return visibles;
}

TEST(AvisoEspera, AWaitOfMoreThanASecondShowsTheBoxUntilItEnds) {
    guiApplication();
    instalaAvisoEsperaEscritura([](const QString& lugar) { return "Otro puesto está grabando en " + lugar; });
    {
        engine::WriteWait espera("el fichero /datos/db/datos.sqlite");
        // The milliseconds are passed in, so nothing really waits: 300 is under a second, 1100 is
        // over it, and 1400 must reuse the box already shown, not add a second.
        espera.stillWaiting(300);
        EXPECT_TRUE(cajasVisibles().isEmpty()) << "a short wait shows nothing";
        espera.stillWaiting(1100);
        espera.stillWaiting(1400);
        ASSERT_EQ(cajasVisibles().size(), 1);
        EXPECT_EQ(cajasVisibles().first()->findChild<QLabel*>("Label1")->text(),
                  "Otro puesto está grabando en el fichero /datos/db/datos.sqlite");
    }
    // The end of the block destroyed `espera`, which ends the wait and must take the box away.
    EXPECT_TRUE(cajasVisibles().isEmpty());
    engine::setWriteWaitListener({});
}

} // namespace
