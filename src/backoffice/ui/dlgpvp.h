#pragma once

#include <QDialog>

struct CambioPvp;
class QDoubleSpinBox;
class QPushButton;

// "Cambiar pvp": a purchase line's price is not the article's sale price. The article now and
// after the line ("Actual", "Nuevo"); "Cambiar" takes the new price (which may be typed over),
// "No cambiar" (or Esc) keeps the sale price.
class Tdlgpvp : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgpvp(const CambioPvp& cambio, QWidget* parent = nullptr);

    QDoubleSpinBox* npvp = nullptr;
    QPushButton* cambiar = nullptr;
    QPushButton* nocambiar = nullptr;

    double nuevoPvp() const;
};
