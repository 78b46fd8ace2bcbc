/*
 * Turns a place in the program into a help address and checks each step: the state of the main
 * window picks a topic, the language picks the HTML file, and both join in a file URL with the
 * topic as its fragment. ViewerHelp gets a function that records the URLs it is asked to open, so
 * no browser starts. The current language is shared state that is read when help is called. The
 * last test reads the real help files, so a listed topic without an anchor fails.
 */
#include "viewer/help_topics.h"
#include "viewer/ui/viewer_help.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(HelpTopics, F1InTheMainWindow) {
    struct Case {
        bool listEmpty;
        ViewerPage page;
        bool filterFocus;
        const char *topic;
    };
    // An empty list gives General whatever the page. The filter's focus decides only on the Table
    // page: the rows for Queries and Fields have it set too and still get the topic of their page.
    const Case cases[] = {
        {true, ViewerPage::Queries, true, "General"},  {false, ViewerPage::Queries, true, "Query"},
        {false, ViewerPage::Fields, true, "Structure"}, {false, ViewerPage::Indexes, false, "Structure"},
        {false, ViewerPage::Table, true, "Filter"},    {false, ViewerPage::Table, false, "Table"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mainWindowHelpTopic(c.listEmpty, c.page, c.filterFocus), QLatin1String(c.topic)) << c.topic;
}

TEST(HelpTopics, TheFileOfEachLanguageInTheProgramsFolder) {
    EXPECT_EQ(helpFile("/opt/q", Language::English), "/opt/q/engqln.html");
    EXPECT_EQ(helpFile("/opt/q", Language::Ukrainian), "/opt/q/ukrqln.html");
    EXPECT_EQ(helpUrl("/opt/q", Language::Ukrainian, help_topic::Cipher),
              QUrl("file:///opt/q/ukrqln.html#Cipher"));
    EXPECT_FALSE(helpUrl("/opt/q", Language::English).hasFragment());
}

TEST(HelpTopics, HelpOpensTheCurrentLanguagesFile) {
    QList<QUrl> opened;
    const ViewerHelp help("/opt/q", [&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // The language changes after the help object is built, and again between calls, so the file
    // has to be chosen at each call and cannot be fixed in the constructor.
    setCurrentLanguage(Language::Ukrainian);
    help.topic(help_topic::OpenClose);
    setCurrentLanguage(Language::English);
    help.contents();
    help.homePage();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl("file:///opt/q/ukrqln.html#OpenClose"));
    EXPECT_EQ(opened[1], QUrl("file:///opt/q/engqln.html"));
    // Only the local path is compared here, so a fragment on the home page's URL would make no
    // difference.
    EXPECT_EQ(opened[2].toLocalFile(), "/opt/q/engqln.html");
}

// Every topic the windows open is an anchor of both help files the program carries.
TEST(HelpTopics, BothHelpFilesHoldEveryTopic) {
    for (const char *name : {"engqln.html", "ukrqln.html"}) {
        // The macro is a string literal that the compiler joins to the relative path, so the files
        // are found whatever the working directory.
        QFile file(QStringLiteral(PUMBREL_FIXTURES "/../../docs/quillon/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QString page = QString::fromUtf8(file.readAll());
        for (const QString &topic : {help_topic::General, help_topic::Table, help_topic::Filter,
                                     help_topic::Structure, help_topic::Query, help_topic::OpenClose,
                                     help_topic::Search, help_topic::Cipher, help_topic::Export,
                                     help_topic::FieldOp, help_topic::RepBuilder})
            EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(topic))) << name << " " << qPrintable(topic);
    }
}
