#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes written by the tests themselves in the layout of a stored component stream of the
// original designer (no file of that product is used).
namespace flujo_disenador {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A report whose root component has a few properties of several kinds before `titleProperty`
// (which may be empty: a report without a title).
inline QByteArray designerStream(const QByteArray& titleProperty)
{
    auto shortString = [](const QByteArray& s) { return char(s.size()) + s; };
    QByteArray stream = "TPF0" + shortString("TQuickRep") + shortString("QuickRep1");
    stream += shortString("Left") + bytes({3, 0x10, 0x00});                                 // 16-bit integer
    stream += shortString("Font.Style") + bytes({11}) + shortString("fsBold") + bytes({0}); // set
    stream += shortString("Page.Values") + bytes({1, 5}) + QByteArray(10, '\0') + bytes({0}); // list of one extended
    stream += titleProperty;
    stream += bytes({0});                                                           // end of properties
    stream += shortString("TQRBand") + shortString("Detalle") + bytes({0, 0});      // a child without properties
    stream += bytes({0});                                                           // end of children
    return stream;
}

// The report-title property of such a stream, its text in Windows-1252.
inline QByteArray reportTitleProperty(const QByteArray& ansiTitle)
{
    return char(11) + QByteArray("ReportTitle") + char(6) + char(ansiTitle.size()) + ansiTitle;
}

} // namespace flujo_disenador
