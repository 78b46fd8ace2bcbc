#pragma once

#include "viewer/foreign_format.h"

namespace viewer {

// An ASCII table (.txt): RFC 4180 text (fields separated by commas, quoted with double quotes when
// they hold a comma, a quote or a line end, a quote doubled inside quotes; lines end in CR LF).
//
// Without a side file the first line names the fields and every field is a String of 255 characters
// (or of its longest value when longer). A side file <name>.sch beside it (INI form) gives the fields, and then the file
// has no line of names:
//   [name]
//   Filetype=VARYING        (or FIXED: each field at its offset and width, read-only)
//   Separator=,             (one character; empty: a tab)
//   Delimiter="             (one character)
//   CharSet=ANSI            (or OEM: the code pages of OpenOptions)
//   Field1=Nombre,CHAR,20,00,00
//   Field2=Importe,FLOAT,20,02,20
// (name, type, width, decimals, offset) with types CHAR, SHORT, LONG, FLOAT, NUMBER, BOOL, LOGICAL,
// DATE, TIME, TIMESTAMP. Dates are written yyyy-MM-dd, times HH:mm:ss, timestamps both with a blank
// between; numbers with a decimal point. A value not of its field's type makes the table read-only
// (a write-back would change it).
class TextFormat : public ForeignFormat {
public:
    TextFormat(const QString& path, const OpenOptions& options);
    ForeignTable describe() override;
    void readRows(const std::function<void(engine::Record&)>& row) override;
    std::vector<PendingFile> writeTemporary(const std::vector<engine::Record>& rows) override;
    QStringList files() const override;
    int codePage() const override { return m_codePage; }

    // The lines of RFC 4180 text as fields (exposed for the tests of odd quoting).
    static std::vector<QStringList> parseCsv(const QString& text, QChar separator = QLatin1Char(','),
                                             QChar delimiter = QLatin1Char('"'));
    static QString csvLine(const QStringList& fields, QChar separator = QLatin1Char(','),
                           QChar delimiter = QLatin1Char('"'));

private:
    QString schemaPath() const;
    // The file's lines as fields: delimited, or cut at the columns of a fixed-width file.
    std::vector<QStringList> readLines() const;
    std::vector<QStringList> fixedLines(const QString& text) const;
    // Why the table cannot be edited: the first value that does not read as its field's type.
    QString firstUnreadableValue() const;
    QString m_path;
    OpenOptions m_options;
    int m_codePage = 1252;
    bool m_hasSchema = false;
    QChar m_separator = QLatin1Char(',');
    QChar m_delimiter = QLatin1Char('"');
    std::vector<std::pair<int, int>> m_fixedColumns; // (offset, width) of each field of a FIXED file
    engine::TableDef m_def;
};

} // namespace viewer
