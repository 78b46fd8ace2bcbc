/*
 * Keeps an INI file in memory as a list of lines, each with its own line ending, and edits single
 * lines so that the rest of the file keeps its order and spacing. The constructor loads the file;
 * lookups scan the list afresh on each call, from section to key to value. Writes and deletions
 * change only the list, and nothing reaches the disk until save(). What load() notes about
 * encoding, byte order mark and a failed read decides how save() writes, or whether it does.
 */
#include "core/ini_file.h"

#include "core/ini_syntax.h"
#include "core/text_values.h"
#include "core/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QByteArray kUtf8ByteOrderMark("\xEF\xBB\xBF");

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlank(const QString &line) {
    return line.trimmed().isEmpty();
}

// A value with a line break would split the key into two lines of the file.
QString singleLine(QString value) {
    // The pair goes first, so that a CRLF becomes one space and not two.
    value.replace(u"\r\n"_qs, u" "_qs);
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {
    load();
}

void IniFile::load() {
    QFile file(m_path);
    // A missing file is no error: the list stays empty and save() can create the file.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Makes save() refuse, since it would replace contents that were never read.
        m_unreadable = true;
        m_error = QStringLiteral("No se puede leer %1: %2").arg(m_path, file.errorString());
        return;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith(kUtf8ByteOrderMark)) {
        m_byteOrderMark = true;
        bytes.remove(0, kUtf8ByteOrderMark.size());
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid sequence is enough to decode all the bytes again as Windows-1252. Plain ASCII
    // passes as UTF-8.
    if (utf8.hasError()) {
        m_encoding = Encoding::Windows1252;
        text = decodeWindows1252(bytes);
    }

    // "a=1\r\nb=2" becomes "a=1" with ending "\r\n" and "b=2" with an empty ending, so joining
    // text and endings gives the same text back. A final line break adds no empty line.
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(u'\n', start);
        if (newline < 0) {
            m_lines.append({text.mid(start), QString()});
            break;
        }
        // On an empty line the character before the newline belongs to the previous line or lies
        // before the text, hence the first test.
        const bool crlf = newline > start && text[newline - 1] == u'\r';
        const qsizetype contentEnd = crlf ? newline - 1 : newline;
        m_lines.append({text.mid(start, contentEnd - start), crlf ? u"\r\n"_qs : u"\n"_qs});
        start = newline + 1;
    }
}

// Takes the first section of that name, ignoring case. The end is exclusive: the next header of
// whatever name, or the size of the list.
std::optional<IniFile::SectionLines> IniFile::findSection(const QString &section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto name = ini_syntax::sectionName(m_lines[i].text);
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < m_lines.size() && !ini_syntax::sectionName(m_lines[end].text))
            ++end;
        return SectionLines{i, end};
    }
    return std::nullopt;
}

