#pragma once

#include <QDialog>

class QLineEdit;

// "Conversor Pts <-> Euros": the amount to collect in euros (`e`) or pesetas (`p`), each typed one
// converted into the other; what the customer delivers in euros (`e1`) and pesetas (`p1`); and the
// change in euros (`e2`). Opened at the top left corner of the screen by F1 anywhere in the program.
class Tfeuro : public QDialog {
    Q_OBJECT
public:
    explicit Tfeuro(QWidget* parent = nullptr);
    ~Tfeuro() override;

    // Creates the converter over the active window, shows it modally and frees it; nothing when a
    // converter is open already.
    static void abre();

    QLineEdit* e = nullptr;
    QLineEdit* p = nullptr;
    QLineEdit* e1 = nullptr;
    QLineEdit* p1 = nullptr;
    QLineEdit* e2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void eChange();
    void pChange();
    void e1Change();
};
