// Qt's own dialogs and the calendars in Spanish, whatever the desktop's language.

#include "framework/spanish_language.h"
#include "support/gui_application.h"

#include <QCalendarWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

// gtest finds PrintTo through the namespace of the argument's type; QString is global, so this
// must stay outside the unnamed namespace.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Qt marks shortcut letters with &, so "&No" becomes "No". The text is taken by value because
// remove() edits it in place.
QString sinAtajo(QString texto) { return texto.remove(QLatin1Char('&')); }

// The language is installed before the widgets are built, and a missing catalogue stops the test
// there.
TEST(SpanishLanguage, QtsMessageButtonsAndCalendarsSpeakSpanish) {
    guiApplication();
    ASSERT_TRUE(installSpanishLanguage()) << "Qt's Spanish catalogue (qt6-translations-l10n) is missing";

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(sinAtajo(box.button(QMessageBox::Yes)->text()), QString::fromUtf8("Sí"));
    EXPECT_EQ(sinAtajo(box.button(QMessageBox::No)->text()), "No");
    EXPECT_EQ(sinAtajo(box.button(QMessageBox::Cancel)->text()), "Cancelar");

    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2024, 1, 15));
    calendar.show();
    auto* month = calendar.findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), "enero");
    EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Monday);
    // A default-constructed QLocale shows that the application-wide locale changed too, not just
    // the dialogs' texts.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1234,50");
}

} // namespace
