#pragma once

#include "viewer/text_replace.h"
#include "viewer/ui/search_dialog_parts.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Replace...": asked before each replacement while prompting. The field's whole value shows with
// the hit selected (the memo hides for values longer than 9999 characters); the window stands
// centred over the main window with its bottom edge at the top of the table grid.
class TPromptRepForm : public SearchDialog {
    Q_OBJECT
public:
    explicit TPromptRepForm(QWidget *parent = nullptr);

    // Shows the question for a hit at the 1-based position of `value`, `length` characters long;
    // `window` and `grid` place it. Esc is Cancel.
    viewer::ReplaceAnswer ask(const QString &fieldName, const QString &value, int position, int length,
                              const QWidget *window, const QWidget *grid);

    static constexpr int kLongestShownValue = 9999;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslate() override;
    void answer(viewer::ReplaceAnswer answer);
    void place(const QWidget *window, const QWidget *grid);
    void scrollToHit();

    QLabel *m_question;
    QPlainTextEdit *m_memo;
    QPushButton *m_yes;
    QPushButton *m_no;
    QPushButton *m_all;
    QPushButton *m_cancel;
    QString m_fieldName;
    int m_hitStart = 0;
    int m_hitLength = 0;
    viewer::ReplaceAnswer m_answer = viewer::ReplaceAnswer::Cancel;
};
