#pragma once

#include "framework/browse_window.h"

class QToolButton;

// The browse window with a grid the user lays out ("Personalizar Rejilla"), with alternating row
// colours and title hints.
class Tbrwstd : public Twndbrowers {
    Q_OBJECT
public:
    explicit Tbrwstd(const OpcionesVentana& opciones, QWidget* parent = nullptr);

    QToolButton* bperso = nullptr;
    // Opens "Personalizar rejilla" and applies what the user chose.
    void personaliza();
    // Colours the title of the column of this field as the indexed one.
    void colortitulos(const QString& campo);
};
