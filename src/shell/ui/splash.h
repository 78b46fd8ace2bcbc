#pragma once

#include <QWidget>

// "Cargando ...": shown from the start of the program until its long-lived windows exist.
class Tfcarga : public QWidget {
    Q_OBJECT
public:
    Tfcarga();
};
