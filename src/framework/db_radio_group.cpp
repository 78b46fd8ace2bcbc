/*
 * Shows a field's value as the checked button and writes the value of the button the user clicks.
 * A button's id in m_buttons is its choice's position in m_choices, and clicks, stored values and
 * grid cells all rely on that, so setChoices() replaces both together.
 */
#include "framework/db_radio_group.h"

#include "engine/field.h"

#include <QGridLayout>
#include <QRadioButton>

DbRadioGroup::DbRadioGroup(const QString &title, engine::DataSource *source, const QString &fieldName,
                           QWidget *parent)
    : QGroupBox(title, parent), DataControl(this) {
    new QGridLayout(this);
    // idClicked comes from clicks and not from setChecked(), so showField() writes nothing back.
    connect(&m_buttons, &QButtonGroup::idClicked, this, &DbRadioGroup::userClicked);
    setDataSource(source, fieldName);
}

void DbRadioGroup::setChoices(const QVector<DbChoice> &choices) {
    // buttons() returns a list of its own, so removing from the group inside the loop is fine.
    // Deleting a button also takes it out of the grid.
    for (QAbstractButton *old : m_buttons.buttons()) {
        m_buttons.removeButton(old);
        delete old;
    }
    m_choices = choices;
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new QRadioButton(choices[i].text, this);
        m_buttons.addButton(radio, i);
    }
    placeButtons();
    refresh();
}

void DbRadioGroup::setColumns(int columns) {
    // At least 1, because placeButtons() divides by it.
    m_columns = qMax(1, columns);
    placeButtons();
}

void DbRadioGroup::placeButtons() {
    auto *grid = static_cast<QGridLayout *>(layout());
    for (QAbstractButton *radio : m_buttons.buttons())
        grid->removeWidget(radio);
    // Filled by rows: with 3 columns, button 4 goes to row 1, column 1, both counted from 0.
    for (int i = 0; i < m_choices.size(); ++i)
        grid->addWidget(m_buttons.button(i), i / m_columns, i % m_columns);
}

QRadioButton *DbRadioGroup::button(int index) const {
    return qobject_cast<QRadioButton *>(m_buttons.button(index));
}

void DbRadioGroup::showField(const engine::Field *field) {
    const int index = field ? findChoice(m_choices, *field) : -1;
    if (index >= 0) {
        m_buttons.button(index)->setChecked(true);
        return;
    }
    // An exclusive group never lets its last checked button go.
    m_buttons.setExclusive(false);
    for (QAbstractButton *radio : m_buttons.buttons())
        radio->setChecked(false);
    // Back on, so that the next click unchecks the other buttons.
    m_buttons.setExclusive(true);
}

void DbRadioGroup::userClicked(int index) {
    if (!dataSource() || index < 0 || index >= m_choices.size())
        return;
    // The click has already checked the button, so a refused value needs refresh() to show the
    // field's again, and choiceClicked is not emitted.
    if (!writeValue(m_choices[index].value)) {
        refresh();
        return;
    }
    Q_EMIT choiceClicked(index);
}
