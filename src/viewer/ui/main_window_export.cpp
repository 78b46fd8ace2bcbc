/*
 * Writes the records of the active dataset to a new table: a Paradox, dBase, text or Excel file,
 * or a table in an engine database. NExportClick does the whole job in order: it describes the
 * source, asks for a file and type until the choice is accepted, asks for a table name when the
 * target is a database, then copies and reports. NDOSWinClick takes the same path after storing a
 * text conversion in m_conversion, whose direction NExportClick resets on leaving.
 * buildExportCommands has to run before the methods that use the actions and the form it makes.
 */
#include "viewer/ui/main_window.h"

#include "engine/database.h"
#include "engine/sqlite_backend.h"
#include "framework/table_model.h"
#include "viewer/export_choice.h"
#include "viewer/export_names.h"
#include "viewer/lang_message.h"
#include "viewer/status_texts.h"
#include "viewer/ui/tdoswin_form.h"
#include "viewer/ui/tenter_form.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

#include <optional>

namespace {

// The hourglass and "Exporting data..." from the start of the work to its end, however it ends.
class ExportingState {
public:
    ExportingState(std::function<void(const QString&)> status, QString before)
        : m_status(std::move(status)), m_before(std::move(before))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_status(QCoreApplication::translate("TForm1", "Exporting data..."));
    }
    // Runs on a normal exit and while an exception unwinds alike. Qt keeps override cursors on a
    // stack, so the one set in the constructor needs exactly one restore here.
    ~ExportingState()
    {
        m_status(m_before);
        QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time for a single set.
    ExportingState(const ExportingState&) = delete;
    ExportingState& operator=(const ExportingState&) = delete;

private:
    std::function<void(const QString&)> m_status;
    QString m_before;
};

const QString kEngineFile = engine::SqliteBackend::databaseFileName();

// Compares cleaned paths without regard to case, so "C:/Data/" and "c:/data" match. An empty path
// matches nothing, not even another empty one, so a folder that is not set is not taken for the
// target.
bool sameFolder(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace

void TForm1::buildExportCommands()
{
    m_export = m_menus.data->addAction(QString());
    m_export->setObjectName(QStringLiteral("NExport"));
    m_export->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_dosWin = m_menus.data->addAction(QString());
    m_dosWin->setObjectName(QStringLiteral("NDOSWin"));
    DOSWINForm = new TDOSWINForm(this);
    // Looks up the window's openHelp at the moment of the call, so a handler set after this method
    // has run still works, and an unset one does nothing.
    DOSWINForm->openHelp = [this](const QString& topic) {
        if (openHelp)
            openHelp(topic);
    };
    // Both stay off until showExportCommands finds an open dataset.
    for (QAction* command : {m_export, m_dosWin})
        command->setEnabled(false);
    connect(m_export, &QAction::triggered, this, &TForm1::NExportClick);
    connect(m_dosWin, &QAction::triggered, this, &TForm1::NDOSWinClick);
    connect(ExportBtn, &QToolButton::clicked, this, [this] {
        // Paints the window at once, before the export's modal dialog holds up this handler.
        repaint();
        NExportClick();
    });
}

// The actions are created without text and get it here, so this has to run after
// buildExportCommands, and again whenever the translation changes.
void TForm1::relabelExportCommands()
{
    m_export->setText(tr("&Export Data..."));
    m_dosWin->setText(tr("Export With &Converting OEM<->ANSI..."));
}

void TForm1::showExportCommands()
{
    const engine::Cursor* source = activeDataset();
    const bool open = source && source->active();
    for (QAction* command : {m_export, m_dosWin})
        command->setEnabled(open);
    ExportBtn->setEnabled(open);
}

void TForm1::NDOSWinClick()
{
    DOSWINForm->exec();
    // A cancel leaves m_conversion untouched and exports nothing.
    if (!DOSWINForm->okPressed())
        return;
    // Has to be stored before NExportClick runs, which reads the direction for the dialog's title
    // and passes the whole setting on to the copy.
    m_conversion.direction = DOSWINForm->direction();
    m_conversion.precise = DOSWINForm->precise();
    NExportClick();
}

// Pairs of a description and a pattern, separated by bars. Their order matters: the position of a
// pair, counted from 1, is cast to viewer::ExportFormat, so a pair moved or inserted here has to
// agree with the values of that enum.
QString TForm1::exportFilter() const
{
    return tr("Paradox table (*.db)|*.db|dBase table (*.dbf)|*.dbf|ASCII table (*.txt)|*.txt|"
              "Engine database (datos.sqlite)|datos.sqlite|Excel workbook (*.xlsx)|*.xlsx");
}

// Keeps the suffix added to a name typed without one in step with the type chosen. The type counts
// from 1. Outside NExportClick SaveDialog1 is null and nothing happens.
void TForm1::SaveDialog1TypeChange(int type)
{
    const QString extension = viewer::filterExtension(exportFilter(), type);
    if (SaveDialog1 && !extension.isEmpty())
        SaveDialog1->setDefaultSuffix(extension.mid(1));
}

void TForm1::NExportClick()
{
    // The direction lives for this one export, however it ends.
    struct ClearConversion {
        viewer::ConversionOptions& options;
        // Set up before the first return, so each early exit below resets the direction too.
        // Otherwise a conversion cancelled in the dialog would still apply to the next plain
        // export.
        ~ClearConversion() { options.direction = viewer::Conversion::None; }
    } clearConversion{m_conversion};

    engine::Cursor* source = activeDataset();
    if (!source || !source->active())
        return;
    const bool fromTable = source == m_table.get();
    viewer::TableStructure structure;
    if (fromTable)
        structure = m_table->structure();
    // A result exports the columns it shows; an editable one keeps the types its table declares.
    QVector<viewer::ExportColumn> columns;
    // For a table the column list stays empty; only a result passes the fields its grid shows,
    // under their shown titles.
    if (!fromTable) {
        for (const TableModel::ShownField& shown : activeModel()->shownFields())
            columns << viewer::ExportColumn{shown.index, shown.title};
        if (m_liveTable && source == m_liveTable.get())
            structure = m_liveTable->structure();
    }
    // Decides whether exportSourceOf gets the structure or a null pointer. A read-only result has
    // no declared structure to hand over.
    const bool declared = fromTable || (m_liveTable && source == m_liveTable.get());
    const QString proposal = fromTable ? QFileInfo(m_table->listName()).completeBaseName() : QStringLiteral("Query");
    // Stands for the format of the source. It picks the type proposed, decides whether the loss of
    // indexes is asked about, and later whether indexes are copied.
    QString sourceExtension;
    if (m_database && m_database->kind() == viewer::DatabaseKind::Access)
        sourceExtension = QStringLiteral(".mdb");
    else if (m_database && m_database->engineDatabase().folder() == m_database->folder() &&
             viewer::lowerExtension(m_tableName).isEmpty())
        sourceExtension = viewer::exportExtension(viewer::ExportFormat::EngineDatabase); // the engine's own table
    else
        sourceExtension = viewer::lowerExtension(m_tableName);

    // The dialog's types; a table of one of them proposes its own.
    const QStringList filterParts = exportFilter().split(QLatin1Char('|'));
    QStringList filters;
    // Takes the even parts only, such as "dBase table (*.dbf)"; Qt reads the pattern from the
    // brackets.
    for (qsizetype i = 0; i < filterParts.size(); i += 2)
        filters << filterParts[i];
    // The fallback for a query result and for a table whose extension matches none of the three
    // formats tried below.
    viewer::ExportFormat proposed = viewer::ExportFormat::Paradox;
    if (fromTable)
        for (const auto format : {viewer::ExportFormat::Dbase, viewer::ExportFormat::Ascii, viewer::ExportFormat::EngineDatabase})
            if (sourceExtension == viewer::exportExtension(format))
                proposed = format;

    QFileDialog dialog(this);
    // Lets SaveDialog1TypeChange reach this local dialog while it exists.
    SaveDialog1 = &dialog;
    // Declared after the dialog and so destroyed before it: the member is cleared on each way out
    // and does not point to a dialog that is gone.
    const struct Forget {
        QFileDialog*& dialog;
        ~Forget() { dialog = nullptr; }
    } forget{SaveDialog1};
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Qt's own question is turned off because an existing engine database is a valid target that
    // gets one more table. The loop below asks about overwriting for the other formats only.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setWindowTitle(m_conversion.direction == viewer::Conversion::OemToAnsi   ? tr("DOS->Windows text conversion")
                          : m_conversion.direction == viewer::Conversion::AnsiToOem ? tr("Windows->DOS text conversion")
                                                                                      : tr("Export to new table"));
    // The list counts from 0 and the types from 1, hence the added 1.
    connect(&dialog, &QFileDialog::filterSelected, this,
            [this, filters](const QString& filter) { SaveDialog1TypeChange(int(filters.indexOf(filter)) + 1); });
    // The folder of the last export comes first, then the current database's folder, then the
    // working directory.
    const QString startFolder =
        !m_exportFolder.isEmpty() ? m_exportFolder
                                  : (!m_currentDatabaseFolder.isEmpty() ? m_currentDatabaseFolder : QDir::currentPath());
    dialog.setDirectory(startFolder);
    dialog.selectNameFilter(filters.value(int(proposed) - 1));
    // filterSelected answers to a choice by the user, so the suffix for the preselected type has
    // to be set by a direct call.
    SaveDialog1TypeChange(int(proposed));
    dialog.selectFile(viewer::UniqueFileName(startFolder, proposal, viewer::exportExtension(proposed)));

    viewer::ExportChoice choice;
    std::unique_ptr<engine::Database> ownDatabase; // an engine database other than the one shown
    // Not an owner: it points either into m_database or at ownDatabase, which therefore has to
    // live until the copy is done. It stays null for a file target.
    engine::Database* targetDatabase = nullptr;
    // Each continue brings the same dialog back after a refused choice or a declined question. The
    // loop is left only by a cancel or by the break at its end, when the choice has passed and any
    // target database is open.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        choice.file = dialog.selectedFiles().constFirst();
        // The second filter, dBase, has index 1 and gives type 2. A filter not found gives -1 + 1
        // = 0, which std::max raises to the first type.
        choice.format = viewer::ExportFormat(std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1));
        const QString extension = viewer::lowerExtension(choice.file);
        // Inside this switch continue acts on the surrounding loop, while the break of the None
        // case leaves only the switch and goes on to the questions below.
        switch (viewer::exportRefusal(choice, listedTableName(), m_currentDatabaseFolder,
                                      kEngineFile)) {
        case viewer::ExportRefusal::TableBusy:
            LangMessage(LangMessageKind::Error, QStringLiteral("Table is busy."), QStringLiteral("Таблиця зайнята."));
            continue;
        case viewer::ExportRefusal::EmptyName:
            LangMessage(LangMessageKind::Error, QStringLiteral("Enter the file name."), QStringLiteral("Введіть ім'я файлу."));
            continue;
        case viewer::ExportRefusal::WrongExtension:
            LangMessage(LangMessageKind::Error, QStringLiteral("Wrong file extension."),
                        QStringLiteral("Неправильне розширення файлу."));
            continue;
        case viewer::ExportRefusal::MissingDatabase:
            LangMessage(LangMessageKind::Error, QStringLiteral("You must select existing database\rfor export to the engine database."),
                        QStringLiteral("Ви повинні вибрати існуючу базу даних\rдля експорту в базу даних ядра."));
            continue;
        case viewer::ExportRefusal::None:
            break;
        }
        const bool engineTarget = choice.format == viewer::ExportFormat::EngineDatabase;
        if (!engineTarget && QFileInfo::exists(choice.file) &&
            !LangMessage(LangMessageKind::Question, QStringLiteral("File already exists. Overwrite it?"),
                         QStringLiteral("Файл вже існує. Переписати?")))
            continue;
        // Asked only for a table with indexes that changes its extension: "orders.db" saved as
        // "new.db" passes without a question, saved as "new.dbf" it does not.
        if (fromTable && !structure.indexes.isEmpty() && extension != sourceExtension &&
            !LangMessage(LangMessageKind::Question,
                         QStringLiteral("Indexes will be lost in data format conversion. Do you wish to continue?"),
                         QStringLiteral("При перетворенні даних в інший формат індекси будуть втрачені. Продовжити?")))
            continue;
        if (engineTarget) {
            const QString folder = QFileInfo(choice.file).absolutePath();
            // The database shown is open already, so its own object is used instead of opening the
            // same folder a second time.
            if (m_database && sameFolder(m_database->engineDatabase().folder(), folder)) {
                targetDatabase = &m_database->engineDatabase();
            } else {
                try {
                    ownDatabase = engine::Database::openFolder(folder);
                    targetDatabase = ownDatabase.get();
                } catch (const engine::DbError& error) {
                    viewer::tellEngineFailure(QStringLiteral("Opening database failed."),
                                              QStringLiteral("Помилка відкриття бази даних."), error.error().displayText());
                    continue;
                }
            }
        }
        break;
    }

    const QFileInfo chosen(choice.file);
    // Remembered before the table name is asked for, so the next export starts in this folder even
    // if the name form is cancelled.
    m_exportFolder = chosen.absolutePath();

    viewer::ExportTarget target;
    target.format = choice.format;
    target.file = chosen.absoluteFilePath();
    QString createdName = chosen.fileName();
    if (targetDatabase) {
        TEnterForm nameForm(this);
        nameForm.setWindowTitle(tr("Save new table as"));
        nameForm.setLabelText(tr("Table name:"));
        nameForm.setButtonTexts(tr("&OK"), tr("&Cancel"));
        nameForm.openHelp = DOSWINForm->openHelp;
        // Read once, so that the proposed name and each check of a typed name go by the same list.
        const QStringList tables = targetDatabase->tableNames();
        nameForm.setText(viewer::UniqueTableName(tables, proposal));
        for (;;) {
            nameForm.exec();
            if (!nameForm.okPressed())
                return;
            if (!viewer::TableExists(tables, nameForm.text()))
                break;
            LangMessage(LangMessageKind::Error, QStringLiteral("Table with this name already exists.\rEnter another name."),
                        QStringLiteral("Така таблиця вже існує.\rВведіть іншу назву."));
        }
        target.database = targetDatabase;
        target.tableName = nameForm.text();
        createdName = target.tableName;
    }

    viewer::ExportOptions options;
    options.conversion = m_conversion;
    // The conversion form sets only the direction and the precise flag; the code pages are taken
    // from the settings at the time of each export.
    options.conversion.oemCodePage = m_settings.oemCodePage;
    options.conversion.ansiCodePage = m_settings.ansiCodePage;
    options.codePage = m_settings.ansiCodePage;
    // The counterpart of the question above: indexes go along only where the extension stays the
    // same.
    options.copyIndexes = fromTable && viewer::lowerExtension(choice.file) == sourceExtension;
    std::optional<QString> failure; // told once the wait state is over
    {
        // The old status text is read as an argument, hence before the constructor replaces it.
        const ExportingState exporting([this](const QString& text) { setStatus(0, text); }, statusText(0));
        // An ordinary update would wait for the event loop, which this handler has not returned
        // to, so the status is painted now.
        repaint();
        try {
            viewer::exportTable(viewer::exportSourceOf(*source, declared ? &structure : nullptr, columns), target, options);
        } catch (const engine::DbError& error) {
            failure = error.error().displayText();
        }
    }
    if (failure) {
        // The engine's text serves for both languages here.
        LangMessage(LangMessageKind::Error, *failure, *failure);
        return;
    }

    // The list on screen changes only if the new table landed in the folder being shown.
    if (sameFolder(targetDatabase ? targetDatabase->folder() : m_exportFolder, m_currentDatabaseFolder)) {
        // A file table is added to the open database before the view is refreshed; a table in an
        // engine database skips this step.
        if (!targetDatabase && m_database)
            m_database->addFileTable(chosen.fileName());
        refreshView();
        repaint();
    }
    LangMessage(LangMessageKind::Information, QStringLiteral("Table \"%1\" created.").arg(createdName),
                QStringLiteral("Таблицю \"%1\" створено.").arg(createdName));
}
