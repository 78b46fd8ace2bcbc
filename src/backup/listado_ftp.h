#pragma once

#include <QList>
#include <QString>

#include <optional>

// The FTP server's folder listing in the Unix long format, whose blank-separated fields are
// permissions, link count, owner, group, size, month, day, time or year, and name.
struct EntradaListado {
    bool directorio = false;
    QString nombre; // from the ninth field to the end of the line, inner blanks kept
    QString tamano; // the fifth field, as text
    QString fecha;  // the sixth to eighth fields joined by single blanks: "Jan 31 10:00"

    bool operator==(const EntradaListado &) const = default;
};

// One listing line; nothing when it has fewer than nine fields. A symbolic link counts as a
// directory unless its name holds a "." (then it is listed with its whole text, " -> " included).
std::optional<EntradaListado> ParseDirEntry(const QString &linea);

// The row one line gives the listing grid: lines under 20 characters, directories and lines that
// are no entry give none.
std::optional<EntradaListado> filaListado(const QString &linea);

// Reads the listing file into the grid's rows and deletes it. Nothing when the file is missing
// (the grid keeps only its heading); an empty list when no line gave a row.
std::optional<QList<EntradaListado>> ParseDir(const QString &fichero);
