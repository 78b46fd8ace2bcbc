#pragma once

#include <QString>
#include <QStringList>

// The PostgreSQL server of a test run. scripts/test starts one on loopback and names it in
// PUMBREL_TEST_PG_HOST, _PORT, _USER and _DATABASE; a test program run with
// PUMBREL_TEST_BACKEND=postgres puts its databases there, one fresh schema per test.
namespace testserver {

// The test program was asked to run on PostgreSQL.
bool postgresRequested();
// ... and a server is named. When requested without a server, the tests skip.
bool postgresAvailable();
// A server is named (whatever backend the program was asked for): for tests that need one.
bool serverNamed();
// A new schema name, unique to this process and call.
QString newSchema();
// Alias parameters of a schema on the test server, with PATH (files that are not tables).
QStringList postgresAliasParams(const QString& folder, const QString& schema);
// Drops the schema and everything in it; quiet when it does not exist.
void dropSchema(const QString& schema);
// Drops every schema whose name starts with `prefix` (a test's shared schema and its courses).
void dropSchemasStartingWith(const QString& prefix);

} // namespace testserver
