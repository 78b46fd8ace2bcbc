/*
 * Decides whether a table may be renamed and carries the rename out on its files. Names are split
 * at the last dot: the extension tells which companion files can belong to a table, the base ties
 * them to it. The check works on names alone and judges the full name that results, not just the
 * text typed. The rename does not repeat that check; it lists the files on disk, refuses if a
 * target exists, then moves them one at a time through a replaceable function and undoes the
 * finished moves when one fails.
 */
#include "viewer/table_maintenance.h"

#include "engine/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace viewer {

namespace {

// The extension after the last dot, without it; empty when none.
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// Cuts at the last dot only, so "a.b.db" has the base "a.b"; a name without a dot is its own base.
QString baseOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// The companion extensions of a table kind, as patterns matched without case.
QRegularExpression companionsOf(const QString& extension)
{
    const QString kind = extension.toLower();
    QString pattern;
    if (kind == QLatin1String("db"))
        pattern = QStringLiteral("db|px|mb|val|[xy][0-9a-f]{2}|[xy]g[0-9a-f]");
    else if (kind == QLatin1String("dbf"))
        pattern = QStringLiteral("dbf|dbt|mdx");
    else if (kind == QLatin1String("txt"))
        pattern = QStringLiteral("txt|sch");
    else
        return {};
    // The group makes both anchors hold for each alternative; without it "db" would also match the
    // start of "dbf".
    return QRegularExpression(QStringLiteral("^(%1)$").arg(pattern), QRegularExpression::CaseInsensitiveOption);
}

} // namespace

bool sameTable(const QString& a, const QString& b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // Two names that both have a dot are settled by the comparison above, so "orders.db" and
    // "orders.dbf" stay different tables. The key decides only when at least one name is bare.
    return (!a.contains(QLatin1Char('.')) || !b.contains(QLatin1Char('.'))) && engine::tableKey(a) == engine::tableKey(b);
}

bool renameAllowed(const QString& oldName, const QString& newName, const QStringList& listed)
{
    if (newName.isEmpty() || newName.compare(oldName, Qt::CaseInsensitive) == 0)
        return false;
    if (newName.contains(QLatin1Char('/')) || newName.contains(QLatin1Char('\\')) || newName.contains(QStringLiteral("..")))
        return false;
    const QString extension = extensionOf(newName);
    // Whatever follows the last dot counts as an extension: "sales.v2" is refused for "orders.db".
    if (newName.contains(QLatin1Char('.')) && extension.compare(extensionOf(oldName), Qt::CaseInsensitive) != 0)
        return false;
    const QString wanted = renamedTableName(oldName, newName);
    // Catches names that are nothing but an extension, such as ".db", whose base is empty.
    if (baseOf(wanted).trimmed().isEmpty() || sameTable(wanted, oldName))
        return false;
    for (const QString& name : listed)
        if (!sameTable(name, oldName) && sameTable(name, wanted))
            return false;
    return true;
}

QString renamedTableName(const QString& oldName, const QString& newName)
{
    const QString extension = extensionOf(oldName);
    // The search for ".db" also finds ".dbf", so a name typed with either stays as it is, while
    // "sales" for "orders.dbf" becomes "sales.dbf".
    if (newName.toLower().contains(QStringLiteral(".db")) || extension.isEmpty())
        return newName;
    return newName + QLatin1Char('.') + extension;
}

QStringList tableFiles(const QString& folder, const QString& listName)
{
    const QRegularExpression companions = companionsOf(extensionOf(listName));
    // A default-constructed expression is valid and has an empty pattern, so the pattern test is
    // what stops names of other kinds.
    if (!companions.isValid() || companions.pattern().isEmpty())
        return {};
    const QString base = baseOf(listName);
    QStringList files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        const QString name = file.fileName();
        if (baseOf(name).compare(base, Qt::CaseInsensitive) == 0 && companions.match(extensionOf(name)).hasMatch())
            files << file.filePath();
    }
    return files;
}

QString renameFile(const QString& from, const QString& to)
{
    QFile file(from);
    return file.rename(to) ? QString() : file.errorString();
}

QString renameTableFiles(const QString& folder, const QString& listName, const QString& newListName,
                         const FileRename& rename)
{
    const QString newBase = baseOf(newListName);
    const QStringList files = tableFiles(folder, listName);
    // Takes the extension from the file on disk, not from the list name: "ORDERS.PX" renamed to
    // "sales.db" becomes "sales.PX".
    const auto targetOf = [&](const QString& file) {
        return QDir(folder).filePath(newBase + QLatin1Char('.') + extensionOf(QFileInfo(file).fileName()));
    };
    // Every target is checked first: nothing is overwritten.
    for (const QString& file : files)
        if (QFileInfo::exists(targetOf(file)))
            return QCoreApplication::translate("TableMaintenance", "The file %1 exists.").arg(QDir::toNativeSeparators(targetOf(file)));
    // The finished moves as (old path, new path), kept so that they can be reversed.
    std::vector<std::pair<QString, QString>> done;
    for (const QString& file : files) {
        const QString target = targetOf(file);
        if (const QString why = rename(file, target); !why.isEmpty()) {
            QStringList stuck;
            // Goes back from the latest move to the first. A file that cannot return is noted and
            // the others are still tried.
            for (auto step = done.rbegin(); step != done.rend(); ++step)
                if (!rename(step->second, step->first).isEmpty())
                    stuck << QDir::toNativeSeparators(step->second);
            if (stuck.isEmpty())
                return why;
            return QCoreApplication::translate("TableMaintenance", "%1 These files kept their new names: %2.")
                .arg(why, stuck.join(QStringLiteral(", ")));
        }
        done.emplace_back(file, target);
    }
    // Also the result when tableFiles finds nothing to rename.
    return {};
}

} // namespace viewer
