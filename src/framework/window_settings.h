#pragma once

#include "framework/grid_layout.h"

#include <QByteArray>
#include <QString>

// Where each window was and how its grid was laid out, kept per window class in the settings
// file "tovik-soft/pumbrel.ini" of the user's settings folder.
namespace window_settings {

QString filePath();
QByteArray loadGeometry(const QString& window);
void saveGeometry(const QString& window, const QByteArray& geometry);
// The stored columns over the designed ones: stored widths, titles, order and visibility for the
// fields both know; designed columns the store lacks keep their design.
GridLayout loadGrid(const QString& window, const GridLayout& designed);
void saveGrid(const QString& window, const GridLayout& layout);

} // namespace window_settings