// The first match wins, so a repeated key further down is not seen.
qsizetype IniFile::findKey(const SectionLines &lines, const QString &key) const {
    for (qsizetype i = lines.header + 1; i < lines.end; ++i) {
        const auto parsed = ini_syntax::keyLine(m_lines[i].text);
        if (parsed && sameName(parsed->key, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::findValue(const QString &section, const QString &key) const {
    const auto lines = findSection(section);
    if (!lines)
        return std::nullopt;
    const qsizetype index = findKey(*lines, key);
    if (index < 0)
        return std::nullopt;
    // findKey has already parsed this line as a key, so the result can be dereferenced.
    return ini_syntax::keyLine(m_lines[index].text)->value;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const {
    return findValue(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    const auto value = findValue(section, key);
    // The default serves both for a missing key and for a value that does not parse; readString
    // uses it only for a missing key.
    return value ? parseLeadingInteger(*value).value_or(defaultValue) : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    const auto value = findValue(section, key);
    return value ? parseTruthValue(*value).value_or(defaultValue) : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    const QString text = singleLine(value);
    const auto lines = findSection(section);
    if (!lines) {
        // A new section is set off by a blank line, unless the file is empty or already ends in
        // one.
        if (!m_lines.isEmpty() && !isBlank(m_lines.last().text))
            insertLine(m_lines.size(), QString());
        insertLine(m_lines.size(), u'[' + section + u']');
        insertLine(m_lines.size(), key + u'=' + text);
        return;
    }
    const qsizetype index = findKey(*lines, key);
    if (index >= 0) {
        const auto current = ini_syntax::keyLine(m_lines[index].text);
        // The text before valueStart stays as it was, and everything from there to the end of the
        // line is replaced. An equal value leaves the line untouched.
        if (current->value != text)
            m_lines[index].text = m_lines[index].text.left(current->valueStart) + text;
        return;
    }
    // Steps back over trailing blank lines so the new key joins the others. With the header at 3,
    // a key at 4, a blank at 5 and the end at 6, it goes in at 5.
    qsizetype insertAt = lines->end;
    while (insertAt > lines->header + 1 && isBlank(m_lines[insertAt - 1].text))
        --insertAt;
    insertLine(insertAt, key + u'=' + text);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
    writeString(section, key, value ? u"1"_qs : u"0"_qs);
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Line &line : m_lines) {
        const auto name = ini_syntax::sectionName(line.text);
        // Repeated names are listed once, in the spelling of the first.
        if (name && !names.contains(*name, Qt::CaseInsensitive))
            names.append(*name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const {
    QStringList names;
    const auto lines = findSection(section);
    if (!lines)
        return names;
    for (qsizetype i = lines->header + 1; i < lines->end; ++i) {
        const auto parsed = ini_syntax::keyLine(m_lines[i].text);
        if (parsed && !names.contains(parsed->key, Qt::CaseInsensitive))
            names.append(parsed->key);
    }
    return names;
}

bool IniFile::hasKey(const QString &section, const QString &key) const {
    return findValue(section, key).has_value();
}

void IniFile::deleteKey(const QString &section, const QString &key) {
    const auto lines = findSection(section);
    if (!lines)
        return;
    const qsizetype index = findKey(*lines, key);
    // Only the first match goes; a later duplicate in the section then becomes the one lookups
    // find.
    if (index >= 0)
        m_lines.removeAt(index);
}

void IniFile::eraseSection(const QString &section) {
    // Blank lines before the section keep separating what was around it, unless nothing follows.
    while (const auto lines = findSection(section)) {
        // Each pass removes one section, and the loop searches again because the name may occur
        // more than once.
        m_lines.remove(lines->header, lines->end - lines->header);
        // After the removal this index points at whatever followed the section; if it equals the
        // size, the section was the last.
        if (lines->header == m_lines.size()) {
            while (!m_lines.isEmpty() && isBlank(m_lines.last().text))
                m_lines.removeLast();
        }
    }
}

void IniFile::insertLine(qsizetype index, const QString &text) {
    const QString ending = preferredEnding();
    // A last line read without a break gets one here, or the new text would run on from it in the
    // saved file.
    if (index > 0 && m_lines[index - 1].ending.isEmpty())
        m_lines[index - 1].ending = ending;
    m_lines.insert(index, {text, ending});
}

// The first ending found sets the style for new lines; a list without endings gets "\n".
QString IniFile::preferredEnding() const {
    for (const Line &line : m_lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return u"\n"_qs;
}

bool IniFile::save() {
    if (m_unreadable)
        return false;
    QString text;
    for (const Line &line : m_lines)
        text += line.text + line.ending;
    QByteArray bytes = m_encoding == Encoding::Windows1252 ? encodeWindows1252(text) : text.toUtf8();
    if (m_byteOrderMark)
        bytes.prepend(kUtf8ByteOrderMark);

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("No se puede crear la carpeta %1").arg(folder);
        return false;
    }
    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure
    // before that leaves the old contents in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = QStringLiteral("No se puede guardar %1: %2").arg(m_path, file.errorString());
        return false;
    }
    m_error.clear();
    return true;
}
