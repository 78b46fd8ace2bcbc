#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

// A Paradox table read back straight through pxlib, apart from the viewer's own reader: the header's
// code page and key, and each record's values as pxlib gives them (text as the raw bytes of the
// file, dates as days; memos as the record's leader bytes: pxlib's .MB reader is not used).
struct ParadoxDump {
    bool opened = false;
    int codePage = 0;
    int primaryKeyFields = 0;
    QByteArray tableName; // as the header holds it
    int autoIncrement = 0; // the header's counter
    QStringList fieldNames;
    QStringList fieldTypes; // pxlib's type number and the field's length: "1:20"
    std::vector<std::vector<QVariant>> records;
};

ParadoxDump dumpParadox(const QString &path);

// Whether pxlib reads the primary index file and takes it as the table's index.
bool primaryIndexFits(const QString &tablePath, const QString &indexPath);
