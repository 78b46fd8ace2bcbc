<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="en">
<context>
    <name>ProductPanel</name>
    <message>
        <source>Version 1.51</source>
        <translation>Версія 1.51</translation>
    </message>
    <message>
        <source>2000 year</source>
        <translation>2000 р.</translation>
    </message>
    <message>
        <source>Tables of Paradox, dBase, text files, Access and SQL databases</source>
        <translation>Таблиці Paradox, dBase, текстових файлів, Access та SQL баз даних</translation>
    </message>
</context>
<context>
    <name>RecordNavigator</name>
    <message>
        <source>First record</source>
        <translation>Перший запис</translation>
    </message>
    <message>
        <source>Previous record</source>
        <translation>Попередній запис</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Наступний запис</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Останній запис</translation>
    </message>
    <message>
        <source>Add record</source>
        <translation>Додати запис</translation>
    </message>
    <message>
        <source>Delete record</source>
        <translation>Видалити запис</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Редагувати</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>Послати запис в набір</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Відмінити</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Обновити таблицю</translation>
    </message>
    <message>
        <source>Refresh table</source>
        <translation>Обновити запис</translation>
    </message>
</context>
<context>
    <name>ReopenMenu</name>
    <message>
        <source>Empty</source>
        <translation>Пусто</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>Text to find:</source>
        <translation>Знайти текст:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;ОК</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
</context>
<context>
    <name>SearchOptionsBox</name>
    <message>
        <source>&amp;Fields</source>
        <translation>&amp;Поля</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Всі</translation>
    </message>
    <message>
        <source>Only &amp;selected field:</source>
        <translation>&amp;Тільки вибране поле:</translation>
    </message>
    <message>
        <source>&amp;Case sensitive</source>
        <translation>Враховувати &amp;регістр</translation>
    </message>
    <message>
        <source>&amp;Direction</source>
        <translation>&amp;Напрямок</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Вперед</translation>
    </message>
    <message>
        <source>&amp;Backward</source>
        <translation>&amp;Назад</translation>
    </message>
    <message>
        <source>&amp;Origin</source>
        <translation>&amp;Область</translation>
    </message>
    <message>
        <source>&amp;From cursor</source>
        <translation>Від &amp;курсора</translation>
    </message>
    <message>
        <source>&amp;Entire scope</source>
        <translation>&amp;Все</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About Quillon</source>
        <translation>Про програму...</translation>
    </message>
