#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The name-entry dialog: a label, an edit, OK and Cancel. OK is enabled only while the edit holds
// text; Enter presses OK unless Cancel has the focus or OK is disabled; Esc closes without OK; F1
// opens the help topic "Structure". Each showing resets the result and focuses the edit.
// The owner sets the caption, the label, the button texts and the proposal.
class TEnterForm : public QDialog {
    Q_OBJECT
public:
    explicit TEnterForm(QWidget *parent = nullptr);

    void setLabelText(const QString &text);
    void setButtonTexts(const QString &ok, const QString &cancel);
    void setText(const QString &text);
    QString text() const;
    bool okPressed() const { return m_ok; }

    QLabel *label() const { return m_label; }
    QLineEdit *edit() const { return m_edit; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Opens help at a topic; set by the owner.
    std::function<void(const QString &topic)> openHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_label;
    QLineEdit *m_edit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    bool m_ok = false;
};
