/*
 * Maps each position in the list to the value at the same position in m_choices, both to show the
 * field and to store what the user picks.
 */
#include "framework/db_combo_box.h"

#include "engine/field.h"

DbComboBox::DbComboBox(engine::DataSource *source, const QString &fieldName, QWidget *parent)
    : QComboBox(parent), DataControl(this) {
    connect(this, &QComboBox::activated, this, &DbComboBox::userPicked);
    setDataSource(source, fieldName);
}

void DbComboBox::setChoices(const QVector<DbChoice> &choices) {
    m_choices = choices;
    clear();
    for (const DbChoice &choice : choices)
        addItem(choice.text);
    // Adding the first item to an empty combo box can select it, so the field's own choice is
    // shown again, or none.
    refresh();
}

void DbComboBox::showField(const engine::Field *field) {
    setCurrentIndex(field ? findChoice(m_choices, *field) : -1);
}

void DbComboBox::userPicked(int index) {
    if (!dataSource() || index < 0 || index >= m_choices.size())
        return;
    if (!writeValue(m_choices[index].value))
        refresh();
}
