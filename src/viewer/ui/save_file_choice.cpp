/*
 * Repeats a save dialog until the name passes three checks in turn: not the busy file, a real file
 * name, and consent to overwrite. A refusal starts the loop again with a new dialog.
 */
#include "viewer/ui/save_file_choice.h"

#include "viewer/lang_message.h"

#include <QFileDialog>
#include <QFileInfo>

bool runFileDialog(QFileDialog& dialog, const FileDialogRunner& run)
{
    const bool chosen = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
    // An accepted dialog with nothing selected counts as cancelled, so callers may take the first
    // file.
    return chosen && !dialog.selectedFiles().isEmpty();
}

QString chooseSaveFile(QWidget* parent, const SaveDialogSetUp& setUp, const QString& busyFile, const FileDialogRunner& run)
{
    const QString busyName = QFileInfo(busyFile).fileName();
    for (;;) {
        QFileDialog dialog(parent);
        setUp(dialog);
        // Set after setUp, so the caller's preparation cannot undo these two settings.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite question is the viewer's own, in the window's language.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!runFileDialog(dialog, run))
            return {};
        const QString name = dialog.selectedFiles().constFirst();
        const QFileInfo file(name);
        // Folders are not compared: with "C:/data/Orders.db" open, "D:/copy/orders.DB" is refused
        // too.
        if (!busyName.isEmpty() && file.fileName().compare(busyName, Qt::CaseInsensitive) == 0) {
            LangMessage(LangMessageKind::Error, QStringLiteral("Table is busy."), QStringLiteral("Таблиця зайнята."));
            continue;
        }
        if (file.fileName().isEmpty() || file.isDir()) {
            LangMessage(LangMessageKind::Error, QStringLiteral("Enter the file name."),
                        QStringLiteral("Введіть ім'я файлу."));
            continue;
        }
        // The question is put only when the file exists; a false answer shows the dialog again.
        if (file.exists() && !LangMessage(LangMessageKind::Question, QStringLiteral("File already exists. Overwrite it?"),
                                          QStringLiteral("Файл вже існує. Переписати?")))
            continue;
        return name;
    }
}
