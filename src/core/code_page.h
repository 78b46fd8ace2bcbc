#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Single-byte code pages of foreign files (DOS 437, 850, 866; Windows 1250-1252 ...), by number,
// through the system's iconv.

// Whether the system converts this code page.
bool codePageKnown(int codePage);

// The text of bytes in the code page. A byte of 0x80-0x9F the code page leaves unassigned reads as
// the C1 control of the same number (as Windows reads it) and is written back as that byte; any
// other byte the code page does not define reads as U+FFFD.
QString decodeCodePage(QByteArrayView bytes, int codePage);

// The bytes of a text in the code page; nullopt when it holds a character the code page lacks
// (never a silent '?'), and then `badCharacter` (when given) names the first such character.
std::optional<QByteArray> encodeCodePage(QStringView text, int codePage, QString* badCharacter = nullptr);
