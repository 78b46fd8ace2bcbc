/*
 * Chooses the help anchor for the main window's state and builds the local URL that opens it, with
 * the file name for each language decided in helpFile alone.
 */
#include "viewer/help_topics.h"

QString mainWindowHelpTopic(bool tableListEmpty, ViewerPage page, bool filterHasFocus) {
    // An empty table list wins over page and focus; focus matters only on the Table page.
    if (tableListEmpty)
        return help_topic::General;
    if (page == ViewerPage::Queries)
        return help_topic::Query;
    if (page == ViewerPage::Fields || page == ViewerPage::Indexes)
        return help_topic::Structure;
    return filterHasFocus ? help_topic::Filter : help_topic::Table;
}

QString helpFile(const QString &programFolder, Language language) {
    return programFolder + (language == Language::Ukrainian ? QStringLiteral("/ukrqln.html")
                                                            : QStringLiteral("/engqln.html"));
}

QUrl helpUrl(const QString &programFolder, Language language, const QString &topic) {
    // The topic is set apart from the path, since fromLocalFile would take a "#" as part of the
    // file name.
    QUrl url = QUrl::fromLocalFile(helpFile(programFolder, language));
    if (!topic.isEmpty())
        url.setFragment(topic);
    return url;
}

QUrl homePageUrl(const QString &programFolder, Language language) {
    return helpUrl(programFolder, language, help_topic::General);
}
