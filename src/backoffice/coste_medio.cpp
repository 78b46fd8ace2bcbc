/*
 * Computes an article's average cost as a purchase line enters and takes the line out again,
 * without keeping state: the stockMedio returned on entry must be passed back for the reversal.
 */
#include "backoffice/coste_medio.h"

#include "data/helpers_numeros.h"

#include <algorithm>
#include <cmath>

namespace {

bool valido(double x) { return std::isfinite(x) && x >= 0; }

} // namespace

EntradaCoste costeMedioConEntrada(double pcostem, double stock, double cantidad, double importe, double pcosteLinea)
{
    EntradaCoste entrada;
    entrada.stockMedio = std::max(stock, 0.0);
    entrada.pcostem = pcostem;
    const double unidades = entrada.stockMedio + cantidad;
    // 10 units at 2.00 plus 5 costing 16 give 36 / 15 = 2.40. NAN fails valido, which leads to the
    // line's own cost.
    const double medio = unidades > 0 ? redondea((entrada.stockMedio * pcostem + importe) / unidades, 2) : NAN;
    if (valido(medio))
        entrada.pcostem = medio;
    else if (valido(pcosteLinea))
        entrada.pcostem = pcosteLinea;
    return entrada;
}

std::optional<double> costeMedioSinEntrada(double pcostem, double stockMedio, double cantidad, double importe)
{
    // Written as a negation so that NaN is rejected too. Reversing the entry above: (2.40 x 15 -
    // 16) / 10 = 2.00.
    if (!(stockMedio > 0))
        return std::nullopt;
    const double anterior = redondea((pcostem * (stockMedio + cantidad) - importe) / stockMedio, 2);
    if (!valido(anterior))
        return std::nullopt;
    return anterior;
}
