/*
 * Gives the search dialogs their common handling of F1 and language changes, and helpers that
 * build named controls and move a history between a combo box and a string list.
 */
#include "viewer/ui/search_dialog_parts.h"

#include "viewer/help_topics.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

SearchDialog::SearchDialog(QWidget *parent) : QDialog(parent) { setModal(true); }

void SearchDialog::helpClick() {
    if (openHelp)
        openHelp(help_topic::Search);
}

void SearchDialog::changeEvent(QEvent *event) {
    // Only a language change calls retranslate() here, so a derived dialog must set its first
    // texts itself.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void SearchDialog::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        helpClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

QComboBox *historyCombo(QWidget *parent, const char *name) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(220);
    return combo;
}

QStringList historyOf(const QComboBox *combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

void setHistoryOf(QComboBox *combo, const QStringList &items) {
    // Adding items to an emptied combo box selects the first one and overwrites the edit text:
    // with "abc" typed and "x", "y" added it would read "x". Hence the text is saved and put back.
    const QString typed = combo->currentText();
    combo->blockSignals(true);
    combo->clear();
    combo->addItems(items);
    combo->blockSignals(false);
    combo->setEditText(typed);
}

QPushButton *dialogButton(QWidget *parent, const char *name) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog a focused auto-default button would take Enter from the default one.
    button->setAutoDefault(false);
    return button;
}
