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

protected:
    void showField(const engine::Field *field) override;

private:
    void userClicked(int index);

    QVector<DbChoice> m_choices;
    QButtonGroup m_buttons;
};
