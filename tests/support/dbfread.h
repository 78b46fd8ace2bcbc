#pragma once

#include <QJsonObject>
#include <QString>

// dBase files read back by another reader: python3-dbfread (scripts/setup installs it).

// A python3 that has dbfread, or "" when there is none.
QString pythonWithDbfread();

// What dbfread reads from the file, as JSON: "encoding" (the one it chose from the code page
// byte), "fields" ([name, type, length, decimals] each), "records" and "deleted" (each a list of
// values in field order; dates as ISO text, blank C fields as "", blank or '?' N, D and L fields as
// null). Texts are decoded strictly: a byte the encoding lacks fails the test.
QJsonObject readWithDbfread(const QString &python, const QString &path);

#define REQUIRE_DBFREAD(python)                                                                                   \
    const QString python = pythonWithDbfread();                                                                   \
    if (python.isEmpty())                                                                                         \
    GTEST_SKIP() << "python3 with dbfread is not installed"
