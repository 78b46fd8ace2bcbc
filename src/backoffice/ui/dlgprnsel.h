#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Selección plantillas": which of the three invoice templates of the settings file ([Plantillas]
// "Traducciones", "Murno", "Otras"; no "Traducciones" is the shipped factura_b.qr2, as for the
// invoice sent by e-mail) prints the invoices; each may be changed for this printing by picking
// another in the template library. The settings file is not written.
class Tdlgprnsel : public QDialog {
    Q_OBJECT
public:
    explicit Tdlgprnsel(QWidget* parent = nullptr);

    QLineEdit* f1 = nullptr;
    QLineEdit* f2 = nullptr;
    QLineEdit* f3 = nullptr;
    QToolButton* tf1 = nullptr;
    QToolButton* tf2 = nullptr;
    QToolButton* tf3 = nullptr;
    QRadioButton* selTraducciones = nullptr;
    QRadioButton* selMurno = nullptr;
    QRadioButton* selOtra = nullptr;
    QPushButton* aceptar = nullptr;

    // The template file name of the choice ("Traducciones" f1, "Murno" f2, "Otra" f3).
    QString plantilla() const;

    // Shows the dialog centred; the template chosen, none when it was closed without OK.
    static std::optional<QString> elige(QWidget* parent);

private:
    void eligeEn(QLineEdit* edit);
};
