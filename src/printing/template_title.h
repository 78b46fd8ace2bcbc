#pragma once

#include <QByteArray>
#include <QString>

// The title header that every ".qr2" template starts with, as the template catalogue reads it
// (little-endian words):
//   offset 0  word 0x0406 (bytes 06 04): a template with a title header
//   offset 2  word 254 (bytes FE 00): the title record
//   offset 4  word not read
//   offset 6  title length n (0 to 255), then n bytes of title in Windows-1252
// Templates written here pad the title record to 256 bytes, so their contents start at offset 262.
namespace printing {

inline constexpr int kTitleHeaderSize = 262;

// The header for a title; a title longer than 255 bytes is cut.
QByteArray titleHeader(const QString& title);

// The title of a template file: from its title header; from the report-title property of a file
// saved by the original designer (no title header); empty for a title record of another tag and
// for a file that cannot be opened or read. Never fails.
QString tituloPlantilla(const QString& fichero);

} // namespace printing
