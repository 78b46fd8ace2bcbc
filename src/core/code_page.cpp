#include "core/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <utility>

namespace {

QByteArray iconvName(int codePage)
{
    return "CP" + QByteArray::number(codePage);
}

// One iconv conversion. Opening one costs far more than converting a cell's text, so each thread
// keeps its own per direction and code page (threads never share a descriptor).
class Converter {
public:
    Converter(const QByteArray& to, const QByteArray& from) : m_cd(iconv_open(to.constData(), from.constData())) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts the whole input; false at the first sequence the target lacks (or the source
    // misses), with `failedAt` the input offset.
    bool convert(QByteArrayView in, QByteArray& out, qsizetype* failedAt)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // a fresh start after an earlier failure
        out.resize(in.size() * 4 + 16);
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = static_cast<size_t>(in.size());
        char* outPtr = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        while (inLeft > 0) {
            if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    const qsizetype used = outPtr - out.data();
                    out.resize(out.size() * 2);
                    outPtr = out.data() + used;
                    outLeft = static_cast<size_t>(out.size() - used);
                    continue;
                }
                *failedAt = inPtr - in.data();
                out.resize(outPtr - out.data());
                return false;
            }
        }
        out.resize(outPtr - out.data());
        return true;
    }

private:
    iconv_t m_cd;
};

enum class Direction { Decode, Encode };

Converter& converterFor(Direction direction, int codePage)
{
    thread_local std::map<std::pair<Direction, int>, std::unique_ptr<Converter>> converters;
    std::unique_ptr<Converter>& converter = converters[{direction, codePage}];
    if (!converter)
        converter = direction == Direction::Decode ? std::make_unique<Converter>("UTF-8", iconvName(codePage))
                                                   : std::make_unique<Converter>(iconvName(codePage), "UTF-8");
    return *converter;
}

// The bytes 0x80-0x9F the code page leaves unassigned (bit n for byte 0x80 + n): they read as the
// C1 control of the same number, as Windows reads them, and that control is written back as the
// byte, so that a file's text survives being read and written again.
quint32 holesOf(int codePage)
{
    thread_local std::map<int, quint32> known;
    const auto found = known.find(codePage);
    if (found != known.end())
        return found->second;
    quint32 holes = 0;
    Converter& converter = converterFor(Direction::Decode, codePage);
    if (converter.valid()) {
        for (int n = 0; n < 32; ++n) {
            const char byte = static_cast<char>(0x80 + n);
            QByteArray out;
            qsizetype failedAt = 0;
            if (!converter.convert(QByteArrayView(&byte, 1), out, &failedAt))
                holes |= quint32(1) << n;
        }
    }
    known.emplace(codePage, holes);
    return holes;
}

bool isHole(quint32 holes, char32_t c) { return c >= 0x80 && c <= 0x9F && (holes >> (c - 0x80)) & 1; }

} // namespace

bool codePageKnown(int codePage)
{
    return converterFor(Direction::Decode, codePage).valid();
}

QString decodeCodePage(QByteArrayView bytes, int codePage)
{
    Converter& converter = converterFor(Direction::Decode, codePage);
    if (!converter.valid())
        return QString::fromLatin1(bytes);
    QString text;
    QByteArray out;
    while (!bytes.isEmpty()) {
        qsizetype failedAt = 0;
        const bool ok = converter.convert(bytes, out, &failedAt);
        text += QString::fromUtf8(out);
        if (ok)
            break;
        const auto byte = static_cast<unsigned char>(bytes[failedAt]);
        text += isHole(holesOf(codePage), byte) ? QChar(byte) : QChar(QChar::ReplacementCharacter);
        bytes = bytes.sliced(failedAt + 1);
    }
    return text;
}

std::optional<QByteArray> encodeCodePage(QStringView text, int codePage, QString* badCharacter)
{
    Converter& converter = converterFor(Direction::Encode, codePage);
    if (!converter.valid())
        return std::nullopt;
    const QByteArray utf8 = text.toUtf8();
    QByteArrayView rest(utf8);
    QByteArray bytes;
    for (;;) {
        QByteArray out;
        qsizetype failedAt = 0;
        const bool ok = converter.convert(rest, out, &failedAt);
        bytes += out;
        if (ok)
            return bytes;
        // A C1 control the code page has a hole for goes back as its byte (2 bytes in UTF-8).
        const QString failed = QString::fromUtf8(rest.sliced(failedAt)).left(1);
        if (!failed.isEmpty() && isHole(holesOf(codePage), failed.front().unicode())) {
            bytes += static_cast<char>(failed.front().unicode());
            rest = rest.sliced(failedAt + 2);
            continue;
        }
        if (badCharacter) {
            *badCharacter = QString::fromUtf8(rest.sliced(failedAt)).left(1);
            if (!badCharacter->isEmpty() && badCharacter->front().isHighSurrogate())
                *badCharacter = QString::fromUtf8(rest.sliced(failedAt)).left(2);
        }
        return std::nullopt;
    }
}
