/*
 * Carries out the encrypt and decrypt commands of the main window. Each command is a chain of
 * dialogs (source file, password, target file) that a cancel at any point ends without a message,
 * followed by one call into viewer::FileCipher whose CipherResult goes to tellCipherResult. Both
 * commands share m_cipherFolder, so the folder used last is where the next file dialog starts. The
 * menu and the two password forms must be built before a command runs or the texts are
 * retranslated.
 */
#include "viewer/ui/main_window.h"

#include "viewer/lang_message.h"
#include "viewer/ui/cipher_dialogs.h"
#include "viewer/ui/save_file_choice.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

void TForm1::buildCipherCommands()
{
    // The File menu stands before Options; its commands need no database.
    m_fileMenu = new QMenu(this);
    // insertMenu places the new menu in front of the given action, so m_menus.options must already
    // exist here.
    menuBar()->insertMenu(m_menus.options->menuAction(), m_fileMenu);
    // The actions start with empty text; retranslateCipher supplies it, so a language change needs
    // no rebuilding.
    m_encryptFile = m_fileMenu->addAction(QString());
    m_encryptFile->setObjectName(QStringLiteral("NEncrypt"));
    m_encryptFile->setShortcut(QKeySequence(Qt::Key_F11));
    m_decryptFile = m_fileMenu->addAction(QString());
    m_decryptFile->setObjectName(QStringLiteral("NDecrypt"));
    m_decryptFile->setShortcut(QKeySequence(Qt::Key_F12));
    connect(m_encryptFile, &QAction::triggered, this, &TForm1::NEncryptClick);
    connect(m_decryptFile, &QAction::triggered, this, &TForm1::NDecryptClick);

    // The lambda looks at openHelp when help is requested, not now, so the callback may be
    // assigned after this method has run.
    const auto help = [this](const QString& topic) {
        if (openHelp)
            openHelp(topic);
    };
    m_passForm = new TPassForm(this);
    m_passForm->openHelp = help;
    m_dpassForm = new TDPassForm(this);
    m_dpassForm->openHelp = help;
}

void TForm1::retranslateCipher()
{
    m_fileMenu->setTitle(tr("&File"));
    m_encryptFile->setText(tr("&Encrypt File..."));
    m_decryptFile->setText(tr("&Decrypt File..."));
}

// Builds a new cipher for each operation, so a changed code page or legacy setting takes effect
// with the next file.
viewer::FileCipher TForm1::fileCipher() const
{
    return viewer::FileCipher(m_cipherLimits, m_settings.legacyCipherStart, m_settings.ansiCodePage);
}

void TForm1::NEncryptClick()
{
    if (m_settings.showEncryptPrompt) {
        TCiphForm notice(this);
        notice.openHelp = m_passForm->openHelp;
        const bool next = notice.exec() == QDialog::Accepted;
        // The tick is stored before the answer is examined, so it counts even when the notice is
        // cancelled.
        if (notice.dontShowAgain())
            m_settings.showEncryptPrompt = false;
        if (!next)
            return;
    }
    const QString source = chooseCipherFile(tr("Select file for encrypting"));
    if (source.isEmpty())
        return;
    m_cipherFolder = QFileInfo(source).absolutePath();
    // A trial open reports an unreadable source before the user types a password. The QFile lives
    // only for this if statement, so it is closed again before encryptFile gets the path.
    if (QFile readable(source); !readable.open(QIODevice::ReadOnly)) {
        LangMessage(LangMessageKind::Error, readable.errorString(), readable.errorString());
        return;
    }
    const bool typed = m_passForm->exec() == QDialog::Accepted;
    QString password = m_passForm->takePassword();
    // The guard is set before the cancel check, so this copy of the password is wiped on every way
    // out below, including a cancelled target dialog.
    const auto wipe = qScopeGuard([&password] { viewer::wipePassword(password); });
    if (!typed)
        return;
    const QString target = chooseCipherTarget(tr("Saving encrypted file"));
    if (target.isEmpty())
        return;
    tellCipherResult(fileCipher().encryptFile(source, target, password), target);
}

