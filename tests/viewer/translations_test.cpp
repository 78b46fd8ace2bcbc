/*
 * Checks that the viewer speaks the chosen language, from the stored translations up to the
 * messages the user sees. A table of English and Ukrainian pairs is looked up directly in the
 * compiled catalogue, while the XML source catalogue is read on its own for unfinished or empty
 * entries. The other language tests go through switchLanguage or the splash form and then ask the
 * application for a text, so they work on the language and locale shared by the whole process.
 * Number and date formats are checked apart from that, through runFormats.
 */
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

// One expected lookup: context and English text together form the key, and the Ukrainian text is
// the answer. The comparison is exact, so ampersands, a closing "|" and trailing spaces count, as
// in "&Англ. (English) ".
struct Pair {
    // The same English text may be translated differently in each context: "&Cancel" gives
    // "Відмінити" in TPrnForm, "&Відмінити" in TReindForm and "&Закрити" in TColPropForm.
    const char *context;
    const char *english;
    // A null pointer here would mean that the catalogue is expected to have no such entry. The
    // pairs below all carry a text, so that case is open for use but not exercised.
    const char *ukrainian;
    // Passed on to the lookup as the third part of the key. The default lets a pair be written
    // with three strings.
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
    {"TPrnForm", "Printing the report", "Друк звіту"},
    {"TPrnForm", "Print &pages", "Друкувати сторінки"},
    {"TPrnForm", "&All", "Всі"},
    {"TPrnForm", "&Current page", "Поточна сторінка"},
    {"TPrnForm", "&Pages from", "Сторінки з"},
    {"TPrnForm", "to", "по"},
    {"TPrnForm", "Print &mode", "Режим друку"},
    {"TPrnForm", "&Stretch printing", "Перспективна трансформація"},
    {"TPrnForm", "&Own printer drawing", "Прямий друк"},
    {"TPrnForm", "&Cancel", "Відмінити"},
    {"TRepViewForm", "Report view", "Перегляд звіту"},
    {"TRepViewForm", "Print", "Друк"},
    {"TRepViewForm", "Close", "Закрити"},
    {"TRepViewForm", "Close preview", "Закрити перегляд"},
    {"TRepViewForm", "First page", "Перша сторінка"},
    {"TRepViewForm", "Previous page", "Попередня сторінка"},
    {"TRepViewForm", "Next page", "Наступна сторінка"},
    {"TRepViewForm", "Last page", "Остання сторінка"},
    {"TRepViewForm", "Nonprintable area borders", "Межі позадрукової площі"},
    {"TRepViewForm", "Page %1 from %2", "Сторінка %1 з %2"},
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
    {"Viewer", "Field \"%1\" not found.", "Поле \"%1\" не знайдено."},    {"TReindForm", "New index", "Новий індекс"},
    {"TReindForm", "O&ptions", "О&пції"},
    {"TReindForm", "&OK", "&OK"},
    {"TReindForm", "&Cancel", "&Відмінити"},
    {"TReindForm", "&Help", "&Довідка"},
    {"TReindForm", "Table fields:", "Поля таблиці:"},
    {"TReindForm", "Index field:", "Індексне поле:"},
    {"TReindForm", "Index fields:", "Індексні поля:"},
    {"TReindForm", "Expression Index:", "Вираз:"},
    {"TReindForm", "&Primary", "&Первинний"},
    {"TReindForm", "&Unique", "&Унікальний"},
    {"TReindForm", "&Descending", "&Зворотне сортування"},
    {"TReindForm", "Case &sensitive", "Враховувати &регістр"},
    {"TReindForm", "&Expression", "&Вираз"},
    {"Viewer", "Index files of this format cannot be written here.", "Індексні файли цього формату тут записувати не можна."},
    {"Viewer", "The fields of a Paradox primary key must be the table's first fields, in their order.", "Поля первинного ключа Paradox мають бути першими полями таблиці, у їхньому порядку."},
    {"Viewer", "The table already has a primary key.", "Таблиця вже має первинний ключ."},
    {"Viewer", "The table is in use: close it and save its changes first.", "Таблиця використовується: спершу закрийте її та збережіть зміни."},
    {"Viewer", "Key violation: two records have the same key.", "Порушення ключа: два записи мають однаковий ключ."},
    {"Viewer", "Field \"%1\" not found.", "Поле \"%1\" не знайдено."},
    {"QueriesPage", "&Query", "&Запит"},
    {"QueriesPage", "&Execute", "&Виконати"},
    {"QueriesPage", "&Previous Query", "&Попередній запит"},
    {"QueriesPage", "&Next Query", "&Наступний запит"},
    {"QueriesPage", "&Open File With SQL Text...", "&Відкрити файл з текстом SQL..."},
    {"QueriesPage", "&Save SQL Text to File...", "&Зберегти текст SQL у файл..."},
    {"QueriesPage", "P&rint SQL Text", "Д&рукувати текст SQL"},
    {"QueriesPage", "Re&fresh", "&Обновити"},
    {"QueriesPage", "&Close", "&Закрити"},
    {"QueriesPage", "Opening query text", "Відкриття тексту запиту"},
    {"QueriesPage", "Saving query text", "Збереження текста запиту"},
    {"QueriesPage", "Text files (*.txt)", "Текстові файли (*.txt)"},
    {"QueriesPage", "Text file (*.txt)", "Текстовий файл (*.txt)"},
    {"QueriesPage", "All files (*)", "Всі файли (*)"},
    {"ViewerSql", "The users' passwords cannot be read through SQL.", "Паролі користувачів не можна читати через SQL."},
    {"ViewerSql", "The users' passwords cannot be copied through SQL.", "Паролі користувачів не можна копіювати через SQL."},
    {"ViewerSql", "The structure of a file table cannot be changed through SQL.", "Структуру файлової таблиці не можна змінити через SQL."},
    {"ViewerSql", "Table is busy.", "Таблиця зайнята."},
    {"ViewerSql", "Use the Transactions menu to begin, commit or roll back.", "Використовуйте меню «Транзакції», щоб почати, зафіксувати або відмінити зміни."},
    {"ViewerSql", "Triggers cannot be created and VACUUM cannot be run on this database.", "У цій базі даних не можна створювати тригери та виконувати VACUUM."},
    {"ViewerSql", "The tables of this database cannot be created, changed or dropped through SQL.", "Таблиці цієї бази даних не можна створювати, змінювати або вилучати через SQL."},
    {"ViewerSql", "Only one plain SELECT, INSERT, UPDATE or DELETE statement can be run on this database.", "У цій базі даних можна виконати лише один простий запит SELECT, INSERT, UPDATE або DELETE."},
    {"ViewerSql", "Tables cannot be created or dropped while a transaction is running.", "Не можна створювати або вилучати таблиці під час транзакції."},
    {"ViewerSql", "The file %1 already exists.", "Файл %1 вже існує."},
    {"TEnterForm", "&Cancel", "&Відмінити"},
    {"TForm1", "&Export Data...", "&Експорт даних..."},
    {"TForm1", "Export With &Converting OEM<->ANSI...", "Експорт з &конвертацією OEM<->ANSI..."},
    {"TForm1", "Paradox table (*.db)|*.db|dBase table (*.dbf)|*.dbf|ASCII table (*.txt)|*.txt|Engine database (datos.sqlite)|datos.sqlite|Excel workbook (*.xlsx)|*.xlsx", "Таблиця Paradox (*.db)|*.db|Таблиця dBase (*.dbf)|*.dbf|Текстова таблиця (*.txt)|*.txt|База даних ядра (datos.sqlite)|datos.sqlite|Книга Excel (*.xlsx)|*.xlsx"},
    {"TForm1", "DOS->Windows text conversion", "Конвертація DOS-тексту в формат Windows"},
    {"TForm1", "Windows->DOS text conversion", "Конвертація Windows-тексту в формат DOS"},
    {"TForm1", "Export to new table", "Експорт даних в нову таблицю"},
    {"TForm1", "Exporting data...", "Експорт даних..."},
    {"TForm1", "Save new table as", "Зберегти нову таблицю як"},
    {"TForm1", "Table name:", "Назва таблиці:"},
    {"TForm1", "&Cancel", "&Відмінити"},
    {"TDOSWINForm", "Export with converting OEM<->ANSI", "Експорт з конвертацією OEM<->ANSI"},
    {"TDOSWINForm", "&Type of conversion", "&Тип конвертації"},
    {"TDOSWINForm", "&Precise symbolic conversion", "&Посимвольна конвертація"},
    {"TDOSWINForm", "This option is recommended for Ukrainian text only", "Використовуйте цю опцію тільки для українського тексту"},
    {"TDOSWINForm", "&OK", "&ОК"},
    {"TDOSWINForm", "&Cancel", "&Відмінити"},
    {"TDOSWINForm", "&Help", "&Довідка"},
    {"TBlobPrnForm", "Printing the picture", "Друк картинки"},
    {"TBlobPrnForm", "&Scale", "&Масштабування"},
    {"TBlobPrnForm", "screen millimeters = paper millimeters", "міліметри екрана = міліметри на папері"},
    {"TBlobPrnForm", "fit to page with proportions", "до розмірів сторінки, зберігаючи пропорції"},
    {"TBlobPrnForm", "screen pixels = printer pixels", "піксели екрана = піксели прінтера"},
    {"TBlobPrnForm", "&OK", "&OK"},
    {"TBlobPrnForm", "&Cancel", "&Відмінити"},
    {"TBlobPrnForm", "&Help", "&Довідка"},
    {"TBlobForm", "Graphic fields view", "Перегляд графічних полів"},
    {"TBlobForm", "Cut to clipboard", "Вирізати в буфер"},
    {"TBlobForm", "Copy to clipboard", "Копіювати до буфера"},
    {"TBlobForm", "Paste from clipboard", "Вставити з буфера"},
    {"TBlobForm", "Opening picture file", "Відкриття графічного файлу"},
    {"TBlobForm", "Bitmap pictures (*.bmp)", "Точкові малюнки (*.bmp)"},
    {"TBlobForm", "Icons (*.ico)", "Піктограми (*.ico)"},
    {"TBlobForm", "Saving picture", "Збереження картинки"},
    {"TBlobForm", "Bitmap picture (*.bmp)", "Точковий малюнок (*.bmp)"},
    {"Viewer", "Field %1 of type %2 cannot be kept in a table of this type.", "Поле %1 типу %2 не можна зберегти в таблиці цього типу."},
    {"Viewer", "The character \"%3\" of field %1 in record %2 has no place in the new table's code page.", "Символу \"%3\" поля %1 у записі %2 немає в кодовій сторінці нової таблиці."},
    {"TForm1", "Save index as", "Зберегти індекс як"},
    {"TForm1", "Index name:", "Назва індексу:"},
    {"TRenameForm", "Rename table", "Перейменування таблиці"},
    {"TRenameForm", "Old name:", "Старе ім'я:"},
    {"TRenameForm", "New name:", "Нове ім'я:"},
    {"TRenameForm", "&OK", "&ОК"},
    {"TRenameForm", "&Cancel", "&Відмінити"},
    {"TSeparatForm", "Table: ", "Таблиця: "},
    {"TSpecialForm", "BDE configuration", "Конфігурація BDE"},
    {"TSpecialForm", "Contents", "Склад"},
    {"TSpecialForm", "Definition", "Установки"},
    {"TSpecialForm", "Code pages of tables that name none", "Кодові сторінки таблиць, які не вказують своєї"},
    {"TForm1", "&Configuration...", "&Конфігурація..."},
    {"TForm1", "Open Table &Separately", "Відкрити таблицю &окремо"},
    {"TableMaintenance", "Table %1 already exists.", "Таблиця %1 вже існує."},
    {"EngineConfiguration", "No configuration entries at %1.", "Немає параметрів конфігурації в %1."},
    {"TForm1", "&Encrypt File...", "&Шифрування файлу..."},
    {"TForm1", "&Decrypt File...", "&Дешифрування файлу..."},
    {"TForm1", "Select file for encrypting", "Вибір файлу для шифрування"},
    {"TForm1", "Select file for decrypting", "Вибір файлу для дешифрування"},
    {"TForm1", "Saving encrypted file", "Збереження зашифрованого файлу"},
    {"TForm1", "Saving decrypted file", "Збереження дешифрованого файлу"},
    {"CipherDialog", "&Next", "&Далі"},
    {"CipherDialog", "&Cancel", "&Відмінити"},
    {"CipherDialog", "&Help", "Д&овідка"},
    {"TCiphForm", "Encrypting", "Шифрування"},
    {"TCiphForm", "Encrypting makes the new copy of selected file and does not changes this file.", "В результаті шифрування створюється зашифрована копія вибраного файлу (сам він залишається незмінним)."},
    {"TCiphForm", "Encrypting executes for any file type.", "Шифрування можна виконати для будь-якого типу файлів."},
    {"TCiphForm", "Don't show this window in the future", "Не показувати більше це вікно"},
    {"TPassForm", "Enter the password again", "Підтвердіть пароль"},
    {"TPassForm", "Remember this password!", "Запам'ятайте цей пароль!"},
    {"CipherDialog", "Entering the password", "Введення пароля"},
    {"CipherDialog", "Enter the password", "Введіть пароль"},
    {"TSearchForm", "Find text", "Пошук тексту"},
    {"SearchDialog", "&OK", "&ОК"},
    {"SearchOptionsBox", "Only &selected field:", "&Тільки вибране поле:"},
    {"SearchOptionsBox", "&From cursor", "Від &курсора"},
    {"SearchOptionsBox", "&Entire scope", "&Все"},
    {"TReplaceForm", "&Replace All", "&Замінити все"},
    {"TReplaceForm", "&Prompt on replace", "&Попередження на заміну"},
    {"TPromptRepForm", "Your text found in field ", "Введений текст знайдено в полі "},
    {"TPromptRepForm", "&OK", "&Так"},
    {"TPromptRepForm", "&All", "В&се"},
    {"TForm1", "&Search Again", "Знайти &ще раз"},
    {"TForm1", "&Print Data Grid", "&Друк сітки даних"},
    {"TForm1", "&Reports Builder...", "Конструктор &звітів..."},
    {"TRepForm", "Reports builder", "Конструктор звітів"},
    {"TRepForm", "Report components", "Компоненти звіту"},
    {"TRepForm", "Title:", "Заголовок:"},
    {"TRepForm", "Columns", "Стовпчики"},
    {"TRepForm", "&Properties", "&Властивості"},
    {"TRepForm", "Orientation", "Орієнтація"},
    {"TRepForm", "portrait", "книжна"},
    {"TRepForm", "landscape", "альбомна"},
    {"TRepForm", "Margins, mm", "Поля, мм"},
    {"TRepForm", "Left", "Ліве"},
    {"TRepForm", "Right", "Праве"},
    {"TRepForm", "Top", "Верхнє"},
    {"TRepForm", "Bottom", "Нижнє"},
    {"TRepForm", "&Preview", "&Перегляд"},
    {"TRepForm", "&Help", "&Довідка"},
    {"TRepForm", "&Close", "&Закрити"},
    {"TRepForm", "<All columns>", "<Всі стовпчики>"},
    {"TRepForm", "Template", "Шаблон"},
    {"TColPropForm", "Column properties", "Властивості стовпчика"},
    {"TColPropForm", "All columns properties", "Властивості всіх стовпчиків"},
    {"TColPropForm", "Field:", "Поле:"},
    {"TColPropForm", "Caption:", "Назва:"},
    {"TColPropForm", "Visible", "Видимий"},
    {"TColPropForm", "Width, mm", "Ширина, мм"},
    {"TColPropForm", "WordWrap", "Розширення"},
    {"TColPropForm", "Border", "Межа"},
    {"TColPropForm", "Alignment", "Вирівнювання"},
    {"TColPropForm", "Yes", "Так"},
    {"TColPropForm", "No", "Ні"},
    {"TColPropForm", "Left", "Зліва"},
    {"TColPropForm", "Right", "Справа"},
    {"TColPropForm", "Center", "По центру"},
    {"TColPropForm", "&OK", "&ОК"},
    {"TColPropForm", "&Cancel", "&Закрити"},
    {"TColPropForm", "&Help", "&Довідка"},
    {"FieldViewerForm", "Field", "Поле"},
    {"FieldViewerForm", "Load from file", "Завантажити з файла"},
    {"FieldViewerForm", "Save to file", "Записати в файл"},
    {"FieldViewerForm", "Print", "Друк"},
    {"TMemoForm", "Memo fields view", "Перегляд МЕМО полів"},
    {"TMemoForm", "Loading text", "Завантаження тексту"},
    {"TMemoForm", "Saving memo text", "Збереження текста Memo-поля"},
    {"TMemoForm", "Text files (*.txt)", "Текстові файли (*.txt)"},
    {"TMemoForm", "Text file (*.txt)", "Текстовий файл (*.txt)"},
    {"TMemoForm", "All files (*.*)", "Всі файли (*.*)"},
    {"TForm1", "&Memo View...", "Перегляд &MEMO полів..."},
    {"TForm1", "&Graphic View...", "Перегляд &графічних полів..."},
};

