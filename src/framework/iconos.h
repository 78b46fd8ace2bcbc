#pragma once

#include <QIcon>

// An icon of our own drawing ("iconos/<nombre>.svg"), for a command that Qt's standard icons do
// not say: "portapapeles" (copy to the clipboard), "recibo_nuevo" (record a new receipt),
// "carnet" (print a card), "contrato" (print a contract), "prevision" (the income forecast).
QIcon iconoPropio(const QString& nombre);
