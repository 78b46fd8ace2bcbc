#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The encryption dialogs' common part: the buttons Next (the default), Cancel and Help; Esc
// cancels, F1 and Help open the topic "Cipher".
class CipherDialog : public QDialog {
    Q_OBJECT
public:
    explicit CipherDialog(QWidget* parent);

    QPushButton* nextButton() const { return m_next; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* helpButton() const { return m_help; }
    // The password typed (in the first edit); every edit is emptied.
    QString takePassword();
    // Opens help at a topic; set by the owner.
    std::function<void(const QString& topic)> openHelp;

protected:
    // The buttons' row, for the derived dialog's layout.
    QLayout* buttonRow() const { return m_buttons; }
    virtual void nextClick() { accept(); }
    virtual void retranslate();
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The password edits start empty at every showing, the first one focused.
    void showEvent(QShowEvent* event) override;
    // A password edit: "*" for every character.
    QLineEdit* passwordEdit(const char* name);
    // "Entering the password" over "Enter the password".
    void passwordTexts(QLabel* label);

private:
    void helpClick();

    QPushButton* m_next;
    QPushButton* m_cancel;
    QPushButton* m_help;
    QLayout* m_buttons;
    QList<QLineEdit*> m_passwordEdits;
};

// "Encrypting": the notice before a file is encrypted. Next continues; the ticked box asks not to
// show it again, whichever way the notice closes.
class TCiphForm : public CipherDialog {
    Q_OBJECT
public:
    explicit TCiphForm(QWidget* parent = nullptr);
    QCheckBox* dontShowBox() const { return CheckBox1; }
    bool dontShowAgain() const;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslate() override;

private:
    QLabel* Label1;
    QLabel* Label2;
    QCheckBox* CheckBox1;
};

// "Entering the password" for encrypting: the password twice, both edits empty at every showing.
class TPassForm : public CipherDialog {
    Q_OBJECT
public:
    explicit TPassForm(QWidget* parent = nullptr);
    QLineEdit* firstEdit() const { return Edit1; }
    QLineEdit* secondEdit() const { return Edit2; }

protected:
    void nextClick() override;
    void retranslate() override;

private:
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
};

// "Entering the password" for decrypting: the password once, the edit empty at every showing.
class TDPassForm : public CipherDialog {
    Q_OBJECT
public:
    explicit TDPassForm(QWidget* parent = nullptr);
    QLineEdit* edit() const { return Edit1; }

protected:
    void retranslate() override;

private:
    QLabel* Label1;
    QLineEdit* Edit1;
};
