#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "viewer/lang_message.h"
#include "viewer/language_switch.h"
#include "viewer/ui/tsplash_form.h"
#include "viewer_window_test.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

struct Pair {
    const char *context;
    const char *english;
    const char *ukrainian;
    const char *disambiguation = nullptr;
};

// Texts the viewer shows, as they stand in English and in Ukrainian.
const Pair kPairs[] = {
    {"TForm1", "&Database", "&База"},
    {"TForm1", "&Reopen", "&Перевідкрити"},
    {"ReopenMenu", "Empty", "Пусто"},
    {"TForm1", "Filter", "Фільтр"},
    {"TForm1", "Filter|", "Включити фільтрацію"},
    {"TForm1", "Open data file|", "Відкрити файл даних|"},
    {"TForm1", "Print data grid", "Друк сітки даних"},
    {"TForm1", "Sort by", "Сортування"},
    {"TForm1", "Table", "Таблиця"},
    {"TForm1", "Queries", "Запити"},
    {"TForm1", "<Primary Key>", "<Первинний ключ>"},
    {"TForm1", "<Default>", "<По замовчанню>"},
    {"TForm1", "Required", "Обов'язкове"},
    {"TForm1", "Case Insensitive", "Нечутливий до регістру"},
    {"TForm1", "Re&fresh Table", "&Обновити"},
    {"TForm1", "&Refresh", "&Обновити"},
    {"TForm1", "Co&py Data Grid to Clipboard", "Копіювання сітки даних в &буфер "},
    {"TForm1", "&English", "&Англ. (English) "},
    {"TForm1", "&Ukrainian", "&Укр. (Ukrainian)"},
    {"TForm1", "Export With &Converting OEM<->ANSI...", "Експорт з &конвертацією OEM<->ANSI..."},
    {"TForm1", "&Committed Read", "За&фіксовані зміни (RC)"},
    {"TForm1", "Begin or Commit Transaction", "Почати транзакцію або зафіксувати зміни"},
    {"TForm1", "Rollback Transaction", "Відмінити зміни"},
    {"TForm1", "%1 record", "Записів %1"},
    {"TForm1", "%1 tables", "Таблиць %1"},
    {"TForm1", "Opening database failed.", "Помилка відкриття бази даних."},
    {"TForm1", "Message:", "Повідомлення:"},
    {"TForm1", "Delete record?", "Вилучити запис?"},
    {"RecordNavigator", "Refresh", "Обновити таблицю"},
    {"RecordNavigator", "Refresh table", "Обновити запис"},
    {"RecordNavigator", "Post", "Послати запис в набір"},
    {"TOpenAForm", "Parameters:", "Параметри аліаса:"},
    {"TOpenAForm", "&Help", "&Довідка"},
    {"TPromptForm", "&Yes", "&Так"},
    {"TFieldOpForm", "Numeric fields operations", "Прорахунок числових полів"},
    {"TFieldOpForm", "Summa on field:", "Сума по полю:"},
    {"TFieldOpForm", "&Query result set", "&Результат запиту"},
    {"TFieldOpForm", "= calculating...", "= йде підрахунок..."},
    {"TFieldOpForm", "Too big value", "Надто велике число"},
    {"TForm1", "&Numeric Fields Operations...", "Прорахунок &числових полів..."},
    {"TPromptForm", "&No", "&Ні"},
    {"ProductPanel", "Version 1.51", "Версія 1.51"},
    {"ProductPanel", "2000 year", "2000 р."},
    {"TAboutBox", "About Quillon", "Про програму..."},
    {"Viewer", "The file was changed by another program.", "Файл змінено іншою програмою."},
    {"Viewer", "Microsoft Access databases are read-only.", "Бази даних Microsoft Access доступні лише для читання."},
    {"Viewer", "Field \"%1\" not found.", "Поле \"%1\" не знайдено."},
    {"TForm1", "&Print Data Grid", "&Друк сітки даних"},
};

QString sourceCatalogue() { return QStringLiteral(PUMBREL_FIXTURES "/../../src/viewer/quillon_uk.ts"); }

using Translations = ViewerWindowTest;

} // namespace

TEST_F(Translations, TheCarriedCatalogueGivesThePartsUkrainianTexts) {
    QTranslator catalogue;
    ASSERT_TRUE(catalogue.load(QStringLiteral(":/i18n/quillon_uk.qm")));
    for (const Pair &p : kPairs) {
        const QString found = catalogue.translate(p.context, p.english, p.disambiguation);
        EXPECT_EQ(found, p.ukrainian ? QString::fromUtf8(p.ukrainian) : QString())
            << p.context << " / " << p.english;
    }
}

TEST_F(Translations, EveryEntryOfTheSourceCatalogueIsFinished) {
    QFile file(sourceCatalogue());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int entries = 0;
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            EXPECT_TRUE(type.isEmpty()) << qPrintable(context + " / " + source + ": " + type);
            EXPECT_FALSE(xml.readElementText().isEmpty()) << qPrintable(context + " / " + source);
            ++entries;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString()) << " line " << xml.lineNumber();
    EXPECT_GT(entries, 0);
}

TEST_F(Translations, TheSwitchInstallsBothCataloguesAndTellsTheWindows) {
    struct Listener : QObject {
        int changes = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            changes += event->type() == QEvent::LanguageChange;
            return false;
        }
    } listener;
    QWidget window;
    window.installEventFilter(&listener);

    ASSERT_TRUE(switchLanguage(Language::Ukrainian));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(currentLanguage(), Language::Ukrainian);
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QString::fromUtf8("&База"));
    // Qt's own dialogs speak Ukrainian too.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QLatin1String("Cancel"));
    EXPECT_GT(listener.changes, 0);

    const int before = listener.changes;
    ASSERT_TRUE(switchLanguage(Language::English));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QLatin1String("&Database"));
    EXPECT_GT(listener.changes, before);
}

TEST_F(Translations, Language1AtStartSpeaksUkrainianFromTheSplashOn) {
    TempFolder folder;
    const QString settings = folder.writeFile(QStringLiteral("quillon.ini"), "[Settings]\r\nLanguage=1\r\n");
    ScriptedMessages user;
    TSplashForm splash(settings);
    EXPECT_EQ(currentLanguage(), Language::Ukrainian);
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QString::fromUtf8("&База"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QLatin1String("Quillon"));
    LangMessage(LangMessageKind::Error, "Opening database failed.", "Помилка відкриття бази даних.");
    EXPECT_EQ(user.textos(), QStringList{QString::fromUtf8("Помилка відкриття бази даних.")});
}

TEST_F(Translations, AFirstRunStartsInEnglish) {
    TempFolder folder;
    TSplashForm splash(folder.filePath(QStringLiteral("quillon.ini")));
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QLatin1String("&Database"));
}

TEST(RunFormats, DecimalCommaAndDottedShortDates) {
    const QLocale before;
    setRunFormats();
    const QLocale run;
    EXPECT_EQ(run.decimalPoint(), QLatin1String(","));
    EXPECT_EQ(run.dateFormat(QLocale::ShortFormat), QLatin1String("dd.MM.yy"));
    EXPECT_EQ(run.toString(QDate(2024, 3, 5), QLocale::ShortFormat), QLatin1String("05.03.24"));
    EXPECT_EQ(run.toString(2.5), QLatin1String("2,5"));
    QLocale::setDefault(before);
}
