#pragma once

#include "framework/db_data_control.h"

#include <QPlainTextEdit>

// A memo field in a multi-line edit: written as the user types; Enter starts a new line (the
// program's key conventions leave every key to memos).
class DbMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DbMemo(engine::DataSource *source = nullptr, const QString &fieldName = {},
                    QWidget *parent = nullptr);

    void setReadOnly(bool readOnly) { DataControl::setReadOnly(readOnly); }
    bool isReadOnly() const { return DataControl::isReadOnly(); }

protected:
    void showField(const engine::Field *field) override;
    void applyReadOnly(bool readOnly) override;

private:
    void userEdited();

    bool m_showing = false; // setPlainText also says the text changed
};
