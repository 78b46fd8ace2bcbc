#pragma once

#include <QString>
#include <QStringList>

namespace engine {
class Table;
}

// The rights letters of a derechos row: open, add or modify, delete, view a record, special, print.
inline const QStringList kLetrasDerecho = {QStringLiteral("V"), QStringLiteral("M"), QStringLiteral("B"),
                                           QStringLiteral("F"), QStringLiteral("E"), QStringLiteral("I")};

// A user without any rights row gets one per option, in the options table's order, every letter
// "N". A user who has rows keeps them as they are.
void creaDerechosIniciales(int usuario);

// For every user and every option without a rights row, one with the letters empty (not granted).
void actualizaOpciones();

// Every letter of every row the dataset shows set to `valor` ("S" or "N"), row by row with the
// grids held still, then back to the first row.
void marcaDerechos(engine::Table& derechos, const QString& valor);
