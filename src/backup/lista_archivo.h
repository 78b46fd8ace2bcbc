#pragma once

#include "backup/entrada_zip.h"

#include <QStringList>

#include <array>

// The columns of every archive list of the backup tool: file name, date, time, size, compressed
// size, ratio, method, stored path and disk.
namespace lista_archivo {

constexpr int columnas = 9;

enum class Alineacion { Izquierda, Derecha };

// The texts of one row, as the list draws them.
std::array<QString, columnas> textosFila(const EntradaZip &entrada);
Alineacion alineacion(int columna);

// Headings of the backup pages (also the other-medium restore page) and of the floppy and FTP
// restore pages.
const QStringList &cabecerasCopia();
const QStringList &cabecerasRestaurar();

// The sample texts whose width, in the window's font, sets sections 0 to 7; section 8 keeps its own.
const QStringList &textosMuestra();

} // namespace lista_archivo
