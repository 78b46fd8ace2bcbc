/*
 * A text property is looked up in a binary component stream by walking it from the start, since
 * values have no index and each must be read or skipped to reach the next. One position moves
 * forward through nested objects, property lists and collections, and the first non-empty match is
 * kept. The low-level readers check the bounds and return nothing past the end, which makes the
 * callers stop. A title found before the damage is still returned.
 */
#include "printing/designer_stream.h"

#include "core/windows1252.h"

#include <QtEndian>

#include <optional>

namespace printing {

namespace {

// Value tags of the stored component stream.
enum ValueType : quint8 {
    // The numbers come from the order, vaNull being 0 and vaDouble 21, and must match the bytes in
    // the stream, so entries cannot be moved or inserted.
    vaNull = 0, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
    vaBinary, vaSet, vaLString, vaNil, vaCollection, vaSingle, vaCurrency, vaDate, vaWString, vaInt64,
    vaUTF8String, vaDouble,
};

// Reads a stored component stream far enough to find a text property. Every read checks the
// bounds; a malformed stream ends the search with nothing.
class StreamReader {
public:
    // Only a reference is kept, so the bytes must outlive the reader.
    explicit StreamReader(const QByteArray& bytes) : m_bytes(bytes) {}

    std::optional<QString> findProperty(const QString& wanted)
    {
        if (!m_bytes.startsWith("TPF0"))
            return std::nullopt;
        m_pos = 4;
        m_wanted = wanted;
        readObject(); // a damaged end of the stream does not hide a title already read
        if (m_found.isEmpty())
            return std::nullopt;
        return m_found;
    }

private:
    bool has(qsizetype n) const { return m_pos + n <= m_bytes.size(); }

    std::optional<quint8> byte()
    {
        if (!has(1))
            return std::nullopt;
        return static_cast<quint8>(m_bytes[m_pos++]);
    }

    std::optional<QByteArray> bytes(qsizetype n)
    {
        // Lengths come from the stream as signed numbers; a negative one would pass the bounds
        // check and move the position backwards.
        if (n < 0 || !has(n))
            return std::nullopt;
        const QByteArray out = m_bytes.mid(m_pos, n);
        m_pos += n;
        return out;
    }

    std::optional<qint32> int32()
    {
        const auto raw = bytes(4);
        if (!raw)
            return std::nullopt;
        return qFromLittleEndian<qint32>(raw->constData());
    }

    std::optional<QByteArray> shortString()
    {
        // The length is a single byte, so such a string holds at most 255 bytes.
        const auto length = byte();
        return length ? bytes(*length) : std::nullopt;
    }

    // False at the end of the data too, so loops waiting for a terminator must also check that
    // bytes remain.
    bool peekIs(quint8 value) const { return has(1) && static_cast<quint8>(m_bytes[m_pos]) == value; }

    // An object: optional filer flags, class name, object name, properties, child objects.
    bool readObject()
    {
        // A first byte of 0xF0 or more holds flags; a lower one is already the length of the class
        // name and is left unread.
        if (has(1) && (static_cast<quint8>(m_bytes[m_pos]) & 0xF0) == 0xF0) {
            const quint8 flags = *byte();
            if ((flags & 0x02) && !skipValue()) // the position among the parent's children
                return false;
        }
        if (!shortString() || !shortString())
            return false;
        if (!readProperties())
            return false;
        // Children follow one another until a zero byte. A child cannot be mistaken for it, as its
        // first byte is a flag byte or a name length above zero.
        while (!peekIs(vaNull)) {
            if (!has(1) || !readObject())
                return false;
        }
        // Steps over the terminator, so the parent continues at the next object.
        ++m_pos;
        return true;
    }

