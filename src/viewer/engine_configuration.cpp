/*
 * Answers configuration paths with lists of "name=value" entries. entries() compares the path
 * without case and passes it to a helper: driver entries come from a constant table, the INIT
 * entries from the session, and the format entries from runFormats(), read anew on each call. An
 * unknown path or driver ends in a DbError that names it. Nothing here changes the configuration.
 */
#include "viewer/engine_configuration.h"

#include "engine/errors.h"
#include "engine/record_locks.h"
#include "engine/session.h"
#include "viewer/language_switch.h"

#include <QCoreApplication>
#include <QDir>

namespace viewer {

namespace {

QString yesNo(bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

// Only the name before the first "=" is compared, trimmed and without case, so " password =x" is
// caught while a value containing the word is not.
bool isPassword(const QString& entry)
{
    return entry.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0;
}

// The first character of a format that is not a letter or a quote: the separator.
QString separatorOf(const QString& format)
{
    // Blanks are passed over as well. "dd/MM/yyyy" gives "/", and a format made of letters alone
    // gives an empty separator.
    for (const QChar c : format)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return QString(c);
    return {};
}

// The run's formats (language_switch.h), whatever the desktop's and the language's.
QStringList dateEntries()
{
    const QString format = runFormats().shortDate;
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    const qsizetype year = format.indexOf(QLatin1Char('y'));
    // 0 month-day-year, 1 day-month-year, 2 year-month-day.
    const int mode = year < month && year < day ? 2 : day < month ? 1 : 0;
    // "dd/MM/yyyy" has day 0, month 3 and year 6, hence mode 1; "yyyy-MM-dd" has its year first,
    // hence mode 2. A format like "d/M/yy" answers FALSE to the year and both leading-zero
    // entries.
    return {QStringLiteral("SEPARATOR=") + separatorOf(format), QStringLiteral("MODE=") + QString::number(mode),
            QStringLiteral("FOURDIGITYEAR=") + yesNo(format.contains(QStringLiteral("yyyy"))),
            QStringLiteral("YEARBIASED=TRUE"),
            QStringLiteral("LEADINGZEROM=") + yesNo(format.contains(QStringLiteral("MM"))),
            QStringLiteral("LEADINGZEROD=") + yesNo(format.contains(QStringLiteral("dd")))};
}

QStringList timeEntries()
{
    const QString format = runFormats().time;
    // The AM/PM marker is sought without case, since Qt formats accept both "ap" and "AP". The AM
    // and PM strings are fixed and are listed even for a 24-hour format.
    return {QStringLiteral("TWELVEHOUR=") + yesNo(format.contains(QStringLiteral("ap"), Qt::CaseInsensitive)),
            QStringLiteral("AMSTRING=AM"), QStringLiteral("PMSTRING=PM"),
            QStringLiteral("SECONDS=") + yesNo(format.contains(QStringLiteral("ss"))),
            QStringLiteral("MILSECONDS=") + yesNo(format.contains(QStringLiteral("zzz")))};
}

QStringList numberEntries()
{
    // Only the separators follow the run's formats; the digits and the leading zero are constants.
    return {QStringLiteral("DECIMALSEPARATOR=") + runFormats().decimalSeparator,
            QStringLiteral("THOUSANDSEPARATOR=") + runFormats().thousandSeparator, QStringLiteral("DECIMALDIGITS=2"),
            QStringLiteral("LEADINGZERO=TRUE")};
}

// `parameters` packs the entries into one string divided by "|", which driverParameters() splits,
// so no entry may contain that character. The table's order is the order in which drivers are
// listed.
struct Driver {
    const char* name;
    const char* kind;
    const char* parameters;
};

// What each driver is and how it is reached, as the engine and the viewer use it.
constexpr Driver kDrivers[] = {
    {"SQLITE", "SQLITE",
     "TYPE=FILE|PATH=|LANGDRIVER=ES|JOURNAL MODE=WAL|RECORD LOCKS=bloqueos.sqlite|OPEN MODE=READ/WRITE"},
    {"POSTGRES", "POSTGRES",
     "TYPE=SERVER|HOST=localhost|PORT=5432|DATABASE=pumbrel|SCHEMA=|USER=|SSLMODE=|LANGDRIVER=ES|OPEN MODE=READ/WRITE"},
    {"PARADOX", "PARADOX", "TYPE=FILE|EXTENSIONS=.db .px .mb|LIBRARY=pxlib|OPEN MODE=READ/WRITE"},
    {"DBASE", "DBASE", "TYPE=FILE|EXTENSIONS=.dbf .dbt .mdx|OPEN MODE=READ/WRITE"},
    {"ASCII", "ASCIIDRV", "TYPE=FILE|EXTENSIONS=.txt .sch|OPEN MODE=READ/WRITE"},
    {"MSACCESS", "MSACCESS", "TYPE=FILE|EXTENSIONS=.mdb|LIBRARY=mdbtools|OPEN MODE=READ ONLY"},
};

// Marked noreturn so that driverParameters() and entries() can end with this call instead of a
// return value.
[[noreturn]] void throwUnknownPath(const QString& path)
{
    throw engine::DbError(engine::ErrorCode::General,
                          QCoreApplication::translate("EngineConfiguration", "No configuration entries at %1.").arg(path));
}

} // namespace

QStringList EngineConfiguration::driverNames()
{
    QStringList names;
    for (const Driver& driver : kDrivers)
        names << QString::fromLatin1(driver.name);
    return names;
}

QStringList EngineConfiguration::driverParameters(const QString& driver) const
{
    for (const Driver& known : kDrivers)
        if (driver.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(known.parameters).split(QLatin1Char('|'));
    // The path is rebuilt around the name as given, because callers may ask for a driver directly,
    // without a path.
    throwUnknownPath(QStringLiteral("\\Drivers\\") + driver);
}

QStringList EngineConfiguration::initEntries() const
{
    QStringList entries{QStringLiteral("CONFIG FILE=") + QDir::toNativeSeparators(m_session.configPath()),
                        QStringLiteral("LOCK FILE=") + engine::RecordLocks::fileName(),
                        QStringLiteral("DEFAULT DRIVER=SQLITE")};
    for (const QString& alias : m_session.aliasNames()) {
        // Passwords are dropped before the parameters are joined, since the result is a single
        // line per alias, such as "sales=PATH=/data;OPEN MODE=READ/WRITE", with no way to filter
        // it later.
        QStringList shown;
        for (const QString& parameter : m_session.aliasParams(alias))
            if (!isPassword(parameter))
                shown << parameter;
        entries << alias + QLatin1Char('=') + shown.join(QLatin1Char(';'));
    }
    return entries;
}

QStringList EngineConfiguration::entries(const QString& path) const
{
    // The upper-case copy serves for comparing only. Names and errors use `path`, so a message
    // shows what the caller wrote.
    const QString key = path.toUpper();
    if (key == QLatin1String("\\DRIVERS")) {
        QStringList out;
        for (const Driver& driver : kDrivers)
            out << QString::fromLatin1(driver.name) + QLatin1Char('=') + QString::fromLatin1(driver.kind);
        return out;
    }
    // "\DRIVERS\" is nine characters long, so "\Drivers\paradox" passes on "paradox". The bare
    // "\Drivers" has no trailing backslash and was answered above.
    if (key.startsWith(QLatin1String("\\DRIVERS\\")))
        return driverParameters(path.mid(9));
    if (key == QLatin1String("\\SYSTEM\\INIT"))
        return initEntries();
    if (key == QLatin1String("\\SYSTEM\\FORMATS\\DATE"))
        return dateEntries();
    if (key == QLatin1String("\\SYSTEM\\FORMATS\\TIME"))
        return timeEntries();
    if (key == QLatin1String("\\SYSTEM\\FORMATS\\NUMBER"))
        return numberEntries();
    throwUnknownPath(path);
}

} // namespace viewer