// PUMBREL_FIXTURES has to be a string literal, because it is joined to the rest of the path at
// compile time. The path climbs two folders from the fixtures into src/viewer, so the source tree
// must be present when the test runs.
QString sourceCatalogue() { return QStringLiteral(PUMBREL_FIXTURES "/../../src/viewer/quillon_uk.ts"); }

using Translations = ViewerWindowTest;

} // namespace

// Asks a translator of its own rather than the application, so the result does not depend on which
// language is switched on. A text unknown to QTranslator comes back empty, whereas
// QCoreApplication::translate would return the English text and make a gap harder to tell apart.
TEST_F(Translations, TheCarriedCatalogueGivesThePartsUkrainianTexts) {
    QTranslator catalogue;
    // The ":/" path is a Qt resource, so the catalogue must be linked into the test program.
    // Without it each lookup below would fail too, hence the assertion that stops the test here.
    ASSERT_TRUE(catalogue.load(QStringLiteral(":/i18n/quillon_uk.qm")));
    for (const Pair &p : kPairs) {
        const QString found = catalogue.translate(p.context, p.english, p.disambiguation);
        // EXPECT rather than ASSERT lets the loop go on, so one run lists each wrong pair by
        // context and English text. The Ukrainian literals are decoded as UTF-8, so this source
        // must keep that encoding or correct entries would stop matching.
        EXPECT_EQ(found, p.ukrainian ? QString::fromUtf8(p.ukrainian) : QString())
            << p.context << " / " << p.english;
    }
}