    bool readProperties()
    {
        while (!peekIs(vaNull)) {
            const auto name = shortString();
            if (!name)
                return false;
            // Once a title is found, later ones are skipped like other values. An object's
            // properties come before its children, so the outer object wins. Collection items are
            // read here as well, so a match inside one counts.
            if (m_found.isEmpty() && QString::fromLatin1(*name).compare(m_wanted, Qt::CaseInsensitive) == 0) {
                const auto text = textValue();
                if (!text)
                    return false;
                m_found = *text;
            } else if (!skipValue()) {
                return false;
            }
        }
        ++m_pos;
        return true;
    }

    // Nothing means damaged data and ends the walk; an empty string means a value that is not
    // text, after which the search goes on.
    std::optional<QString> textValue()
    {
        const auto type = byte();
        if (!type)
            return std::nullopt;
        switch (*type) {
        case vaString:
        case vaIdent: {
            const auto s = shortString();
            return s ? std::optional<QString>(decodeWindows1252(*s)) : std::nullopt;
        }
        case vaLString: {
            const auto n = int32();
            const auto s = n ? bytes(*n) : std::nullopt;
            return s ? std::optional<QString>(decodeWindows1252(*s)) : std::nullopt;
        }
        case vaUTF8String: {
            const auto n = int32();
            const auto s = n ? bytes(*n) : std::nullopt;
            return s ? std::optional<QString>(QString::fromUtf8(*s)) : std::nullopt;
        }
        case vaWString: {
            const auto n = int32();
            // The length counts 16-bit units, so 5 means 10 bytes; it is widened before doubling
            // so that a large count does not overflow.
            const auto s = n ? bytes(qsizetype(*n) * 2) : std::nullopt;
            if (!s)
                return std::nullopt;
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(s->constData()), *n);
        }
        default:
            // Steps back onto the tag, because skipValue reads it itself.
            --m_pos;
            return skipValue() ? std::optional<QString>(QString()) : std::nullopt;
        }
    }

    // Must consume exactly the bytes of the value: one too many or too few and all that follows is
    // misread.
    bool skipValue()
    {
        const auto type = byte();
        if (!type)
            return false;
        switch (*type) {
        case vaNull:
        case vaFalse:
        case vaTrue:
        case vaNil:
            return true;
        case vaInt8:
            return bytes(1).has_value();
        case vaInt16:
            return bytes(2).has_value();
        case vaInt32:
        case vaSingle:
            return bytes(4).has_value();
        case vaExtended:
            return bytes(10).has_value();
        case vaCurrency:
        case vaDate:
        case vaInt64:
        case vaDouble:
            return bytes(8).has_value();
        case vaString:
        case vaIdent:
            return shortString().has_value();
        case vaBinary:
        case vaLString:
        case vaUTF8String: {
            const auto n = int32();
            return n && bytes(*n);
        }
        case vaWString: {
            const auto n = int32();
            return n && bytes(qsizetype(*n) * 2);
        }
        case vaSet:
            // A set is a run of names closed by an empty one, that is, a zero length byte.
            for (;;) {
                const auto item = shortString();
                if (!item)
                    return false;
                if (item->isEmpty())
                    return true;
            }
        case vaList:
            while (!peekIs(vaNull))
                if (!has(1) || !skipValue())
                    return false;
            ++m_pos;
            return true;
        case vaCollection:
            while (!peekIs(vaNull)) {
                // An item may start with an integer, which is skipped; then come a list tag and
                // properties up to a zero byte. A second zero byte closes the collection.
                if (has(1) && (peekIs(vaInt8) || peekIs(vaInt16) || peekIs(vaInt32)) && !skipValue())
                    return false;
                if (byte() != std::optional<quint8>(vaList) || !readProperties())
                    return false;
            }
            ++m_pos;
            return true;
        default:
            return false;
        }
    }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    QString m_wanted;
    QString m_found;
};

} // namespace

QString designerReportTitle(const QByteArray& stream)
{
    return StreamReader(stream).findProperty(QStringLiteral("ReportTitle")).value_or(QString());
}

// Only the four-byte signature is checked; the rest may still be damaged.
bool isDesignerStream(const QByteArray& bytes) { return bytes.startsWith("TPF0"); }

} // namespace printing
