#pragma once

#include "framework/db_choices.h"
#include "framework/db_data_control.h"

#include <QButtonGroup>
#include <QGroupBox>

class QRadioButton;

// One radio button per choice; the field stores the value of the checked one. A stored value
// that is not a choice leaves every button unchecked.
class DbRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    explicit DbRadioGroup(const QString &title, engine::DataSource *source = nullptr,
                          const QString &fieldName = {}, QWidget *parent = nullptr);

    void setChoices(const QVector<DbChoice> &choices);
    const QVector<DbChoice> &choices() const { return m_choices; }
    QRadioButton *button(int index) const;
    // The checked button's position; -1 when none is.
    int checkedIndex() const { return m_buttons.checkedId(); }
    // Lays the buttons out in this many columns, filled row by row.
    void setColumns(int columns);

Q_SIGNALS:
    // The user chose a button and its value went into the field.
    void choiceClicked(int index);

protected:
    void showField(const engine::Field *field) override;

private:
    void userClicked(int index);

    void placeButtons();

    QVector<DbChoice> m_choices;
    QButtonGroup m_buttons;
    int m_columns = 1;
};
