/*
 * Decides whether a file chosen for an export can be accepted, and reads extensions out of file
 * names and dialog filters. exportRefusal() returns the first reason that applies, so the order of
 * its checks decides which one the user sees.
 */
#include "viewer/export_choice.h"

#include <QDir>
#include <QFileInfo>

namespace viewer {

QString lowerExtension(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place starts a name, not an extension: ".db" gives nothing, while "a.b.TXT"
    // gives ".txt".
    return dot > 0 ? name.mid(dot).toLower() : QString();
}

QString filterExtension(const QString& filter, int type)
{
    qsizetype open = -1;
    // For "Paradox (*.db);;Text (*.txt)" and type 2, the loop stops at the second "(" and the
    // result is ".txt".
    for (int n = 0; n < type; ++n) {
        open = filter.indexOf(u'(', open + 1);
        if (open < 0)
            return {};
    }
    const qsizetype close = filter.indexOf(u')', open);
    const qsizetype dot = filter.indexOf(u'.', open);
    // A dot beyond the ")" belongs to a later type, as after "All (*)", so this type has no
    // extension.
    if (close < 0 || dot < 0 || dot > close)
        return {};
    return filter.mid(dot, close - dot);
}

ExportRefusal exportRefusal(const ExportChoice& choice, const QString& tableFile, const QString& databaseFolder,
                            const QString& engineFileName)
{
    const QFileInfo info(choice.file);
    // The name and the folder must both match, so a table of the same name in another folder is no
    // conflict.
    if (!tableFile.isEmpty() && info.fileName().compare(tableFile, Qt::CaseInsensitive) == 0 &&
        QDir::cleanPath(info.absolutePath()).compare(QDir::cleanPath(databaseFolder), Qt::CaseInsensitive) == 0)
        return ExportRefusal::TableBusy;
    if (info.fileName().isEmpty() || info.completeBaseName().isEmpty())
        return ExportRefusal::EmptyName;
    const QString extension = lowerExtension(choice.file);
    // A name without an extension passes; one that has it must match the chosen type, whatever its
    // case.
    if (!extension.isEmpty() && extension != exportExtension(choice.format))
        return ExportRefusal::WrongExtension;
    // isFile() also turns down a folder that bears the database's name.
    if (choice.format == ExportFormat::EngineDatabase &&
        (info.fileName().compare(engineFileName, Qt::CaseInsensitive) != 0 || !info.isFile()))
        return ExportRefusal::MissingDatabase;
    return ExportRefusal::None;
}

} // namespace viewer
