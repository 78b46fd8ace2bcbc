#pragma once

#include <QObject>

#include <gtest/gtest.h>

// The child of a window with that object name and type; a test failure when there is none.
template <typename W>
W *hijoNombrado(const QObject &ventana, const char *nombre) {
    W *hijo = ventana.findChild<W *>(QString::fromLatin1(nombre));
    EXPECT_NE(hijo, nullptr) << nombre;
    return hijo;
}