void TForm1::NDecryptClick()
{
    const QString source = chooseCipherFile(tr("Select file for decrypting"));
    if (source.isEmpty())
        return;
    const bool typed = m_dpassForm->exec() == QDialog::Accepted;
    QString password = m_dpassForm->takePassword();
    const auto wipe = qScopeGuard([&password] { viewer::wipePassword(password); });
    if (!typed)
        return;
    // Unlike encryption, the folder is remembered only after the password is confirmed; a cancel
    // there leaves the earlier folder in place.
    m_cipherFolder = QFileInfo(source).absolutePath();
    viewer::EncryptedKind kind = viewer::EncryptedKind::NotEncrypted;
    // The kind found here is also handed to decryptFile below. A file that can't be read ends here
    // with the system's error, before a target is asked for.
    if (const auto read = viewer::FileCipher::kindOfFile(source, &kind); read.outcome != viewer::CipherResult::Done) {
        tellCipherResult(read, {});
        return;
    }
    if (kind == viewer::EncryptedKind::NotEncrypted) {
        // The read itself succeeded, so the outcome is put together by hand to reach the matching
        // message. The target may be empty because only the Done case uses it.
        tellCipherResult({viewer::CipherResult::NotEncrypted, {}}, {});
        return;
    }
    const QString target = chooseCipherTarget(tr("Saving decrypted file"));
    if (target.isEmpty())
        return;
    tellCipherResult(fileCipher().decryptFile(source, target, password, kind), target);
}

void TForm1::setUpCipherDialog(QFileDialog& dialog, bool saving) const
{
    dialog.setDirectory(m_cipherFolder.isEmpty() ? QDir::currentPath() : m_cipherFolder);
    dialog.setObjectName(saving ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog2"));
    // Qt takes the pattern from the last parentheses: "All files (*.*) (*)" filters by "*", which
    // also matches names without a dot. The pattern stays outside tr() so that a translation can't
    // alter it.
    dialog.setNameFilter(tr("All files (*.*)") + QStringLiteral(" (*)"));
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that doesn't exist yet, which a new target needs; ExistingFile
    // restricts the source to a file that is there.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.selectFile(QString());
}

// An empty string means the dialog was cancelled; callers stop on it silently.
QString TForm1::chooseCipherFile(const QString& title)
{
    QFileDialog dialog(this, title);
    setUpCipherDialog(dialog, false);
    if (!runFileDialog(dialog, {}))
        return {};
    return dialog.selectedFiles().constFirst();
}

QString TForm1::chooseCipherTarget(const QString& title)
{
    // chooseSaveFile is given this setup instead of a finished dialog, so title and folder are
    // applied to whichever dialog it passes in.
    const auto setUp = [this, &title](QFileDialog& dialog) {
        dialog.setWindowTitle(title);
        setUpCipherDialog(dialog, true);
    };
    const QString name = chooseSaveFile(this, setUp, openTableFileName());
    if (!name.isEmpty())
        m_cipherFolder = QFileInfo(name).absolutePath();
    return name;
}

void TForm1::tellCipherResult(const viewer::CipherResult& result, const QString& target)
{
    // Each listed outcome returns on its own and there is no default, so an outcome added later
    // shows nothing until it gets a case.
    switch (result.outcome) {
    case viewer::CipherResult::Done: {
        const QString name = QFileInfo(target).fileName();
        LangMessage(LangMessageKind::Information, QStringLiteral("File ") + name + QStringLiteral(" created."),
                    QStringLiteral("Файл ") + name + QStringLiteral(" створено."));
        // The legacy notice follows the success message because the file was written, yet success
        // alone doesn't prove that the password was right.
        if (result.legacy)
            LangMessage(LangMessageKind::Information,
                        QStringLiteral("Old encryption: a wrong password goes undetected. Encrypt the result again."),
                        QStringLiteral("Старе шифрування: неправильний пароль не виявляється. Зашифруйте результат знову."));
        return;
    }
    case viewer::CipherResult::WrongPasswordOrDamaged:
        LangMessage(LangMessageKind::Error, QStringLiteral("Wrong password or damaged file."),
                    QStringLiteral("Неправильний пароль або пошкоджений файл."));
        return;
    case viewer::CipherResult::NotEncrypted:
        LangMessage(LangMessageKind::Error, QStringLiteral("The file is not encrypted."),
                    QStringLiteral("Файл не зашифровано."));
        return;
    case viewer::CipherResult::ReadFailed:
    case viewer::CipherResult::WriteFailed:
        // The system's text has no second translation, so it fills both language slots.
        LangMessage(LangMessageKind::Error, result.systemError, result.systemError);
        return;
    }
}
