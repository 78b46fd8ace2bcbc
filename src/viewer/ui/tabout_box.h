#pragma once

#include <QDialog>

class ProductPanel;
class QPushButton;

// Help > About: the product, its version, the credits line and a picture; OK and Esc close it.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    ProductPanel *panel() const { return m_panel; }
    QPushButton *okButton() const { return m_ok; }

    // Shows it modally, centred on the screen, and frees it.
    static void showAbout(QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    ProductPanel *m_panel;
    QPushButton *m_ok;
};
