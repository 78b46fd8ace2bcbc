/*
 * Builds the short texts the main window shows: counts, its caption and engine failure messages.
 * Count texts are translated as whole phrases with a %1, so a translation can put the number after
 * the word; the failure text instead carries both languages in the code.
 */
#include "viewer/status_texts.h"

#include "viewer/lang_message.h"

#include <QCoreApplication>

namespace viewer {

namespace {
// The main window's texts share its translation context.
QString tr(const char* text) { return QCoreApplication::translate("TForm1", text); }
} // namespace

QString countText(CountKind kind, int count)
{
    // Only exactly 1 takes the singular, so 0 gives "0 records".
    const bool one = count == 1;
    switch (kind) {
    case CountKind::Fields:
        return (one ? tr("%1 field") : tr("%1 fields")).arg(count);
    case CountKind::Indexes:
        return (one ? tr("%1 index") : tr("%1 indexes")).arg(count);
    case CountKind::Records:
    case CountKind::QueryRecords:
        break;
    }
    return (one ? tr("%1 record") : tr("%1 records")).arg(count);
}

QString tableCountText(int count)
{
    return (count == 1 ? tr("%1 table") : tr("%1 tables")).arg(count);
}

QString windowCaption(const QString& title, const QString& database)
{
    return database.isEmpty() ? title : title + QStringLiteral(" - ") + database;
}

QString engineFailureText(const QString& firstLine, const QString& engineMessage, bool ukrainian)
{
    // The label follows the argument and not tr(), because tellEngineFailure needs both languages
    // at once.
    const QString label = ukrainian ? QStringLiteral("Повідомлення:") : QStringLiteral("Message:");
    return firstLine + QLatin1Char('\r') + label + QLatin1Char('\r') + QLatin1Char('"') + engineMessage +
           QLatin1Char('"');
}

void tellEngineFailure(const QString& english, const QString& ukrainian, const QString& engineMessage)
{
    LangMessage(LangMessageKind::Error, engineFailureText(english, engineMessage),
                engineFailureText(ukrainian, engineMessage, true));
}

} // namespace viewer
