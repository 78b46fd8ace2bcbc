/*
 * Gives the engine one set of Spanish text rules, used both from C++ and inside SQLite. ICU
 * collators of three strengths are opened once and shared: two serve the SQL collations and
 * compareText, the third the caseless tests. Folding for searches does not use ICU but a pair of
 * parallel letter lists. registerSqliteCollations has to run on a connection before any statement
 * there uses these collations or functions.
 */
#include "engine/collation.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using CollatorPtr = std::unique_ptr<UCollator, CollatorCloser>;

CollatorPtr openSpanish(UCollationStrength strength)
{
    UErrorCode status = U_ZERO_ERROR;
    CollatorPtr collator(ucol_open("es", &status));
    if (U_FAILURE(status))
        collator.reset(ucol_open("", &status));
    ucol_setStrength(collator.get(), strength);
    return collator;
}

// The collators are opened at first use and live until the program ends, so their bare pointers
// can be handed to SQLite without a destructor.
UCollator* collator(Collation collation)
{
    static CollatorPtr names = openSpanish(UCOL_PRIMARY);
    static CollatorPtr exact = openSpanish(UCOL_TERTIARY);
    return collation == Collation::Names ? names.get() : exact.get();
}

// Secondary strength ignores case but not accents: "jose" equals "JOSE" and differs from "JOSÉ".
UCollator* caselessCollator()
{
    static CollatorPtr caseless = openSpanish(UCOL_SECONDARY);
    return caseless.get();
}

int fromResult(UCollationResult r) { return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0); }

// The lengths are in bytes and the texts need not end in a zero. `arg` is the collator given at
// registration.
int sqliteCompare(void* arg, int lenA, const void* a, int lenB, const void* b)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto r = ucol_strcollUTF8(static_cast<UCollator*>(arg), static_cast<const char*>(a), lenA,
                                    static_cast<const char*>(b), lenB, &status);
    if (U_FAILURE(status)) {
        // Without an ICU result the bytes decide, and the shorter text goes first when one begins
        // with the other, so SQLite still gets a consistent order.
        const int n = std::min(lenA, lenB);
        const int c = std::memcmp(a, b, static_cast<size_t>(n));
        return c != 0 ? c : lenA - lenB;
    }
    return fromResult(r);
}

QString textArgument(sqlite3_value* v)
{
    // The text is asked for before its byte count, because sqlite3_value_text may convert the
    // value and the count must be that of the converted text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(v)) : QString();
}

// es_match(value, pattern, caseInsensitive, partial): the Locate test on text.
void sqliteMatch(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // SQL nulls arrive as null strings, so the function answers 1 or 0 and never null.
    const QString value = textArgument(argv[0]);
    const QString pattern = textArgument(argv[1]);
    const bool caseless = sqlite3_value_int(argv[2]) != 0;
    const bool partial = sqlite3_value_int(argv[3]) != 0;
    bool result;
    if (partial)
        result = caseless ? startsWithIgnoringCase(value, pattern) : value.startsWith(pattern);
    else
        result = caseless ? equalIgnoringCase(value, pattern) : value == pattern;
    sqlite3_result_int(ctx, result ? 1 : 0);
}

void sqliteFold(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Null stays null, so a LIKE on the folded value treats it as it would the column itself.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray folded = pliegaTexto(textArgument(argv[0])).toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `folded` is destroyed on
    // return.
    sqlite3_result_text(ctx, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

// Position n here becomes position n of letrasPlegadas, so a letter must be added to both lists at
// the same place. The small "ñ" is left out because it stays as it is, while "Ñ" becomes "ñ".
const QString& letrasPlegables()
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "ÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÇÑ"
                                                  "áàâäãéèêëíìîïóòôöõúùûüç");
    return letters;
}

const QString& letrasPlegadas()
{
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz"
                                                  "aaaaaeeeeiiiiooooouuuucñ"
                                                  "aaaaaeeeeiiiiooooouuuuc");
    return letters;
}

QString pliegaTexto(const QString& text)
{
    const QString& from = letrasPlegables();
    const QString& to = letrasPlegadas();
    QString folded = text;
    for (QChar& c : folded) {
        // One character replaces one, so the length never changes, and a character outside the
        // list is kept: "Ñandú" becomes "ñandu". An accent stored as a separate combining
        // character is not in the list and stays.
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return folded;
}

// Tables and indexes declared with these names work only on connections where the same names are
// registered.
const char* collationSqlName(Collation collation)
{
    return collation == Collation::Names ? "ES" : "ESCS";
}

int compareText(const QString& a, const QString& b, Collation c)
{
    return fromResult(ucol_strcoll(collator(c), reinterpret_cast<const UChar*>(a.utf16()), a.size(),
                                   reinterpret_cast<const UChar*>(b.utf16()), b.size()));
}

bool equalIgnoringCase(const QString& a, const QString& b)
{
    return ucol_strcoll(caselessCollator(), reinterpret_cast<const UChar*>(a.utf16()), a.size(),
                        reinterpret_cast<const UChar*>(b.utf16()), b.size()) == UCOL_EQUAL;
}

bool startsWithIgnoringCase(const QString& text, const QString& prefix)
{
    if (prefix.size() > text.size())
        return false;
    // Compares as many UTF-16 units of the text as the prefix has: "José" starts with "JO" but not
    // with "JÓ".
    return equalIgnoringCase(text.left(prefix.size()), prefix);
}

bool registerSqliteCollations(sqlite3* db)
{
    // Each later step is skipped once one has failed; what was registered before the failure stays
    // on the connection.
    bool ok = sqlite3_create_collation_v2(db, collationSqlName(Collation::Names), SQLITE_UTF8,
                                          collator(Collation::Names), sqliteCompare, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_collation_v2(db, collationSqlName(Collation::Exact), SQLITE_UTF8,
                                           collator(Collation::Exact), sqliteCompare, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "es_match", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                          sqliteMatch, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_create_function_v2(db, "es_pliega", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                          sqliteFold, nullptr, nullptr, nullptr) == SQLITE_OK;
    return ok;
}

} // namespace engine
