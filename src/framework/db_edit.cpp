/*
 * Keeps a line edit and its field in step while the user types. Each keystroke puts the dataset in
 * edit and writes the text if valueFromText() can read it; otherwise the text stays on screen,
 * unwritten, until focusOutEvent() has it reported. Qt's modified flag marks text the user typed:
 * focusInEvent() leaves such text alone, and a successful leave clears the flag before the
 * formatted value is shown.
 */
#include "framework/db_edit.h"

#include "core/message_service.h"
#include "framework/db_field_text.h"
#include "framework/display_format.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QValidator>

namespace {

// Upper case as the user types or pastes; the validator keeps the cursor where it was.
class UpperCaseValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // Any text is acceptable: this validator changes the case and rejects nothing.
    State validate(QString &input, int &) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Searches nested layouts too, so a control sharing its row with a button is found; one inside a
// container widget is not.
bool holds(QLayoutItem *item, const QWidget *control) {
    if (!item)
        return false;
    if (item->widget() == control)
        return true;
    if (QLayout *layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (holds(layout->itemAt(i), control))
                return true;
    return false;
}

// The label of the control's row in a form of its window ("Importe"), or "".
QString formLabel(const QWidget *control) {
    const QWidget *owner = control->parentWidget();
    if (!owner)
        return {};
    for (QFormLayout *form : owner->findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            if (!holds(form->itemAt(row, QFormLayout::FieldRole), control))
                continue;
            QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
            if (const auto *text = label ? qobject_cast<const QLabel *>(label->widget()) : nullptr) {
                // "&Importe:" becomes "Importe": the shortcut mark and the final colon do not
                // belong in a message.
                QString caption = text->text().remove(QLatin1Char('&')).trimmed();
                if (caption.endsWith(QLatin1Char(':')))
                    caption.chop(1);
                return caption;
            }
        }
    }
    return {};
}

// Leaving for a popup (the date picker) or another window is not leaving the edit.
bool leavesTheEdit(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

DbEdit::DbEdit(engine::DataSource *source, const QString &fieldName, QWidget *parent)
    : QLineEdit(parent), DataControl(this) {
    // setText() does not emit textEdited, so showing a field never writes it.
    connect(this, &QLineEdit::textEdited, this, &DbEdit::userEdited);
    setDataSource(source, fieldName);
}

void DbEdit::setUpperCase(bool upperCase) {
    m_upperCase = upperCase;
    // Created once and owned by the edit; turning upper case off detaches it and keeps it for the
    // next time.
    if (upperCase && !m_upperCaseValidator)
        m_upperCaseValidator = new UpperCaseValidator(this);
    setValidator(upperCase ? m_upperCaseValidator : nullptr);
}

void DbEdit::setLengthLimit(int limit) {
    m_lengthLimit = limit;
    refresh();
}

void DbEdit::setPasswordMode(bool password) {
    setEchoMode(password ? Password : Normal);
}

void DbEdit::setDisplayFormat(const QString &format) {
    m_displayFormat = format;
    refresh();
}

bool DbEdit::hasValidText() const {
    const engine::Field *bound = field();
    return !bound || valueFromText(bound->kind(), text()).has_value();
}

// The smaller limit wins: 10 on an alpha field of size 6 gives 6, and on a number field 10. It is
// set before the text, because a line edit cuts whatever exceeds its maximum length.
void DbEdit::applyLengthLimit(const engine::Field *field) {
    int limit = m_lengthLimit > 0 ? m_lengthLimit : 32767;
    if (field && field->kind() == engine::FieldKind::Alpha && field->size() > 0)
        limit = std::min(limit, field->size());
    setMaxLength(limit);
}

void DbEdit::showField(const engine::Field *field) {
    applyLengthLimit(field);
    // Without a data source the edit is a plain one: its text is what the user typed.
    if (!dataSource())
        return;
    if (!field) {
        setText({});
        return;
    }
    setText(hasFocus() ? editText(field->value(), field->kind())
                       : formatValue(field->value(), field->kind(), m_displayFormat));
}

void DbEdit::applyReadOnly(bool readOnly) {
    QLineEdit::setReadOnly(readOnly);
}

void DbEdit::userEdited(const QString &text) {
    if (!dataSource())
        return;
    // Asked before the text is read, so typing into a field that cannot be changed is undone at
    // once.
    if (!startEditing()) {
        refresh();
        return;
    }
    // A half-typed date such as 12/0 gives no value and the field keeps its last one. An empty
    // text does give a value, a null one.
    if (const auto value = valueFromText(field()->kind(), text))
        writeValue(*value);
}

bool DbEdit::acceptLeaving() {
    if (!isModified() || hasValidText())
        return true;
    // A focus loss that arrives while the message is being shown must not report the same text
    // again.
    const QScopedValueRollback reporting(m_reporting, true);
    const QString label = formLabel(this);
    // field() cannot be null here, since hasValidText() is true for an edit without a field.
    mensajeError(invalidTextMessage(field()->kind(), text(), label.isEmpty() ? field()->name() : label));
    return false;
}

// The edit already has the focus here, so showField() puts in the text for editing. Modified text
// is kept, as when the user comes back from the calendar with a date half typed.
void DbEdit::focusInEvent(QFocusEvent *event) {
    // Before the base class selects the text on a Tab.
    if (!isModified())
        showField(field());
    QLineEdit::focusInEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    if (m_reporting || !leavesTheEdit(event->reason()))
        return;
    if (!acceptLeaving()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    setModified(false);
    // The focus is already gone, so showField() now chooses the formatted text.
    showField(field());
}
