#pragma once

#include <QStringList>

class QComboBox;
class QPushButton;
class QWidget;

// Pieces the find, replace and prompt dialogs share.

// An editable drop-down of past texts: typing never adds to it (the dialogs do, on OK), and Enter
// reaches the dialog's default button.
QComboBox *historyCombo(QWidget *parent, const char *name);
QStringList historyOf(const QComboBox *combo);
// Replaces the items, keeping the text typed.
void setHistoryOf(QComboBox *combo, const QStringList &items);

QPushButton *dialogButton(QWidget *parent, const char *name);
