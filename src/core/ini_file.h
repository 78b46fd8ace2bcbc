#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A settings (.ini) file read and written the way the Windows profile functions do it
// (GetPrivateProfileString and friends): sections and keys ignore case, a value is the text after the
// first '=' with its surrounding blanks trimmed, and nothing is escaped or unquoted.
//
// Edits only touch the lines they concern: comments, blank lines, order, line endings and the file's
// encoding (UTF-8, or Windows-1252 for files written on Windows) survive a save.
class IniFile {
public:
    enum class Encoding { Utf8, Windows1252 };

    // Reads the file at once; a missing file reads as empty and is created by the first save().
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }
    Encoding encoding() const { return m_encoding; }
    // Why the last load or save failed; empty after a success.
    const QString &errorString() const { return m_error; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    QStringList sections() const;
    QStringList keys(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

    // Writes the whole file atomically; false (see errorString()) when it cannot be written or when the
    // existing file could not be read, so that an unread file is never overwritten.
    bool save();

private:
    struct Line {
        QString text;
        QString ending; // "\r\n", "\n", or empty for a last line without one
    };
    struct SectionLines {
        qsizetype header; // index of the "[name]" line
        qsizetype end;    // index of the next section's header, or the line count
    };

    void load();
    std::optional<SectionLines> findSection(const QString &section) const;
    qsizetype findKey(const SectionLines &lines, const QString &key) const;
    std::optional<QString> findValue(const QString &section, const QString &key) const;
    void insertLine(qsizetype index, const QString &text);
    QString preferredEnding() const;

    QString m_path;
    QList<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    bool m_byteOrderMark = false;
    bool m_unreadable = false;
    QString m_error;
};
