#pragma once

#include "framework/db_choices.h"
#include "framework/db_data_control.h"

#include <QComboBox>

namespace engine {
class Table;
}

// A key field chosen by name from another dataset: the list shows the rows' listField, the field
// stores the picked row's keyField, and the stored key shows as its name. The list is read from
// the dataset (in its order) each time it opens, or when the keyboard walks it; until then the
// combo holds only the current name.
class DbLookupCombo : public QComboBox, public DataControl {
    Q_OBJECT
public:
    DbLookupCombo(engine::DataSource *source, const QString &fieldName, engine::Table *list,
                  const QString &keyField, const QString &listField, QWidget *parent = nullptr);

    void setLookup(engine::Table *list, const QString &keyField, const QString &listField);
    void showPopup() override;
    // The rows read for the list, in order; only the current one until the list is read.
    const QVector<DbChoice> &choices() const { return m_choices; }

protected:
    void showField(const engine::Field *field) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void readList();
    void showOnly(const engine::Field *field);
    void setChoiceItems(const QVector<DbChoice> &choices);
    void userPicked(int index);

    engine::Table *m_list = nullptr;
    QString m_keyField;
    QString m_listField;
    QVector<DbChoice> m_choices;
    bool m_listRead = false;
};
