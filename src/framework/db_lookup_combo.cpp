/*
 * Shows a stored key as its name and writes the key of the row the user picks. The combo has two
 * states, told apart by m_listRead: showOnly() leaves at most one item, found by a lookup, and
 * readList() loads an item per row. In both, m_choices and the combo's items run in parallel, so
 * an item's index also finds its value; setChoiceItems() changes the two together.
 */
#include "framework/db_lookup_combo.h"

#include "engine/errors.h"
#include "engine/table.h"

#include <QKeyEvent>

DbLookupCombo::DbLookupCombo(engine::DataSource *source, const QString &fieldName, engine::Table *list,
                             const QString &keyField, const QString &listField, QWidget *parent)
    : QComboBox(parent), DataControl(this), m_list(list), m_keyField(keyField), m_listField(listField) {
    // activated comes only from the user's choice, not from setCurrentIndex(), so showing a record
    // writes nothing back.
    connect(this, &QComboBox::activated, this, &DbLookupCombo::userPicked);
    setDataSource(source, fieldName);
}

void DbLookupCombo::setLookup(engine::Table *list, const QString &keyField, const QString &listField) {
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    // The rows read so far belong to the former list; this makes showField() look the name up
    // again.
    m_listRead = false;
    refresh();
}

void DbLookupCombo::setChoiceItems(const QVector<DbChoice> &choices) {
    m_choices = choices;
    clear();
    for (const DbChoice &choice : choices)
        addItem(choice.text);
}

void DbLookupCombo::readList() {
    QVector<DbChoice> choices;
    engine::Field *key = m_list && m_list->active() ? m_list->findField(m_keyField) : nullptr;
    engine::Field *name = m_list && m_list->active() ? m_list->findField(m_listField) : nullptr;
    if (key && name) {
        const int rows = m_list->recordCount();
        choices.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            const QVariant rowName = m_list->valueAt(row, name->index());
            choices.append({rowName.toString(), m_list->valueAt(row, key->index())});
        }
    }
    setChoiceItems(choices);
    m_listRead = true;
    const engine::Field *bound = field();
    // Filling an empty combo makes Qt select its first item, so the stored key's position is set
    // again, or -1 when no row has it.
    setCurrentIndex(bound ? findChoice(m_choices, *bound) : -1);
}

void DbLookupCombo::showOnly(const engine::Field *field) {
    m_listRead = false;
    QVector<DbChoice> current;
    if (field && !field->isNull() && m_list && m_list->active()) {
        try {
            const QVariant name = m_list->lookup({m_keyField}, {field->value()}, m_listField);
            if (!name.isNull())
                current.append({name.toString(), field->value()});
        } catch (const engine::DbError &) {
            // A key that cannot be looked up shows no name.
        }
    }
    setChoiceItems(current);
    setCurrentIndex(current.isEmpty() ? -1 : 0);
}

void DbLookupCombo::showField(const engine::Field *field) {
    // With the rows loaded, a key among them only moves the selection. For keys 1, 2 and 3, a
    // stored 2 selects index 1, while a stored 9 goes on to showOnly(), which drops the rows.
    if (m_listRead && field) {
        if (const int index = findChoice(m_choices, *field); index >= 0) {
            setCurrentIndex(index);
            return;
        }
    }
    showOnly(field);
}

void DbLookupCombo::showPopup() {
    // Read even when m_listRead is set, so rows changed since the last opening appear.
    readList();
    QComboBox::showPopup();
}

void DbLookupCombo::keyPressEvent(QKeyEvent *event) {
    // Tab and Backtab just move the focus, so passing through the form does not read the list.
    // Other keys need the rows in place before QComboBox handles them.
    if (!m_listRead && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        readList();
    QComboBox::keyPressEvent(event);
}

void DbLookupCombo::wheelEvent(QWheelEvent *event) {
    if (!m_listRead)
        readList();
    QComboBox::wheelEvent(event);
}

void DbLookupCombo::userPicked(int index) {
    if (!dataSource() || index < 0 || index >= m_choices.size())
        return;
    // The combo already shows the picked name; when the write is refused, refresh() goes back to
    // the field's.
    if (!writeValue(m_choices[index].value))
        refresh();
}
