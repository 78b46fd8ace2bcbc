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
    // What an unbound edit holds, read as the dialog's `caption` date: a null date when it is empty
    // and `emptyAllowed`; otherwise, when it is no date, the user is told why, the focus goes back
    // to it and nothing is given.
    std::optional<QDate> typedDate(const QString &caption, bool emptyAllowed);
    // The date a picker's text holds, as typed: dd/MM/yyyy, or a two-digit year read from 1950 to
    // 2049 ("5/3/49" is 2049); a null date when the text is none (or not yet whole).
    static QDate dateOfText(const QString &text);
    // The two ends of a range as "Desde fecha" and "Hasta fecha", read as typedDate reads them.
    static std::optional<std::pair<QDate, QDate>> typedRange(DbDateEdit *from, DbDateEdit *to, bool emptyAllowed);

    // Opens the calendar on the field's date (today when it has none).
    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }
    QAction *calendarAction() const { return m_calendarAction; }

protected:
    void applyReadOnly(bool readOnly) override;

private:
    void pick(const QDate &date);

    QAction *m_calendarAction;
    QCalendarWidget *m_calendar;
};
