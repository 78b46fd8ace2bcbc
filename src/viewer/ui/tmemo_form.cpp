#include "viewer/ui/tmemo_form.h"

#include "engine/errors.h"
#include "framework/db_memo.h"
#include "viewer/lang_message.h"
#include "viewer/sql_text.h"
#include "viewer/ui/text_print.h"

#include <QFileDialog>
#include <QToolButton>

namespace {

// The Ukrainian form of a failure with the system's message: what failed, then the message quoted.
QString ukrainianFailure(const char* what, const QString& message)
{
    return QString::fromUtf8(what) + QStringLiteral("\rПовідомлення:\r\"") + message + QLatin1Char('"');
}

} // namespace

TMemoForm::TMemoForm(QWidget* mainWindow) : FieldViewerForm(QStringLiteral("MemoForm"), mainWindow)
{
    Memo = new DbMemo(nullptr, {}, this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFieldControl(Memo);
    setMinimumSize(442, 127);
    resize(520, 300);
    TMemoForm::SetCaptions();
    updateLoadButton();
}

void TMemoForm::SetCaptions()
{
    FieldViewerForm::SetCaptions();
    setWindowTitle(tr("Memo fields view"));
}

void TMemoForm::bindField(engine::DataSource* source, const QString& fieldName)
{
    Memo->setDataSource(source, fieldName);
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

void TMemoForm::OpenBtnClick()
{
    if (!Memo->canModify())
        return;
    QFileDialog dialog(this, tr("Loading text"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setNameFilters({tr("Text files (*.txt)"), tr("All files (*)")});
    const QString file = chooseOpenFile(dialog);
    if (file.isEmpty())
        return;
    QString text;
    try {
        text = viewer::readSqlText(file, m_ansiCodePage);
    } catch (const engine::DbError& error) {
        const QString message = error.error().message;
        LangMessage(LangMessageKind::Error, message, ukrainianFailure("Не можу завантажити файл.", message));
        return;
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Written through the control: the dataset goes into edit and the field takes the text.
    Memo->setPlainText(text);
}

void TMemoForm::SaveBtnClick()
{
    const QString file = chooseSaveTarget([this](QFileDialog& dialog) {
        dialog.setWindowTitle(tr("Saving memo text"));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setNameFilters({tr("Text file (*.txt)"), tr("All files (*)")});
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.selectFile(QString());
    });
    if (file.isEmpty())
        return;
    try {
        viewer::writeSqlText(file, Memo->toPlainText());
    } catch (const engine::DbError& error) {
        const QString message = error.error().message;
        LangMessage(LangMessageKind::Error, message, ukrainianFailure("Не можу записати файл.", message));
    }
}

void TMemoForm::PrintBtnClick()
{
    if (!LangMessage(LangMessageKind::Question, QStringLiteral("Do you wish to print contents of Memo?"),
                     QStringLiteral("Друкувати зміст Мемо-поля?")))
        return;
    printTextLines(Memo->toPlainText(), Memo->font());
}
