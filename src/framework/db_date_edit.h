#pragma once

#include "framework/db_edit.h"

#include <QDate>

#include <optional>
#include <utility>

class QAction;
class QCalendarWidget;

// A date field: typed as dd/MM/yyyy (an empty text stores null), or picked from a calendar that
// the small button inside the edit opens.
class DbDateEdit : public DbEdit {
    Q_OBJECT
public:
    explicit DbDateEdit(engine::DataSource *source = nullptr, const QString &fieldName = {},
                        QWidget *parent = nullptr);
    // A date a dialog asks for, bound to no field (the ends of a range): named, as wide as a date.
    static DbDateEdit *unbound(const QString &objectName, QWidget *parent);

    // Opens the calendar on the field's date (today when it has none).
    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }
    QAction *calendarAction() const { return m_calendarAction; }

    // The date typed in an unbound edit: an invalid date when nothing is typed; nothing, after
    // telling the user and with the focus back on the edit, for a text that is not a date.
    std::optional<QDate> typedDate();
    // The dates typed in the two ends of a range, each as typedDate gives it.
    static std::optional<std::pair<QDate, QDate>> typedRange(DbDateEdit *from, DbDateEdit *to);

protected:
    void applyReadOnly(bool readOnly) override;

private:
    void pick(const QDate &date);

    QAction *m_calendarAction;
    QCalendarWidget *m_calendar;
};