// Walks the XML catalogue from front to back and judges each translation element as it is met.
// This covers entries that the table of pairs does not list, but it only sees that a text exists,
// not whether it is the right one.
TEST_F(Translations, EveryEntryOfTheSourceCatalogueIsFinished) {
    QFile file(sourceCatalogue());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int entries = 0;
    // These two remember the latest context name and source text, which come before their
    // translation in a catalogue. They serve only to say in a failure message which entry was
    // wrong.
    QString context;
    QString source;
    // The reader also reports its end after an error, so a malformed file leaves this loop
    // quietly. The hasError check after the loop is what tells a broken file from one read to its
    // end.
    while (!xml.atEnd()) {
        // End tags, white space and comments between the elements pass through here. Only an
        // opening tag can begin something of interest.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            // readElementText moves the reader on to the closing tag, so the next readNext starts
            // after the whole element.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes have to be taken before readElementText, which moves the reader off
            // the opening tag and so loses them.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Qt Linguist marks entries that are not in regular use with a type, such as
            // "unfinished" or "vanished". A finished entry has no type attribute, so whatever
            // value stands there fails and is shown in the message.
            EXPECT_TRUE(type.isEmpty()) << qPrintable(context + " / " + source + ": " + type);
            // An entry can lack a type and still have no text, so this is checked separately. A
            // translation with child elements, as plural forms have, makes readElementText raise
            // an error, which ends the loop and shows up in the hasError check.
            EXPECT_FALSE(xml.readElementText().isEmpty()) << qPrintable(context + " / " + source);
            ++entries;
        }
    }
    EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString()) << " line " << xml.lineNumber();
    // With no translation elements at all, none of the checks in the loop would have run and the
    // test would pass without having looked at anything.
    EXPECT_GT(entries, 0);
}

