/*
 * Runs a short Python script in a child process to read a dBase file, and parses the JSON it
 * prints into a Qt object.
 */
#include "support/dbfread.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Dates become ISO text because json.dumps raises on them; datetime is a subclass of date, so
// timestamps convert too.
const char *const kDbfreadScript = R"(
import datetime, json, sys
from dbfread import DBF
t = DBF(sys.argv[1], char_decode_errors='strict')
def cell(v):
    return v.isoformat() if isinstance(v, datetime.date) else v
print(json.dumps({
    'encoding': t.encoding,
    'fields': [[f.name, f.type, f.length, f.decimal_count] for f in t.fields],
    'records': [[cell(v) for v in r.values()] for r in t.records],
    'deleted': [[cell(v) for v in r.values()] for r in t.deleted],
}))
)";

} // namespace

QString pythonWithDbfread() {
    // Probed once per process: the result is kept, even an empty one.
    static const QString found = [] {
        for (const QString &candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
            QProcess p;
            p.start(candidate, {"-c", "import dbfread"});
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return candidate;
        }
        return QString();
    }();
    return found;
}

QJsonObject readWithDbfread(const QString &python, const QString &path) {
    QProcess p;
    p.start(python, {"-c", kDbfreadScript, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        // Marks the test failed without stopping it, so the caller carries on with an empty
        // object.
        ADD_FAILURE() << "dbfread failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