</context>
<context>
    <name>TFieldOpForm</name>
    <message>
        <source>Numeric fields operations</source>
        <translation>Прорахунок числових полів</translation>
    </message>
    <message>
        <source>Summa on field:</source>
        <translation>Сума по полю:</translation>
    </message>
    <message>
        <source>Average value of the field:</source>
        <translation>Середнє значення поля:</translation>
    </message>
    <message>
        <source>&amp;Data source</source>
        <translation>&amp;Джерело даних</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>&amp;Таблиця</translation>
    </message>
    <message>
        <source>&amp;Query result set</source>
        <translation>&amp;Результат запиту</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрити</translation>
    </message>
    <message>
        <source>= calculating...</source>
        <translation>= йде підрахунок...</translation>
    </message>
    <message>
        <source>Too big value</source>
        <translation>Надто велике число</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Table</source>
        <translation>Таблиця</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Поля</translation>
    </message>
    <message>
        <source>Indexes</source>
        <translation>Індекси</translation>
    </message>
    <message>
        <source>Queries</source>
        <translation>Запити</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Фільтр</translation>
    </message>
    <message>
        <source>Sort by</source>
        <translation>Сортування</translation>
    </message>
    <message>
        <source>Filter|</source>
        <translation>Включити фільтрацію</translation>
    </message>
    <message>
        <source>Open data file|</source>
        <translation>Відкрити файл даних|</translation>
    </message>
    <message>
        <source>Open alias|</source>
        <translation>Відкрити аліас|</translation>
    </message>
    <message>
        <source>Close all databases|</source>
        <translation>Закрити всі бази даних|</translation>
    </message>
    <message>
        <source>Refresh view|</source>
        <translation>Обновити вигляд|</translation>
    </message>
    <message>
        <source>Keyboard Edit|</source>
        <translation>Редагування з клавіатури|</translation>
    </message>
    <message>
        <source>Multi selecting|</source>
        <translation>Мульти-вибір|</translation>
    </message>
    <message>
        <source>Report builder|</source>
        <translation>Конструктор звітів|</translation>
    </message>
    <message>
        <source>Print data grid</source>
        <translation>Друк сітки даних</translation>
    </message>
    <message>
        <source>Export to new table|</source>
        <translation>Експорт даних в нову таблицю|</translation>
    </message>
    <message>
        <source>Copy data grid to clipboard|</source>
        <translation>Копіювати сітку даних в буфер|</translation>
    </message>
    <message>
        <source>Execute query|</source>
        <translation>Виконати запит|</translation>
    </message>
    <message>
        <source>Open file with SQL text|</source>
        <translation>Відкрити файл з SQL текстом|</translation>
    </message>
    <message>
        <source>Save SQL text to file|</source>
        <translation>Записати SQL текст в файл|</translation>
    </message>
    <message>
        <source>Previous query|</source>
        <translation>Попередній запит|</translation>
    </message>
    <message>
        <source>Next query|</source>
        <translation>Наступний запит|</translation>
    </message>
    <message>
        <source>Print SQL text|</source>
        <translation>Друкувати SQL текст|</translation>
    </message>
    <message>
        <source>Add index|</source>
        <translation>Додати індекс|</translation>
    </message>
    <message>
        <source>Delete index|</source>
        <translation>Вилучити індекс|</translation>
    </message>
    <message>
        <source>Begin or Commit Transaction</source>
        <translation>Почати транзакцію або зафіксувати зміни</translation>
    </message>
    <message>
        <source>Rollback Transaction</source>
        <translation>Відмінити зміни</translation>
    </message>
    <message>
        <source>Field name</source>
        <translation>Назва поля</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Обов&apos;язкове</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Розмір</translation>
    </message>
    <message>
        <source>Indexed</source>
        <translation>Індексне</translation>
    </message>
    <message>
        <source>Index name</source>
        <translation>Назва індексу</translation>
    </message>
    <message>
        <source>Index fields</source>
        <translation>Індексні поля</translation>
    </message>
    <message>
        <source>Primary</source>
        <translation>Первинний</translation>
    </message>
    <message>
        <source>Unique</source>
        <translation>Унікальний</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Зворотне сортування</translation>
    </message>
    <message>
        <source>Case Insensitive</source>
        <translation>Нечутливий до регістру</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Вираз</translation>
    </message>
    <message>
        <source>&lt;Primary Key&gt;</source>
        <translation>&lt;Первинний ключ&gt;</translation>
    </message>
    <message>
        <source>&lt;Default&gt;</source>
        <translation>&lt;По замовчанню&gt;</translation>
    </message>
    <message>
        <source>&amp;Database</source>
        <translation>&amp;База</translation>
    </message>
    <message>
        <source>&amp;Reopen</source>
        <translation>&amp;Перевідкрити</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Відкрити</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Alias</source>
        <translation>&amp;Аліас</translation>
    </message>
    <message>
        <source>&amp;Transactions</source>
        <translation>&amp;Транзакції</translation>
    </message>
    <message>
        <source>Start &amp;Transaction</source>
        <translation>Почати &amp;транзакцію</translation>
    </message>
    <message>
        <source>C&amp;ommit</source>
        <translation>За&amp;фіксувати зміни</translation>
    </message>
    <message>
        <source>&amp;Rollback</source>
        <translation>&amp;Відмовитися від змін</translation>
    </message>
    <message>
        <source>&amp;Close All Databases</source>
        <translation>&amp;Закрити всі бази даних</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Вихід</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Пошук</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>З&amp;найти...</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>За&amp;мінити...</translation>
    </message>
    <message>
        <source>&amp;Search Again</source>
        <translation>Знайти &amp;ще раз</translation>
    </message>
    <message>
        <source>&amp;Table</source>
        <translation>&amp;Таблиця</translation>
    </message>
    <message>
        <source>Re&amp;fresh Table</source>
        <translation>&amp;Обновити</translation>
    </message>
    <message>
        <source>&amp;Empty Table</source>
        <translation>О&amp;чистити</translation>
    </message>
    <message>
        <source>De&amp;lete Table</source>
        <translation>З&amp;нищити</translation>
    </message>
    <message>
        <source>&amp;Rename Table...</source>
        <translation>&amp;Перейменувати...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрити</translation>
    </message>
    <message>
        <source>&amp;Filtering</source>
        <translation>&amp;Фільтрація</translation>
    </message>
    <message>
        <source>&amp;Keyboard Edit</source>
        <translation>&amp;Редагування з клавіатури</translation>
    </message>
    <message>
        <source>&amp;Multi Selecting</source>
        <translation>&amp;Мульти-вибір</translation>
    </message>
    <message>
        <source>&amp;Query</source>
        <translation>&amp;Запит</translation>
    </message>
    <message>
        <source>&amp;Execute</source>
        <translation>&amp;Виконати</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Обновити</translation>
    </message>
    <message>
        <source>&amp;Previous Query</source>
        <translation>&amp;Попередній запит</translation>
    </message>
    <message>
        <source>&amp;Next Query</source>
        <translation>&amp;Наступний запит</translation>
    </message>
    <message>
        <source>&amp;Open File With SQL Text...</source>
        <translation>&amp;Відкрити файл з SQL текстом...</translation>
    </message>
    <message>
        <source>&amp;Save SQL Text to File...</source>
        <translation>&amp;Зберегти SQL текст в файлі...</translation>
    </message>
    <message>
        <source>&amp;Print SQL Text</source>
        <translation>&amp;Друк SQL тексту</translation>
    </message>
    <message>
        <source>D&amp;ata</source>
        <translation>Да&amp;ні</translation>
    </message>
    <message>
        <source>&amp;Numeric Fields Operations...</source>
        <translation>Прорахунок &amp;числових полів...</translation>
    </message>
    <message>
        <source>&amp;Memo View...</source>
        <translation>Перегляд &amp;MEMO полів...</translation>
    </message>
    <message>
        <source>&amp;Graphic View...</source>
        <translation>Перегляд &amp;графічних полів...</translation>
    </message>
    <message>
        <source>&amp;Print Data Grid</source>
        <translation>&amp;Друк сітки даних</translation>
    </message>
    <message>
        <source>&amp;Reports Builder...</source>
        <translation>Конструктор &amp;звітів...</translation>
    </message>
    <message>
        <source>E&amp;xport Data...</source>
        <translation>&amp;Експорт даних...</translation>
    </message>
    <message>
        <source>Export With &amp;Converting OEM&lt;-&gt;ANSI...</source>
        <translation>Експорт з &amp;конвертацією OEM&lt;-&gt;ANSI...</translation>
    </message>
    <message>
        <source>Co&amp;py Data Grid to Clipboard</source>
        <translation>Копіювання сітки даних в &amp;буфер </translation>
    </message>
    <message>
        <source>&amp;Encrypt File...</source>
        <translation>&amp;Шифрування файлу...</translation>
    </message>
    <message>
        <source>&amp;Decrypt File...</source>
        <translation>&amp;Дешифрування файлу...</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Опції</translation>
    </message>
    <message>
        <source>&amp;Configuration...</source>
        <translation>&amp;Конфігурація...</translation>
    </message>
    <message>
        <source>&amp;System Tables</source>
        <translation>&amp;Системні таблиці</translation>
    </message>
    <message>
        <source>Live &amp;Queries</source>
        <translation>&amp;Живі запити</translation>
    </message>
    <message>
        <source>Transaction &amp;Isolation</source>
        <translation>&amp;Ізоляція транзакцій</translation>
    </message>
    <message>
        <source>&amp;Dirty Read</source>
        <translation>&amp;Незафіксовані зміни (DR)</translation>
    </message>
    <message>
        <source>&amp;Committed Read</source>
        <translation>За&amp;фіксовані зміни (RC)</translation>
    </message>
    <message>
        <source>&amp;Repeatable Read</source>
        <translation>&amp;Повторне читання (RR)</translation>
    </message>
    <message>
        <source>Table &amp;Filter</source>
        <translation>&amp;Фільтрація таблиць</translation>
    </message>
    <message>
        <source>Case &amp;Sensitive</source>
        <translation>Враховувати &amp;регістр</translation>
    </message>
    <message>
        <source>&amp;Partial Compare</source>
        <translation>&amp;Часткове співпадання</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Мова</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>&amp;Англ. (English) </translation>
    </message>
    <message>
        <source>&amp;Ukrainian</source>
        <translation>&amp;Укр. (Ukrainian)</translation>
    </message>
    <message>
        <source>Auto&amp;width Of The Form</source>
        <translation>Автопідбір &amp;ширини форми</translation>
    </message>
    <message>
        <source>Auto&amp;open Tables</source>
        <translation>Авто&amp;відкриття таблиць</translation>
    </message>
    <message>
        <source>S&amp;tatus Line</source>
        <translation>Строчка с&amp;тану</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
    <message>
        <source>&amp;Contents...</source>
        <translation>&amp;Зміст...</translation>
    </message>
    <message>
        <source>&amp;Home Page</source>
        <translation>&amp;Домашня сторінка</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>&amp;Про програму...</translation>
    </message>
    <message>
        <source>Open Table &amp;Separately</source>
        <translation>Відкрити таблицю &amp;окремо</translation>
    </message>
    <message>
        <source>Opening database...</source>
        <translation>Відкриття бази даних...</translation>
    </message>
    <message>
        <source>Opening table...</source>
        <translation>Відкриття таблиці...</translation>
    </message>
    <message>
        <source>Closing...</source>
        <translation>Закриття...</translation>
    </message>
    <message>
        <source>%1 record</source>
        <translation>Записів %1</translation>
    </message>
    <message>
        <source>%1 records</source>
        <translation>Записів %1</translation>
    </message>
    <message>
        <source>%1 field</source>
        <translation>Полів %1</translation>
    </message>
    <message>
        <source>%1 fields</source>
        <translation>Полів %1</translation>
    </message>
    <message>
        <source>%1 index</source>
        <translation>Індексів %1</translation>
    </message>
    <message>
        <source>%1 indexes</source>
        <translation>Індексів %1</translation>
    </message>
    <message>
        <source>%1 table</source>
        <translation>Таблиць %1</translation>
    </message>
    <message>
        <source>%1 tables</source>
        <translation>Таблиць %1</translation>
    </message>
    <message>
        <source>Opening table</source>
        <translation>Вибір таблиці</translation>
    </message>
    <message>
        <source>Paradox, dBase tables (*.db, *.dbf)</source>
        <translation>Таблиці Paradox, dBase (*.db, *.dbf)</translation>
    </message>
    <message>
        <source>Microsoft Access databases (*.mdb)</source>
        <translation>Бази даних Microsoft Access (*.mdb)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Всі файли (*.*)</translation>
    </message>
    <message>
        <source>Opening database failed.</source>
        <translation>Помилка відкриття бази даних.</translation>
    </message>
    <message>
        <source>Error occured while opening table.</source>
        <translation>Помилка відкриття таблиці.</translation>
    </message>
    <message>
        <source>Refresh failed.</source>
        <translation>Помилка обновлення.</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Повідомлення:</translation>
    </message>
    <message>
        <source>Cannot index table.</source>
        <translation>Не можу індексувати таблицю.</translation>
    </message>
    <message>
        <source>Post error.</source>
        <translation>Помилка збереження.</translation>
    </message>
    <message>
        <source>Update error.</source>
        <translation>Помилка обновлення.</translation>
    </message>
    <message>
        <source>Delete error.</source>
        <translation>Помилка вилучення.</translation>
    </message>
    <message>
        <source>Edit error.</source>
        <translation>Помилка редагування.</translation>
    </message>
    <message>
        <source>Delete record?</source>
        <translation>Вилучити запис?</translation>
    </message>
    <message>
        <source>&amp;Export Data...</source>
        <translation>&amp;Експорт даних...</translation>
    </message>
    <message>
        <source>Export With &amp;Converting OEM&lt;-&gt;ANSI...</source>
        <translation>Експорт з &amp;конвертацією OEM&lt;-&gt;ANSI...</translation>
    </message>
    <message>
        <source>Paradox table (*.db)|*.db|dBase table (*.dbf)|*.dbf|ASCII table (*.txt)|*.txt|Engine database (datos.sqlite)|datos.sqlite|Excel workbook (*.xlsx)|*.xlsx</source>
        <translation>Таблиця Paradox (*.db)|*.db|Таблиця dBase (*.dbf)|*.dbf|Текстова таблиця (*.txt)|*.txt|База даних ядра (datos.sqlite)|datos.sqlite|Книга Excel (*.xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>DOS-&gt;Windows text conversion</source>
        <translation>Конвертація DOS-тексту в формат Windows</translation>
    </message>
    <message>
        <source>Windows-&gt;DOS text conversion</source>
        <translation>Конвертація Windows-тексту в формат DOS</translation>
    </message>
    <message>
        <source>Export to new table</source>
        <translation>Експорт даних в нову таблицю</translation>
    </message>
    <message>
        <source>Exporting data...</source>
        <translation>Експорт даних...</translation>
    </message>
    <message>
        <source>Save new table as</source>
        <translation>Зберегти нову таблицю як</translation>
    </message>
    <message>
        <source>Table name:</source>
        <translation>Назва таблиці:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
</context>
<context>
    <name>TOpenAForm</name>
    <message>
        <source>Selecting database</source>
        <translation>Вибір бази</translation>
    </message>
    <message>
        <source>Alias:</source>
        <translation>Аліас:</translation>
    </message>
    <message>
        <source>Parameters:</source>
        <translation>Параметри аліаса:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Відкрити</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Відмінити</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
</context>
<context>
    <name>TDOSWINForm</name>
    <message>
        <source>Export with converting OEM&lt;-&gt;ANSI</source>
        <translation>Експорт з конвертацією OEM&lt;-&gt;ANSI</translation>
    </message>
    <message>
        <source>&amp;Type of conversion</source>
        <translation>&amp;Тип конвертації</translation>
    </message>
    <message>
        <source>&amp;Precise symbolic conversion</source>
        <translation>&amp;Посимвольна конвертація</translation>
    </message>
    <message>
        <source>This option is recommended for Ukrainian text only</source>
        <translation>Використовуйте цю опцію тільки для українського тексту</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;ОК</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
</context>
<context>
    <name>TBlobPrnForm</name>
    <message>
        <source>Printing the picture</source>
        <translation>Друк картинки</translation>
    </message>
    <message>
        <source>&amp;Scale</source>
        <translation>&amp;Масштабування</translation>
    </message>
    <message>
        <source>screen millimeters = paper millimeters</source>
        <translation>міліметри екрана = міліметри на папері</translation>
    </message>
    <message>
        <source>fit to page with proportions</source>
        <translation>до розмірів сторінки, зберігаючи пропорції</translation>
    </message>
    <message>
        <source>screen pixels = printer pixels</source>
        <translation>піксели екрана = піксели прінтера</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
</context>
<context>
    <name>TBlobForm</name>
    <message>
        <source>Graphic fields view</source>
        <translation>Перегляд графічних полів</translation>
    </message>
    <message>
        <source>Cut to clipboard</source>
        <translation>Вирізати в буфер</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Копіювати до буфера</translation>
    </message>
    <message>
        <source>Paste from clipboard</source>
        <translation>Вставити з буфера</translation>
    </message>
    <message>
        <source>Opening picture file</source>
        <translation>Відкриття графічного файлу</translation>
    </message>
    <message>
        <source>Bitmap pictures (*.bmp)</source>
        <translation>Точкові малюнки (*.bmp)</translation>
    </message>
    <message>
        <source>Icons (*.ico)</source>
        <translation>Піктограми (*.ico)</translation>
    </message>
    <message>
        <source>Saving picture</source>
        <translation>Збереження картинки</translation>
    </message>
    <message>
        <source>Bitmap picture (*.bmp)</source>
        <translation>Точковий малюнок (*.bmp)</translation>
    </message>
</context>
<context>
    <name>TEnterForm</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
</context>
<context>
    <name>TPromptForm</name>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Так</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Ні</translation>
    </message>
</context>
<context>
    <name>TPromptRepForm</name>
    <message>
        <source>Replace...</source>
        <translation>Заміна...</translation>
    </message>
    <message>
        <source>Your text found in field </source>
        <translation>Введений текст знайдено в полі </translation>
    </message>
    <message>
        <source>. Replace it?</source>
        <translation>. Замінити?</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Так</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Ні</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>В&amp;се</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
</context>
<context>
    <name>TPrnForm</name>
    <message>
        <source>Printing the report</source>
        <translation>Друк звіту</translation>
    </message>
    <message>
        <source>Print &amp;pages</source>
        <translation>Друкувати сторінки</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>Всі</translation>
    </message>
    <message>
        <source>&amp;Current page</source>
        <translation>Поточна сторінка</translation>
    </message>
    <message>
        <source>&amp;Pages from</source>
        <translation>Сторінки з</translation>
    </message>
    <message>
        <source>to</source>
        <translation>по</translation>
    </message>
    <message>
        <source>Print &amp;mode</source>
        <translation>Режим друку</translation>
    </message>
    <message>
        <source>&amp;Stretch printing</source>
        <translation>Перспективна трансформація</translation>
    </message>
    <message>
        <source>&amp;Own printer drawing</source>
        <translation>Прямий друк</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Відмінити</translation>
    </message>
</context>
<context>
    <name>TRepViewForm</name>
    <message>
        <source>Report view</source>
        <translation>Перегляд звіту</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Друк</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>Close preview</source>
        <translation>Закрити перегляд</translation>
    </message>
    <message>
        <source>First page</source>
        <translation>Перша сторінка</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Попередня сторінка</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Наступна сторінка</translation>
    </message>
    <message>
        <source>Last page</source>
        <translation>Остання сторінка</translation>
    </message>
    <message>
        <source>Nonprintable area borders</source>
        <translation>Межі позадрукової площі</translation>
    </message>
    <message>
        <source>Page %1 from %2</source>
        <translation>Сторінка %1 з %2</translation>
    </message>
</context>
<context>
    <name>TReplaceForm</name>
    <message>
        <source>Replace text</source>
        <translation>Заміна тексту</translation>
    </message>
    <message>
        <source>Replace with:</source>
        <translation>Замінити на:</translation>
    </message>
    <message>
        <source>&amp;Replace All</source>
        <translation>&amp;Замінити все</translation>
    </message>
    <message>
        <source>&amp;Prompt on replace</source>
        <translation>&amp;Попередження на заміну</translation>
    </message>
</context>
<context>
    <name>TSearchForm</name>
    <message>
        <source>Find text</source>
        <translation>Пошук тексту</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>The file was changed by another program.</source>
        <translation>Файл змінено іншою програмою.</translation>
    </message>
    <message>
        <source>Microsoft Access databases are read-only.</source>
        <translation>Бази даних Microsoft Access доступні лише для читання.</translation>
    </message>
    <message>
        <source>There is no database, folder or file named %1.</source>
        <translation>Немає бази даних, папки або файлу з назвою %1.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read.</source>
        <translation>Файл %1 неможливо прочитати.</translation>
    </message>
    <message>
        <source>Without ADMIN&apos;s password this database is read-only.</source>
        <translation>Без пароля ADMIN ця база даних доступна лише для читання.</translation>
    </message>
    <message>
        <source>The file %1 could not be written: %2</source>
        <translation>Не вдалося записати файл %1: %2</translation>
    </message>
    <message>
        <source>The character &quot;%2&quot; of field %1 has no place in the file&apos;s code page.</source>
        <translation>Символу &quot;%2&quot; поля %1 немає в кодовій сторінці файлу.</translation>
    </message>
    <message>
        <source>Table %1 does not exist in %2.</source>
        <translation>Таблиці %1 немає в %2.</translation>
    </message>
    <message>
        <source>Line %1 holds &quot;%2&quot; in field %3, which is not of its type: the table is read-only.</source>
        <translation>Рядок %1 містить &quot;%2&quot; у полі %3, що не відповідає його типу: таблиця доступна лише для читання.</translation>
    </message>
    <message>
        <source>The text file has fields of fixed width, which cannot be written here: it is read-only.</source>
        <translation>Текстовий файл має поля фіксованої ширини, які тут неможливо записати: він доступний лише для читання.</translation>
    </message>
    <message>
        <source>Field %1 holds whole numbers from %2 to %3.</source>
        <translation>Поле %1 містить цілі числа від %2 до %3.</translation>
    </message>
    <message>
        <source>The value of field %1 could not be stored.</source>
        <translation>Не вдалося зберегти значення поля %1.</translation>
    </message>
    <message>
        <source>The table has secondary indexes, which cannot be kept up to date here: it is read-only.</source>
        <translation>Таблиця має вторинні індекси, які тут неможливо оновлювати: вона доступна лише для читання.</translation>
    </message>
    <message>
        <source>The table has fields of type %1, which cannot be written here: it is read-only.</source>
        <translation>Таблиця має поля типу %1, які тут неможливо записати: вона доступна лише для читання.</translation>
    </message>
    <message>
        <source>Field %1 holds at most %2 characters.</source>
        <translation>Поле %1 вміщує не більше %2 символів.</translation>
    </message>
    <message>
        <source>Table %1 does not exist.</source>
        <translation>Таблиці %1 не існує.</translation>
    </message>
    <message>
        <source>Field %1 cannot be searched.</source>
        <translation>У полі %1 неможливо шукати.</translation>
    </message>
    <message>
        <source>Field %1 cannot be edited here.</source>
        <translation>Поле %1 тут неможливо редагувати.</translation>
    </message>
    <message>
        <source>The filter expression is empty.</source>
        <translation>Умова фільтру порожня.</translation>
    </message>
    <message>
        <source>The text that starts at position %1 has no closing quote.</source>
        <translation>Текст, що починається з позиції %1, не має закриваючої лапки.</translation>
    </message>
    <message>
        <source>The field name that starts at position %1 has no closing quote.</source>
        <translation>Назва поля, що починається з позиції %1, не має закриваючої лапки.</translation>
    </message>
    <message>
        <source>Unexpected character &quot;%1&quot; at position %2.</source>
        <translation>Неочікуваний символ &quot;%1&quot; у позиції %2.</translation>
    </message>
    <message>
        <source>The filter expression ends too soon.</source>
        <translation>Умова фільтру закінчується зарано.</translation>
    </message>
    <message>
        <source>Unexpected &quot;%1&quot; at position %2 of the filter expression.</source>
        <translation>Неочікуване &quot;%1&quot; у позиції %2 умови фільтру.</translation>
    </message>
    <message>
        <source>Field &quot;%1&quot; not found.</source>
        <translation>Поле &quot;%1&quot; не знайдено.</translation>
    </message>
    <message>
        <source>A comparison needs a field: &quot;%1&quot;.</source>
        <translation>Для порівняння потрібне поле: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a date for field %2.</source>
        <translation>&quot;%1&quot; не є датою для поля %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a logical value for field %2.</source>
        <translation>&quot;%1&quot; не є логічним значенням для поля %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number for field %2.</source>
        <translation>&quot;%1&quot; не є числом для поля %2.</translation>
    </message>
    <message>
        <source>NULL is compared only with = and &lt;&gt;.</source>
        <translation>NULL порівнюється лише через = та &lt;&gt;.</translation>
    </message>
    <message>
        <source>Field %1 of type %2 cannot be kept in a table of this type.</source>
        <translation>Поле %1 типу %2 не можна зберегти в таблиці цього типу.</translation>
    </message>
    <message>
        <source>The character &quot;%3&quot; of field %1 in record %2 has no place in the new table&apos;s code page.</source>
        <translation>Символу &quot;%3&quot; поля %1 у записі %2 немає в кодовій сторінці нової таблиці.</translation>
    </message>
</context>
<context>
    <name>QueriesPage</name>
    <message>
        <source>&amp;Query</source>
        <translation>&amp;Запит</translation>
    </message>
    <message>
        <source>&amp;Execute</source>
        <translation>&amp;Виконати</translation>
    </message>
    <message>
        <source>&amp;Previous Query</source>
        <translation>&amp;Попередній запит</translation>
    </message>
    <message>
        <source>&amp;Next Query</source>
        <translation>&amp;Наступний запит</translation>
    </message>
    <message>
        <source>&amp;Open File With SQL Text...</source>
        <translation>&amp;Відкрити файл з текстом SQL...</translation>
    </message>
    <message>
        <source>&amp;Save SQL Text to File...</source>
        <translation>&amp;Зберегти текст SQL у файл...</translation>
    </message>
    <message>
        <source>P&amp;rint SQL Text</source>
        <translation>Д&amp;рукувати текст SQL</translation>
    </message>
    <message>
        <source>Re&amp;fresh</source>
        <translation>&amp;Обновити</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрити</translation>
    </message>
    <message>
        <source>Opening query text</source>
        <translation>Відкриття тексту запиту</translation>
    </message>
    <message>
        <source>Saving query text</source>
        <translation>Збереження текста запиту</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстові файли (*.txt)</translation>
    </message>
    <message>
        <source>Text file (*.txt)</source>
        <translation>Текстовий файл (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Всі файли (*)</translation>
    </message>
</context>
<context>
    <name>ViewerSql</name>
    <message>
        <source>Use the Transactions menu to begin, commit or roll back.</source>
        <translation>Використовуйте меню «Транзакції», щоб почати, зафіксувати або відмінити зміни.</translation>
    </message>
    <message>
        <source>Triggers cannot be created and VACUUM cannot be run on this database.</source>
        <translation>У цій базі даних не можна створювати тригери та виконувати VACUUM.</translation>
    </message>
    <message>
        <source>The tables of this database cannot be created, changed or dropped through SQL.</source>
        <translation>Таблиці цієї бази даних не можна створювати, змінювати або вилучати через SQL.</translation>
    </message>
    <message>
        <source>Only one plain SELECT, INSERT, UPDATE or DELETE statement can be run on this database.</source>
        <translation>У цій базі даних можна виконати лише один простий запит SELECT, INSERT, UPDATE або DELETE.</translation>
    </message>
    <message>
        <source>The users&apos; passwords cannot be read through SQL.</source>
        <translation>Паролі користувачів не можна читати через SQL.</translation>
    </message>
    <message>
        <source>The users&apos; passwords cannot be copied through SQL.</source>
        <translation>Паролі користувачів не можна копіювати через SQL.</translation>
    </message>
    <message>
        <source>The structure of a file table cannot be changed through SQL.</source>
        <translation>Структуру файлової таблиці не можна змінити через SQL.</translation>
    </message>
    <message>
        <source>Table is busy.</source>
        <translation>Таблиця зайнята.</translation>
    </message>
    <message>
        <source>Tables cannot be created or dropped while a transaction is running.</source>
        <translation>Не можна створювати або вилучати таблиці під час транзакції.</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>Файл %1 вже існує.</translation>
    </message>
</context>
<context>
    <name>TReindForm</name>
    <message>
        <source>New index</source>
        <translation>Новий індекс</translation>
    </message>
    <message>
        <source>O&amp;ptions</source>
        <translation>О&amp;пції</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
    <message>
        <source>Table fields:</source>
        <translation>Поля таблиці:</translation>
    </message>
    <message>
        <source>Index field:</source>
        <translation>Індексне поле:</translation>
    </message>
    <message>
        <source>Index fields:</source>
        <translation>Індексні поля:</translation>
    </message>
    <message>
        <source>Expression Index:</source>
        <translation>Вираз:</translation>
    </message>
    <message>
        <source>&amp;Primary</source>
        <translation>&amp;Первинний</translation>
    </message>
    <message>
        <source>&amp;Unique</source>
        <translation>&amp;Унікальний</translation>
    </message>
    <message>
        <source>&amp;Descending</source>
        <translation>&amp;Зворотне сортування</translation>
    </message>
    <message>
        <source>Case &amp;sensitive</source>
        <translation>Враховувати &amp;регістр</translation>
    </message>
    <message>
        <source>&amp;Expression</source>
        <translation>&amp;Вираз</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Index files of this format cannot be written here.</source>
        <translation>Індексні файли цього формату тут записувати не можна.</translation>
    </message>
    <message>
        <source>The fields of a Paradox primary key must be the table&apos;s first fields, in their order.</source>
        <translation>Поля первинного ключа Paradox мають бути першими полями таблиці, у їхньому порядку.</translation>
    </message>
    <message>
        <source>The table already has a primary key.</source>
        <translation>Таблиця вже має первинний ключ.</translation>
    </message>
    <message>
        <source>Some rows have no value in the fields of the primary key.</source>
        <translation>У деяких рядках немає значення в полях первинного ключа.</translation>
    </message>
    <message>
        <source>The table is in use: close it and save its changes first.</source>
        <translation>Таблиця використовується: спершу закрийте її та збережіть зміни.</translation>
    </message>
    <message>
        <source>Key violation: two records have the same key.</source>
        <translation>Порушення ключа: два записи мають однаковий ключ.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Save index as</source>
        <translation>Зберегти індекс як</translation>
    </message>
    <message>
        <source>Index name:</source>
        <translation>Назва індексу:</translation>
    </message>
</context>
<context>
    <name>TRenameForm</name>
    <message>
        <source>Rename table</source>
        <translation>Перейменування таблиці</translation>
    </message>
    <message>
        <source>Old name:</source>
        <translation>Старе ім'я:</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>Нове ім'я:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;ОК</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
</context>
<context>
    <name>TSeparatForm</name>
    <message>
        <source>Table: </source>
        <translation>Таблиця: </translation>
    </message>
</context>
<context>
    <name>TSpecialForm</name>
    <message>
        <source>BDE configuration</source>
        <translation>Конфігурація BDE</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Склад</translation>
    </message>
    <message>
        <source>Definition</source>
        <translation>Установки</translation>
    </message>
    <message>
        <source>Code pages of tables that name none</source>
        <translation>Кодові сторінки таблиць, які не вказують своєї</translation>
    </message>
    <message>
        <source>&amp;DOS (OEM):</source>
        <translation>&amp;DOS (OEM):</translation>
    </message>
    <message>
        <source>&amp;Windows (ANSI):</source>
        <translation>&amp;Windows (ANSI):</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;ОК</translation>
    </message>
</context>
<context>
    <name>TableMaintenance</name>
    <message>
        <source>The file %1 exists.</source>
        <translation>Файл %1 вже існує.</translation>
    </message>
    <message>
        <source>Table %1 is open in another window.</source>
        <translation>Таблиця %1 відкрита в іншому вікні.</translation>
    </message>
    <message>
        <source>Table %1 already exists.</source>
        <translation>Таблиця %1 вже існує.</translation>
    </message>
</context>
<context>
    <name>EngineConfiguration</name>
    <message>
        <source>No configuration entries at %1.</source>
        <translation>Немає параметрів конфігурації в %1.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Select file for encrypting</source>
        <translation>Вибір файлу для шифрування</translation>
    </message>
    <message>
        <source>Select file for decrypting</source>
        <translation>Вибір файлу для дешифрування</translation>
    </message>
    <message>
        <source>Saving encrypted file</source>
        <translation>Збереження зашифрованого файлу</translation>
    </message>
    <message>
        <source>Saving decrypted file</source>
        <translation>Збереження дешифрованого файлу</translation>
    </message>
</context>
<context>
    <name>CipherDialog</name>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Далі</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Відмінити</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Д&amp;овідка</translation>
    </message>
    <message>
        <source>Entering the password</source>
        <translation>Введення пароля</translation>
    </message>
    <message>
        <source>Enter the password</source>
        <translation>Введіть пароль</translation>
    </message>
</context>
<context>
    <name>TCiphForm</name>
    <message>
        <source>Encrypting</source>
        <translation>Шифрування</translation>
    </message>
    <message>
        <source>Encrypting makes the new copy of selected file and does not changes this file.</source>
        <translation>В результаті шифрування створюється зашифрована копія вибраного файлу (сам він залишається незмінним).</translation>
    </message>
    <message>
        <source>Encrypting executes for any file type.</source>
        <translation>Шифрування можна виконати для будь-якого типу файлів.</translation>
    </message>
    <message>
        <source>Don't show this window in the future</source>
        <translation>Не показувати більше це вікно</translation>
    </message>
</context>
<context>
    <name>TPassForm</name>
    <message>
        <source>Enter the password again</source>
        <translation>Підтвердіть пароль</translation>
    </message>
    <message>
        <source>Remember this password!</source>
        <translation>Запам'ятайте цей пароль!</translation>
    </message>
</context>
<context>
    <name>TRepForm</name>
    <message>
        <source>Reports builder</source>
        <translation>Конструктор звітів</translation>
    </message>
    <message>
        <source>Report components</source>
        <translation>Компоненти звіту</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Заголовок:</translation>
    </message>
    <message>
        <source>Columns</source>
        <translation>Стовпчики</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;Властивості</translation>
    </message>
    <message>
        <source>Orientation</source>
        <translation>Орієнтація</translation>
    </message>
    <message>
        <source>portrait</source>
        <translation>книжна</translation>
    </message>
    <message>
        <source>landscape</source>
        <translation>альбомна</translation>
    </message>
    <message>
        <source>Margins, mm</source>
        <translation>Поля, мм</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Ліве</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Праве</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Верхнє</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Нижнє</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Перегляд</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрити</translation>
    </message>
    <message>
        <source>&lt;All columns&gt;</source>
        <translation>&lt;Всі стовпчики&gt;</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Шаблон</translation>
    </message>
</context>
<context>
    <name>TColPropForm</name>
    <message>
        <source>Column properties</source>
        <translation>Властивості стовпчика</translation>
    </message>
    <message>
        <source>All columns properties</source>
        <translation>Властивості всіх стовпчиків</translation>
    </message>
    <message>
        <source>Field:</source>
        <translation>Поле:</translation>
    </message>
    <message>
        <source>Caption:</source>
        <translation>Назва:</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Видимий</translation>
    </message>
    <message>
        <source>Width, mm</source>
        <translation>Ширина, мм</translation>
    </message>
    <message>
        <source>WordWrap</source>
        <translation>Розширення</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Межа</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>Вирівнювання</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Так</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Ні</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Зліва</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>По центру</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;ОК</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Закрити</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Довідка</translation>
    </message>
</context>
<context>
    <name>FieldViewerForm</name>
    <message>
        <source>Field</source>
        <translation>Поле</translation>
    </message>
    <message>
        <source>Load from file</source>
        <translation>Завантажити з файла</translation>
    </message>
    <message>
        <source>Save to file</source>
        <translation>Записати в файл</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Друк</translation>
    </message>
</context>
<context>
    <name>TMemoForm</name>
    <message>
        <source>Memo fields view</source>
        <translation>Перегляд МЕМО полів</translation>
    </message>
    <message>
        <source>Loading text</source>
        <translation>Завантаження тексту</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Текстові файли (*.txt)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Всі файли (*.*)</translation>
    </message>
    <message>
        <source>Saving memo text</source>
        <translation>Збереження текста Memo-поля</translation>
    </message>
    <message>
        <source>Text file (*.txt)</source>
        <translation>Текстовий файл (*.txt)</translation>
    </message>
</context>
</TS>
