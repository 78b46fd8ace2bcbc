/*
 * Sorts SQL statements by their words and supplies the translated refusals. Two tests take words
 * already scanned by the caller, while sharedServerRefusal scans the text itself and also searches
 * it raw. No state is kept apart from one compiled pattern.
 */
#include "viewer/sql_statement_rules.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace viewer {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ViewerSql", text);
}

bool isOneOf(const QString& word, std::initializer_list<const char*> words)
{
    for (const char* candidate : words)
        if (word.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool isTransactionControl(const SqlWords& words)
{
    const QString first = words.first();
    if (isOneOf(first, {"BEGIN", "COMMIT", "END", "ROLLBACK", "ABORT", "SAVEPOINT", "RELEASE"}))
        return true;
    // The second word decides here: PREPARE TRANSACTION counts, PREPARE with a statement name does
    // not.
    const QString second = words.words.size() > 1 ? words.words[1] : QString();
    return isOneOf(first, {"START", "PREPARE"}) && isOneOf(second, {"TRANSACTION"});
}

// TABLE is looked for at indexes 1 to 3, which leaves room for two modifiers: CREATE GLOBAL
// TEMPORARY TABLE has it at 3.
bool isTableDefinition(const SqlWords& words)
{
    if (!isOneOf(words.first(), {"CREATE", "DROP", "ALTER"}))
        return false;
    // CREATE [GLOBAL | LOCAL] [TEMP | TEMPORARY | UNLOGGED] TABLE
    for (qsizetype i = 1; i < std::min<qsizetype>(words.words.size(), 4); ++i)
        if (isOneOf(words.words[i], {"TABLE"}))
            return true;
    return false;
}

std::optional<QString> sharedServerRefusal(const QString& sql)
{
    // Named anywhere, even inside a text that some function could run as SQL.
    static const QRegularExpression users(QStringLiteral("\\busuarios\\b"), QRegularExpression::CaseInsensitiveOption);
    // The pattern wants a whole word: public.usuarios matches, usuarios_2 does not, as _ counts as
    // part of the word.
    if (users.match(sql).hasMatch())
        return usersTableRefused();
    const SqlWords words = sqlWords(sql, SqlDialect::Postgres);
    const QString plain = tr("Only one plain SELECT, INSERT, UPDATE or DELETE statement can be run on this database.");
    if (words.moreStatements || words.unicodeName || !isOneOf(words.first(), {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE"}))
        return plain;
    // Every word is checked, since a WITH or a later clause can hold one of these too. Quoted
    // names are among the words, so a column written "copy" is refused, while copy_date passes.
    for (const QString& word : words.words)
        if (isOneOf(word, {"DO", "EXECUTE", "COPY", "CREATE", "FUNCTION", "PROCEDURE", "TRIGGER", "RULE", "QUERY_TO_XML",
                           "QUERY_TO_XMLSCHEMA", "QUERY_TO_XML_AND_XMLSCHEMA", "CURSOR_TO_XML", "DBLINK", "DBLINK_EXEC"}))
            return plain;
    return std::nullopt;
}

QString transactionControlRefused()
{
    return tr("Use the Transactions menu to begin, commit or roll back.");
}

QString tableDefinitionRefused()
{
    return tr("The tables of this database cannot be created, changed or dropped through SQL.");
}

QString usersTableRefused()
{
    return tr("The users' passwords cannot be read through SQL.");
}

} // namespace viewer
