#pragma once

#include "framework/db_choices.h"
#include "framework/db_data_control.h"

#include <QComboBox>

// A fixed list of choices: the user picks a text, the field stores its value. A stored value
// that is not in the list shows no selection.
class DbComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DbComboBox(engine::DataSource *source = nullptr, const QString &fieldName = {},
                        QWidget *parent = nullptr);

    void setChoices(const QVector<DbChoice> &choices);
    const QVector<DbChoice> &choices() const { return m_choices; }

protected:
    void showField(const engine::Field *field) override;

private:
    void userPicked(int index);

    QVector<DbChoice> m_choices;
};
