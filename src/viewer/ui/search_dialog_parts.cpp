#include "viewer/ui/search_dialog_parts.h"

#include <QComboBox>
#include <QPushButton>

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
    button->setAutoDefault(false);
    return button;
}
