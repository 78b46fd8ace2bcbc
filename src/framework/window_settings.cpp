/*
 * Window positions and grid layouts go to and from one ini file, with a section per window. Each
 * call opens the file afresh by its path, and the save calls write it back before returning. A
 * loaded grid is the stored columns merged over the designed ones, so a change of design survives
 * an old file.
 */
#include "framework/window_settings.h"

#include "core/ini_file.h"
#include "data/helpers_carpetas.h"

#include <QDir>

namespace window_settings {

QString filePath() { return QDir(dirwindows()).filePath(QStringLiteral("tovik-soft/pumbrel.ini")); }

QByteArray loadGeometry(const QString& window)
{
    // The geometry is binary, so it is kept as base64 text; an empty value decodes to an empty
    // array.
    return QByteArray::fromBase64(IniFile(filePath()).readString(window, QStringLiteral("Posicion")).toLatin1());
}

void saveGeometry(const QString& window, const QByteArray& geometry)
{
    IniFile ini(filePath());
    ini.writeString(window, QStringLiteral("Posicion"), QString::fromLatin1(geometry.toBase64()));
    ini.save();
}

// One key per column: "Columna<n>=field;width;visible;title".
GridLayout loadGrid(const QString& window, const GridLayout& designed)
{
    IniFile ini(filePath());
    GridLayout stored;
    // Reading stops at the first number with no usable line, so columns must be numbered from 0
    // without gaps.
    for (int i = 0;; ++i) {
        const QString line = ini.readString(window, QStringLiteral("Columna%1").arg(i));
        if (line.isEmpty())
            break;
        const QStringList parts = line.split(QLatin1Char(';'));
        if (parts.size() < 4)
            break;
        // Starting from the designed column keeps whatever the file does not store; a stored field
        // that is no longer designed matches nothing and is dropped.
        for (const GridColumn& d : designed) {
            if (d.field.compare(parts[0], Qt::CaseInsensitive) != 0)
                continue;
            GridColumn c = d;
            // Text that is not a number converts to 0, so it too ends as the minimum width of 10.
            c.width = std::max(parts[1].toInt(), 10);
            c.visible = parts[2] != QLatin1String("0");
            // The title comes last because it may hold semicolons: "F;80;1;A;B" gives the title
            // "A;B".
            c.title = parts.mid(3).join(QLatin1Char(';'));
            stored << c;
        }
    }
    for (const GridColumn& d : designed) {
        const bool known = std::any_of(stored.begin(), stored.end(), [&](const GridColumn& c) {
            return c.field.compare(d.field, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            stored << d;
    }
    return stored;
}

void saveGrid(const QString& window, const GridLayout& layout)
{
    IniFile ini(filePath());
    // Old columns go first: after saving 3 columns over 5, Columna3 and Columna4 would otherwise
    // be read back as well.
    for (const QString& key : ini.keys(window))
        if (key.startsWith(QLatin1String("Columna"), Qt::CaseInsensitive))
            ini.deleteKey(window, key);
    for (int i = 0; i < layout.size(); ++i) {
        const GridColumn& c = layout[i];
        ini.writeString(window, QStringLiteral("Columna%1").arg(i),
                        QStringLiteral("%1;%2;%3;%4").arg(c.field).arg(c.width).arg(c.visible ? 1 : 0).arg(c.title));
    }
    ini.save();
}

} // namespace window_settings
