#pragma once

#include "framework/openers.h"

#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The program's MDI area in a window test: made, shown and active for the browse windows to open
// in, and closed with them at the end.
struct AreaMdiDePrueba {
    std::unique_ptr<QMdiArea> area;

    void abre() {
        area = std::make_unique<QMdiArea>();
        area->resize(900, 700);
        setAreaMdi(area.get());
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
    }
    void cierra() {
        if (!area)
            return;
        area->closeAllSubWindows();
        setAreaMdi(nullptr);
        area.reset();
    }
};
