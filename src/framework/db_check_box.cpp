/*
 * Shows a field as a tick and writes the user's click back: the base's refresh() ends in
 * showField(), and a click reaches the field through writeValue(), with isLogical() choosing
 * between a boolean and one of the two stored texts.
 */
#include "framework/db_check_box.h"

#include "engine/field.h"

DbCheckBox::DbCheckBox(const QString &text, engine::DataSource *source, const QString &fieldName,
                       QWidget *parent)
    : QCheckBox(text, parent), DataControl(this) {
    // setChecked() does not emit clicked, so showing a field never writes it back.
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::userClicked);
    setDataSource(source, fieldName);
}

void DbCheckBox::setStoredValues(const QString &checked, const QString &unchecked) {
    m_checkedValue = checked;
    m_uncheckedValue = unchecked;
    refresh();
}

bool DbCheckBox::isLogical() const {
    const engine::Field *bound = field();
    return bound && bound->kind() == engine::FieldKind::Logical;
}

void DbCheckBox::showField(const engine::Field *field) {
    if (!field || field->isNull())
        setChecked(false);
    else if (field->kind() == engine::FieldKind::Logical)
        setChecked(field->asBoolean());
    else
        setChecked(field->asString().trimmed().compare(m_checkedValue, Qt::CaseInsensitive) == 0);
}

void DbCheckBox::userClicked(bool checked) {
    if (!dataSource())
        return;
    const QVariant value =
        isLogical() ? QVariant(checked) : QVariant(checked ? m_checkedValue : m_uncheckedValue);
    // The click has already flipped the box, so a refused write has to put the field's own state
    // back.
    if (!writeValue(value))
        refresh();
}
