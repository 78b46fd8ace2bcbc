#pragma once

#include "viewer/sql_words.h"

#include <QString>

#include <optional>

namespace viewer {

// BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE, END, ABORT, START TRANSACTION, PREPARE TRANSACTION:
// the viewer's transactions (and the files written at their Commit) are the Transactions menu's.
bool isTransactionControl(const SqlWords& words);

// CREATE, DROP or ALTER of a TABLE.
bool isTableDefinition(const SqlWords& words);

// Why a statement may not run on pumbrel's shared PostgreSQL database, whose server compiles
// nothing ahead for the viewer to look into: only one plain SELECT (WITH ... SELECT), INSERT,
// UPDATE or DELETE without dynamic SQL (DO, EXECUTE, query_to_xml ...), COPY, CREATE, U&"" names
// and never naming the users' table. nullopt: it may run.
std::optional<QString> sharedServerRefusal(const QString& sql);

// The translated refusals.
QString transactionControlRefused();
QString usersTableRefused();
QString tableDefinitionRefused();

} // namespace viewer
