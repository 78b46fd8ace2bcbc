#pragma once

#include <QString>
#include <QStringList>

namespace engine {
class Field;
class Table;
} // namespace engine

// The payment methods (fpago.DB): the kinds of deferral and the fields each one uses, the code
// rule and how a new method starts.

// Tipo: a fixed deferred amount, percentages, or instalments.
inline const QString kAplazamientoFijo = QStringLiteral("F");
inline const QString kAplazamientoPorcentual = QStringLiteral("P");
inline const QString kAplazamientoPlazos = QStringLiteral("Z");

// The fields a kind of deferral uses: "F" the amount and its days, "P" the five percentages and
// their five days, "Z" the number of instalments and their days; any other kind, none.
QStringList camposAplazamiento(const QString& tipo);
// Every deferral field of any kind.
QStringList todosCamposAplazamiento();

// A payment method's code is any number but 0; an empty code counts as 0.
bool codigoFormaPagoValido(const engine::Field& codigo);

// Appends a payment method; a new one adds its collections to the cash book.
void nuevaFormaPago(engine::Table& fpago);
