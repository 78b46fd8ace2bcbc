#pragma once

#include "framework/db_data_control.h"

#include <QCheckBox>

// A truth value: true/false in a logical field; in any other field the stored values, "S" when
// checked and "N" when not unless told otherwise. Any other value, null included, shows unchecked.
class DbCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString &text, engine::DataSource *source = nullptr,
                        const QString &fieldName = {}, QWidget *parent = nullptr);

    void setStoredValues(const QString &checked, const QString &unchecked);
    const QString &checkedValue() const { return m_checkedValue; }
    const QString &uncheckedValue() const { return m_uncheckedValue; }

protected:
    void showField(const engine::Field *field) override;

private:
    void userClicked(bool checked);
    bool isLogical() const;

    QString m_checkedValue = QStringLiteral("S");
    QString m_uncheckedValue = QStringLiteral("N");
};