// Switches to Ukrainian and back, checking after each step the reported language, a translated
// text and the notice given to windows. Going back matters as much as going there: a translator
// left installed would still answer in Ukrainian.
TEST_F(Translations, TheSwitchInstallsBothCataloguesAndTellsTheWindows) {
    // Counts the language changes that reach the watched window. It only overrides a virtual
    // function of QObject and has no signals or slots, so it needs no Q_OBJECT macro, which a
    // local class could not use anyway.
    struct Listener : QObject {
        int changes = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            // The comparison yields a bool, which adds 1 for a language change and 0 for other
            // events.
            changes += event->type() == QEvent::LanguageChange;
            // False lets the event go on to the window, so watching does not alter how it is
            // handled.
            return false;
        }
    } listener;
    // A widget without a parent is a top-level window, the kind that QApplication notifies, and it
    // need not be shown for that. Being declared after the listener it is destroyed first, so its
    // event filter outlives it.
    QWidget window;
    window.installEventFilter(&listener);

    ASSERT_TRUE(switchLanguage(Language::Ukrainian));
    // QApplication posts the change to its top-level windows instead of delivering it at once. No
    // event loop runs in this test, so without emptying the queue here the listener would still
    // stand at 0.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(currentLanguage(), Language::Ukrainian);
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QString::fromUtf8("&База"));
    // Qt's own dialogs speak Ukrainian too.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QLatin1String("Cancel"));
    // Only a rise is checked, not an exact number, because installing or removing a translator
    // announces a change each time and one switch may do so more than once.
    EXPECT_GT(listener.changes, 0);

    // Keeps the count reached by the first switch, so that the check at the end needs new events
    // from the way back and cannot be met by the earlier ones.
    const int before = listener.changes;
    ASSERT_TRUE(switchLanguage(Language::English));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(currentLanguage(), Language::English);
    // The English texts are themselves the lookup keys. When no installed translator knows a key,
    // Qt returns it unchanged, which is what English amounts to here.
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QLatin1String("&Database"));
    EXPECT_GT(listener.changes, before);
}

