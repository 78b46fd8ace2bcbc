#pragma once

#include <QString>
#include <QVector>

// One column of a data grid: the field it shows, its title, width in pixels, whether it shows,
// and a display format ("#,0.00" for amounts, "dd/MM/yyyy" for dates; empty: the field's own).
struct GridColumn {
    QString field;
    QString title;
    int width = 80;
    bool visible = true;
    QString format;

    bool operator==(const GridColumn&) const = default;
};

using GridLayout = QVector<GridColumn>;
