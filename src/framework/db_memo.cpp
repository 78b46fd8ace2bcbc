/*
 * Keeps a text edit and a memo field in step: showField() brings the field's text in, and
 * userEdited() sends the whole text to the field after each change.
 */
#include "framework/db_memo.h"

#include "engine/field.h"

#include <QScopedValueRollback>

DbMemo::DbMemo(engine::DataSource *source, const QString &fieldName, QWidget *parent)
    : QPlainTextEdit(parent), DataControl(this) {
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::userEdited);
    setDataSource(source, fieldName);
}

void DbMemo::showField(const engine::Field *field) {
    QString text = field ? field->asString() : QString();
    // Memos written by the old desktop programs end their lines with CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Setting an equal text again would move the cursor to the start and lose the undo history in
    // the middle of typing.
    if (text == toPlainText())
        return;
    const QScopedValueRollback showing(m_showing, true);
    setPlainText(text);
}

void DbMemo::applyReadOnly(bool readOnly) {
    QPlainTextEdit::setReadOnly(readOnly);
}

void DbMemo::userEdited() {
    if (m_showing || !dataSource())
        return;
    // A refused text does not stay in the edit: refresh() brings back the field's.
    if (!writeValue(toPlainText()))
        refresh();
}
