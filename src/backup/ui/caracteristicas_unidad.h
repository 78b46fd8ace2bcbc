#pragma once

#include <QDialog>

class Grabadora;

// "Caracteristicas dispositivo": what the selected drive reads and writes, and its top speeds.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(const Grabadora &grabadora, QWidget *parent = nullptr);
};