// Follows the setting from the ini file to a message box text. Nothing calls switchLanguage
// directly: building the splash form from the settings path is enough, as the checks come straight
// after its construction.
TEST_F(Translations, Language1AtStartSpeaksUkrainianFromTheSplashOn) {
    TempFolder folder;
    const QString settings = folder.writeFile(QStringLiteral("quillon.ini"), "[Settings]\r\nLanguage=1\r\n");
    // Stands in for the user and records the message texts, so it has to exist before LangMessage
    // is called.
    ScriptedMessages user;
    TSplashForm splash(settings);
    EXPECT_EQ(currentLanguage(), Language::Ukrainian);
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QString::fromUtf8("&База"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QLatin1String("Quillon"));
    // The caller passes both wordings and the current language picks one. The recorded list must
    // hold exactly the Ukrainian text, so showing the English one, or both, would fail.
    LangMessage(LangMessageKind::Error, "Opening database failed.", "Помилка відкриття бази даних.");
    EXPECT_EQ(user.textos(), QStringList{QString::fromUtf8("Помилка відкриття бази даних.")});
}

TEST_F(Translations, AFirstRunStartsInEnglish) {
    TempFolder folder;
    // The folder is new and nothing is written to this path, so there is no Language value to read
    // and the splash form has to fall back on English.
    TSplashForm splash(folder.filePath(QStringLiteral("quillon.ini")));
    EXPECT_EQ(currentLanguage(), Language::English);
    EXPECT_EQ(QCoreApplication::translate("TForm1", "&Database"), QLatin1String("&Database"));
}

