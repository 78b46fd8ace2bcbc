#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QPushButton;
class QWidget;

// Pieces the find, replace and prompt dialogs share.

// A modal dialog of the search: F1 (and a Help button bound to helpClick) opens the topic
// "Search"; a language change relabels it.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit SearchDialog(QWidget *parent = nullptr);
    // Opens help at a topic; set by the owner.
    std::function<void(const QString &topic)> openHelp;
    void helpClick();

protected:
    virtual void retranslate() = 0;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// An editable drop-down of past texts: typing never adds to it (the dialogs do, on OK), and Enter
// reaches the dialog's default button.
QComboBox *historyCombo(QWidget *parent, const char *name);
QStringList historyOf(const QComboBox *combo);
// Replaces the items, keeping the text typed.
void setHistoryOf(QComboBox *combo, const QStringList &items);

QPushButton *dialogButton(QWidget *parent, const char *name);
