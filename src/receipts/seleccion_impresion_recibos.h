#pragma once

#include <QDate>

namespace engine {
class Table;
}

// The receipts of one issue date that "Impresión de recibos" prints: of cash payers (Eb "E"),
// bank payers (Eb "B") or all of them (whatever Eb holds, empty included); monthly ones (Diario
// "M") or the daily ones, which are all the others (a receipt without activity lines has an
// empty Diario and prints with the daily ones).
struct SeleccionImpresionRecibos {
    enum class Tipo { Caja, Banco, Todos };
    enum class Sistema { Mensual, Diario };

    QDate fecha;
    Tipo tipo = Tipo::Todos;
    Sistema sistema = Sistema::Mensual;

    // Orders the receipts by date and payment form ("fechaf"), ranges and filters them.
    void aplica(engine::Table& recibos) const;
    // The receipts in their primary order again, without range or filter.
    static void quita(engine::Table& recibos);
};
