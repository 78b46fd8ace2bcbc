#pragma once

#include <QIcon>
#include <QString>

class QAction;
class QToolBar;

// A command button added to a window's toolbar: its object name (how tests and settings find it),
// its hint, shown also as its text, and its icon.
QAction* accionBarra(QToolBar* barra, const char* nombre, const QString& pista, const QIcon& icono);
