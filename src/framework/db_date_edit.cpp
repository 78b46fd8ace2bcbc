/*
 * Adds a popup calendar to the text edit and reads typed dates for dialogs. In a bound edit a
 * picked day is written to the field; in an unbound one it only becomes text, which typedDate() or
 * typedRange() reads when the dialog asks. Those two report a bad date themselves, so a caller
 * that gets nothing has only to stop.
 */
#include "framework/db_date_edit.h"

#include "core/message_service.h"
#include "engine/field.h"
#include "engine/values.h"
#include "framework/db_field_text.h"

#include <QAction>
#include <algorithm>
#include <QCalendarWidget>
#include <QRegularExpression>
#include <QStyle>

DbDateEdit::DbDateEdit(engine::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbEdit(nullptr, {}, parent),
      m_calendarAction(addAction(style()->standardIcon(QStyle::SP_ArrowDown), TrailingPosition)),
      m_calendar(new QCalendarWidget(this)) {
    m_calendarAction->setToolTip(QStringLiteral("Calendario"));
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setGridVisible(true);
    m_calendar->hide();
    connect(m_calendarAction, &QAction::triggered, this, &DbDateEdit::showCalendar);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DbDateEdit::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DbDateEdit::pick);
    // Bound here and not through the DbEdit constructor: binding calls applyReadOnly(), and while
    // the base is being built that call would not reach this class, leaving the calendar button
    // out of step.
    setDataSource(source, fieldName);
}

DbDateEdit *DbDateEdit::unbound(const QString &objectName, QWidget *parent) {
    auto *edit = new DbDateEdit(nullptr, {}, parent);
    edit->setObjectName(objectName);
    // The whole date and the calendar button always show, however the dialog's layout shares room.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 44);
    // The maximum never falls below the minimum: a text 60 pixels wide gives 104 and 120, one 90
    // wide gives 134 for both.
    edit->setMaximumWidth(std::max(120, edit->minimumWidth()));
    return edit;
}

std::optional<QDate> DbDateEdit::typedDate(const QString &caption, bool emptyAllowed) {
    const QString typed = text().trimmed();
    if (typed.isEmpty() && emptyAllowed)
        return QDate();
    const QDate date = engine::variantToDate(typed);
    if (!date.isValid()) {
        mensajeError(invalidTextMessage(engine::FieldKind::Date, typed, caption));
        setFocus();
        return std::nullopt;
    }
    return date;
}

QDate DbDateEdit::dateOfText(const QString &text) {
    const QString typed = text.trimmed();
    static const QRegularExpression dosCifras(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2})$"));
    const QRegularExpressionMatch partes = dosCifras.match(typed);
    if (!partes.hasMatch())
        return engine::variantToDate(typed);
    const int anyo = partes.captured(3).toInt();
    // The captures come as day, month, year and QDate takes them the other way round: "7/12/50"
    // becomes QDate(1950, 12, 7). A day that does not exist, such as 31/2/24, gives an invalid
    // date.
    return QDate(anyo < 50 ? 2000 + anyo : 1900 + anyo, partes.captured(2).toInt(), partes.captured(1).toInt());
}

std::optional<std::pair<QDate, QDate>> DbDateEdit::typedRange(DbDateEdit *from, DbDateEdit *to, bool emptyAllowed) {
    const std::optional<QDate> first = from->typedDate(QStringLiteral("Desde fecha"), emptyAllowed);
    if (!first)
        return std::nullopt;
    // The second end is read only once the first is good, so the user gets one message at a time.
    const std::optional<QDate> last = to->typedDate(QStringLiteral("Hasta fecha"), emptyAllowed);
    if (!last)
        return std::nullopt;
    return std::pair{*first, *last};
}

void DbDateEdit::showCalendar() {
    const engine::Field *bound = field();
    const QDate shown = bound ? bound->asDate() : QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_calendar->move(mapToGlobal(rect().bottomLeft()));
    m_calendar->show();
    // DbEdit does not take this focus reason as leaving, so a half-typed date is not reported when
    // the calendar opens.
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DbDateEdit::pick(const QDate &date) {
    m_calendar->hide();
    if (!dataSource()) {
        setText(date.toString(QStringLiteral("dd/MM/yyyy")));
        return;
    }
    writeValue(date);
    // The picked day replaces whatever was typed. The refresh is needed because the control
    // ignores the events of its own write; after a failed write it brings back the field's value.
    setModified(false);
    refresh();
}

void DbDateEdit::applyReadOnly(bool readOnly) {
    DbEdit::applyReadOnly(readOnly);
    m_calendarAction->setEnabled(!readOnly);
}
