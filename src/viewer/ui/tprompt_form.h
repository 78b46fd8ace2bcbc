#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The viewer's Yes/No question: a question-mark picture, the question word-wrapped in 177 x 65
// pixels, "&Yes" and "&No". Each showing starts from No with Yes focused; Yes answers Yes, No and
// Esc answer No. Its caption is the application title.
class TPromptForm : public QDialog {
    Q_OBJECT
public:
    explicit TPromptForm(QWidget *parent = nullptr);

    void setQuestion(const QString &text);
    QString question() const;
    bool answeredYes() const { return m_yes; }
    QPushButton *yesButton() const { return m_yesButton; }
    QPushButton *noButton() const { return m_noButton; }

    // Shows the question modally; true when Yes was pressed.
    static bool ask(QWidget *parent, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_label;
    QPushButton *m_yesButton;
    QPushButton *m_noButton;
    bool m_yes = false;
};
