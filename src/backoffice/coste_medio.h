#pragma once

#include <optional>

// The article's average cost moved by one purchase line, and taken out again when the line is
// edited or deleted. The average is a running figure over the units in stock: a line of Q units
// that cost `importe` in all, received on a stock S, gives
//     P := redondea((S' x P + importe) / (S' + Q), 2),  S' = max(S, 0),
// for a stock below zero holds no units whose cost could be averaged. When S' + Q is not above 0,
// or the result is negative or no number, the line's own unit cost is the average; when that is
// negative too, P stays.
struct EntradaCoste {
    double pcostem = 0;     // the average after the line
    double stockMedio = 0;  // S', kept with the line so that its contribution can be taken out
};
EntradaCoste costeMedioConEntrada(double pcostem, double stock, double cantidad, double importe, double pcosteLinea);

// The average before a line came in, from the average now and the S' its entry used:
//     P := redondea((P x (S' + Q) - importe) / S', 2);
// none (P stays) when S' is not above 0, or the result is negative or no number.
std::optional<double> costeMedioSinEntrada(double pcostem, double stockMedio, double cantidad, double importe);
