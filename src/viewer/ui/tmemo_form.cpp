/*
 * Shows a memo field through a data-bound control and moves its text to and from files and the
 * printer. Binding a field connects both the control and a separate watch to the data source; each
 * data event then refreshes the Load button through the watch. Loading writes into the control,
 * while saving and printing read from it, so all three work on the text as it stands on screen.
 */
#include "viewer/ui/tmemo_form.h"

#include "engine/data_source.h"
#include "engine/errors.h"
#include "framework/db_memo.h"
#include "viewer/lang_message.h"
#include "viewer/sql_text.h"
#include "viewer/status_texts.h"
#include "viewer/ui/print_failure.h"
#include "viewer/ui/text_print.h"

#include <QFileDialog>
#include <QToolButton>

TMemoForm::TMemoForm(QWidget* mainWindow) : FieldViewerForm(QStringLiteral("MemoForm"), mainWindow)
{
    Memo = new DbMemo(nullptr, {}, this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true); // until a field is bound
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFieldControl(Memo);
    setMinimumSize(442, 127);
    resize(520, 300);
    // Named with its class because a virtual call in a constructor does not reach an override in a
    // derived class anyway.
    TMemoForm::SetCaptions();
    updateLoadButton();
}

void TMemoForm::SetCaptions()
{
    FieldViewerForm::SetCaptions();
    setWindowTitle(tr("Memo fields view"));
}

// Moves the one link from the old source to the new. Following the same source again does nothing,
// so the watch is not registered twice; null just leaves the old source.
void TMemoForm::SourceWatch::follow(engine::DataSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
}

// Only forgets the pointer: the source is going away, and a later follow() must not call
// removeLink() on it.
void TMemoForm::SourceWatch::sourceDestroyed(engine::DataSource& source)
{
    if (m_source == &source)
        m_source = nullptr;
}

TMemoForm::~TMemoForm()
{
    // The link is cut while the form is still whole, as a data event arriving later would call
    // updateLoadButton() on a form being destroyed.
    m_loadWatch.follow(nullptr);
}

void TMemoForm::bindField(engine::DataSource* source, const QString& fieldName)
{
    // Unbound, the memo takes no typing: there is no field the text could go to.
    Memo->setReadOnly(!source);
    // The control gets its field before the button is updated, because canModify() is asked of the
    // control.
    Memo->setDataSource(source, fieldName);
    m_loadWatch.follow(source);
    updateLoadButton();
}

void TMemoForm::afterActivation()
{
    updateLoadButton();
}

void TMemoForm::updateLoadButton()
{
    OpenBtn->setEnabled(Memo->canModify());
}

bool TMemoForm::canLoad()
{
    if (boundField().isEmpty()) {
        LangMessage(LangMessageKind::Error, QStringLiteral("Choose the field to load the text into."),
                    QStringLiteral("Виберіть поле, в яке завантажити текст."));
        return false;
    }
    if (!Memo->canModify()) {
        LangMessage(LangMessageKind::Error, QStringLiteral("This field cannot be changed."),
                    QStringLiteral("Це поле не можна змінити."));
        return false;
    }
    return true;
}

void TMemoForm::OpenBtnClick()
{
    // The state is read afresh at the click; canLoad() then tests it again and tells the user the
    // reason for a refusal.
    updateLoadButton();
    if (!canLoad())
        return;
    QFileDialog dialog(this, tr("Loading text"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setNameFilters({tr("Text files (*.txt)"), allFilesFilter()});
    const QString file = chooseOpenFile(dialog);
    if (file.isEmpty())
        return;
    QString text;
    try {
        // Read into a local first, so a file that fails to load leaves the memo and its field as
        // they were.
        text = viewer::readSqlText(file, m_ansiCodePage);
    } catch (const engine::DbError& error) {
        const QString message = error.error().message;
        LangMessage(LangMessageKind::Error, message,
                    viewer::engineFailureText(QStringLiteral("Не можу завантажити файл."), message, true));
        return;
    }
    // Windows line ends become single line feeds: "a\r\nb" turns into "a\nb". A carriage return
    // standing alone is kept.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Written through the control: the dataset goes into edit and the field takes the text.
    Memo->setPlainText(text);
}

QString TMemoForm::allFilesFilter()
{
    // Shown as the system has always shown it; the pattern in the last parentheses matches every
    // file, also those with no extension.
    return tr("All files (*.*)") + QStringLiteral(" (*)");
}

void TMemoForm::SaveBtnClick()
{
    const QString file = chooseSaveTarget([this](QFileDialog& dialog) {
        dialog.setWindowTitle(tr("Saving memo text"));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setNameFilters({tr("Text file (*.txt)"), allFilesFilter()});
        // A name typed without an extension gets this one: "notes" is saved as "notes.txt".
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(QString());
    });
    if (file.isEmpty())
        return;
    try {
        viewer::writeSqlText(file, Memo->toPlainText());
    } catch (const engine::DbError& error) {
        const QString message = error.error().message;
        LangMessage(LangMessageKind::Error, message,
                    viewer::engineFailureText(QStringLiteral("Не можу записати файл."), message, true));
    }
}

void TMemoForm::PrintBtnClick()
{
    if (!LangMessage(LangMessageKind::Question, QStringLiteral("Do you wish to print contents of Memo?"),
                     QStringLiteral("Друкувати зміст Мемо-поля?")))
        return;
    const printing::PrintOutcome outcome = printTextLines(Memo->toPlainText(), Memo->font());
    // The flag separates a missing printer from a job that could not start.
    if (outcome != printing::PrintOutcome::Printed)
        tellPrintFailure(outcome == printing::PrintOutcome::NoPrinter);
}
