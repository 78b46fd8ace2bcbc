#pragma once

#include "framework/db_data_control.h"

#include <QLineEdit>

// A one-line edit of a field. It writes the field as the user types, whenever the text is a value
// of the field's kind (an empty text writes null); a text that is not (letters in a number, a
// 31st of February) is reported when the user leaves the edit, which keeps the focus.
// Without the focus it shows the value formatted (amounts 1.234,50); with it, as it is edited
// (1234,50). Without a data source it is a plain edit that keeps what is typed in it.
class DbEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DbEdit(engine::DataSource *source = nullptr, const QString &fieldName = {},
                    QWidget *parent = nullptr);

    // Typed text turns upper case as it is typed.
    void setUpperCase(bool upperCase);
    bool upperCase() const { return m_upperCase; }
    // At most this many characters, below the size of an alpha field; 0: the field's size only.
    void setLengthLimit(int limit);
    int lengthLimit() const { return m_lengthLimit; }
    void setPasswordMode(bool password);
    // How the value shows without the focus ("#,0.00", "dd/MM/yyyy"); empty: as its kind shows.
    void setDisplayFormat(const QString &format);

    void setReadOnly(bool readOnly) { DataControl::setReadOnly(readOnly); }
    bool isReadOnly() const { return DataControl::isReadOnly(); }

    // True when the text is a value of the field's kind (or the edit is unbound).
    bool hasValidText() const;

protected:
    void showField(const engine::Field *field) override;
    void applyReadOnly(bool readOnly) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void userEdited(const QString &text);
    // Reports a text that is not a value of the field's kind; false when it was reported.
    bool acceptLeaving();
    void applyLengthLimit(const engine::Field *field);

    bool m_upperCase = false;
    QValidator *m_upperCaseValidator = nullptr;
    int m_lengthLimit = 0;
    QString m_displayFormat;
    bool m_reporting = false;
};
