#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "Borrar recibos": deletes the receipts of a series ("A" or "B") from "Desde" to "Hasta" with
// everything that hangs from them (BorradoRecibos::borraRango). The main window opens it only
// after the delete password. Done, it closes; a number that is not one, or a failure, is told and
// the dialog stays open with nothing deleted.
class Tdlgborrarrecibos : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgborrarrecibos(QWidget* parent = nullptr);

    QRadioButton* serieA = nullptr; // " Serie ": "A" (default), "B"
    QRadioButton* serieB = nullptr;
    QLineEdit* Edit1 = nullptr; // "Desde"
    QLineEdit* Edit2 = nullptr; // "Hasta"
    QPushButton* Button1 = nullptr; // "Proceder"

    QString serie() const;
    void Button1Click();
};
