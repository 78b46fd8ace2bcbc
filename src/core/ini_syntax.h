#pragma once

#include <QString>

#include <optional>

// How a single line of a Windows profile (.ini) file is understood.
namespace ini_syntax {

// "[name]" (blanks around it and inside the brackets ignored) gives the section name.
std::optional<QString> sectionName(const QString &line);

struct KeyLine {
    QString key;
    QString value;
    qsizetype valueStart; // where the value begins in the line, after the '=' and the blanks following it
};

// "key=value": the key is the trimmed text before the first '=', the value the trimmed text after it.
// Comments (';'), blank lines and lines without '=' or without a key name are not key lines.
std::optional<KeyLine> keyLine(const QString &line);

} // namespace ini_syntax