TEST(RunFormats, DecimalCommaAndDottedShortDates) {
    EXPECT_EQ(runFormats().decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(runFormats().shortDate, QLatin1String("dd.MM.yy"));
    // The sample date has a different day and month, so swapping them would show: 5 March 2024
    // gives "05.03.24", with leading zeros and a two-digit year.
    EXPECT_EQ(QDate(2024, 3, 5).toString(runFormats().shortDate), QLatin1String("05.03.24"));
}

// Qt's own dialogs name months, days and file types in the chosen language: never Ukrainian in
// the English interface.
TEST(RunFormats, QtsLocaleFollowsTheChosenLanguage) {
    // A default-constructed QLocale copies the default of the whole process. It is taken before
    // the first switch, because the switches below change that default.
    const QLocale before;
    switchLanguage(Language::Ukrainian);
    // QLocale() is built anew for each check, since an object made earlier, like the one above,
    // keeps the locale it was created with.
    EXPECT_EQ(QLocale().language(), QLocale::Ukrainian);
    switchLanguage(Language::English);
    EXPECT_EQ(QLocale().language(), QLocale::English);
    // Months count from 1, so 3 is March. This looks at a name that Qt would really show, not just
    // at the language code.
    EXPECT_EQ(QLocale().monthName(3), QLatin1String("March"));
    // Puts the earlier default back for the tests that follow. The checks above are EXPECTs, which
    // do not leave the test when they fail, so this line is still reached. The viewer's own
    // language is not restored and stays English.
    QLocale::setDefault(before);
}
