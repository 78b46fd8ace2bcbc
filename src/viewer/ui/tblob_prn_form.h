#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Printing the picture": how the picture is sized on paper. The first mode is chosen when the
// dialog is made and the choice is kept from one showing to the next. Enter is OK unless Help or
// Cancel has the focus; Esc closes; F1 and Help open the topic "FieldOp"; OK has the focus.
class TBlobPrnForm : public QDialog {
    Q_OBJECT
public:
    explicit TBlobPrnForm(QWidget *parent = nullptr);

    bool okPressed() const { return m_ok; }
    // The chosen mode as printing::PrintBitmap takes it: 0, 1 or 2.
    int scaleMode() const;

    QRadioButton *modeButton(int mode) const { return m_modes[mode]; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *helpButton() const { return m_helpButton; }

    // Opens help at a topic; set by the owner.
    std::function<void(const QString &topic)> openHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslate();

    QGroupBox *m_group;
    QRadioButton *m_modes[3];
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_helpButton;
    bool m_ok = false;
};
