#pragma once

#include <QString>

struct sqlite3;

namespace engine {

// Spanish text order through ICU. Two strengths:
//  - names ("ES"): case and accents ignored, n < ñ < o; used by name indexes;
//  - exact ("ESCS"): the same order, but case and accents tell strings apart; used by text
//    columns, primary keys and unique indexes, so that "JOSE" and "José" stay two keys.
enum class Collation { Names, Exact };

// The SQL collation name registered on every connection.
const char* collationSqlName(Collation collation);

// -1, 0 or 1, as the SQL collation of the same name orders the two texts.
int compareText(const QString& a, const QString& b, Collation collation);

// Case-insensitive, accent-sensitive equality and prefix test (Locate options).
bool equalIgnoringCase(const QString& a, const QString& b);
bool startsWithIgnoringCase(const QString& text, const QString& prefix);

// A text as free searches compare it: letters with accents or diaeresis lose them, capitals become
// small letters, "ñ" stays apart from "n". The SQL function es_pliega gives the same on every
// backend, so that "nombre like" searches find "INGLÉS" by "ingles":
//   es_pliega(nombre) like es_pliega(:texto)
QString pliegaTexto(const QString& text);
// The letters pliegaTexto changes and what each becomes, position by position.
const QString& letrasPlegables();
const QString& letrasPlegadas();

// Registers the collations and the helper SQL functions on an SQLite connection.
bool registerSqliteCollations(sqlite3* db);

} // namespace engine
