#pragma once

#include <QString>

#include <array>
#include <optional>

namespace engine {
class Cursor;
class Database;
} // namespace engine

// A purchase delivery note (cabcom.db) by its key.
struct ClaveAlbaranCompra {
    double proveedor = 0;
    QString albaran;
};

// A line of a purchase delivery note (lincom.db) as the line dialog leaves it.
struct LineaCompra {
    double numlin = 0; // 0: a line not written yet, numbered when it is
    QString ref;
    QString refp;
    QString concepto;
    double cantidad = 0;
    double precio = 0;
    double dto = 0;
    double pcoste = 0;
    double iva = 0;
};

// The line the current row of a lincom table (or dataset) holds, and the line's values written
// into the row being edited (all but its note and number).
LineaCompra leeLineaCompra(engine::Cursor& fila);
void escribeLineaCompra(engine::Cursor& fila, const LineaCompra& linea);

// What the question "Cambiar pvp" shows: the article now, and what saving the line leaves on it
// with the line's price as the new sale price.
struct CambioPvp {
    QString ref;
    QString nombre;
    double pventa = 0, pcostem = 0, upcoste = 0, stock = 0, pedicl = 0; // "Actual"
    double npvp = 0, ncostem = 0, nupcoste = 0, nstock = 0;             // "Nuevo"
};

// The purchase delivery notes' rules: what saving or deleting a line does to the article (stock,
// units on order, last and average cost, sale price on request), to the supplier's price row in
// artprov and to the note's bases, and the deletion of a whole note.
//
// Each save or deletion is one transaction over the articles, artprov, the lines and the header.
// It takes the note's header for writing before it reads anything of the note, and each article
// and supplier's price row before it reads their figures, so that two desktops saving lines at
// once take turns and neither writes over what the other wrote. A failure leaves every table as
// it was and its DbError goes on to the caller.
//
// Stock and average cost are running figures on the article, moved by each line's own values:
// saving a line that was saved before first takes its old values out (stock, units on order, and
// its part of the average by the inverse of the formula over the stock its save averaged on), and
// so does deleting a line or a note. Last cost and artprov stay on a deletion.
class AlbaranesCompra {
public:
    explicit AlbaranesCompra(engine::Database& curso);

    // The VAT rate of an article's class among a note's rates Iva1..Iva3: "N" the first, "R" the
    // second, "S" the third, any other class the first.
    static double ivaDeClase(const QString& clase, const std::array<double, 3>& ivasNota);

    // A reference typed in a line: when it is an article, fills the line's Ref (as stored),
    // Concepto, Precio (tariff 1), Pcoste (last cost) and Iva (by the article's class), then, when
    // the note's supplier has a price row for it, Refp, Precio, Dto and Pcoste from that row.
    // False, changing nothing, when no article has that reference.
    bool completaPorReferencia(const ClaveAlbaranCompra& nota, LineaCompra& linea);
    // A supplier reference typed with no reference: the note's supplier's price row with that Refp
    // fills Ref, Precio, Dto and Pcoste, and, when the article exists, Concepto and Iva. False,
    // changing nothing, when the supplier has no such row.
    bool completaPorReferenciaProveedor(const ClaveAlbaranCompra& nota, LineaCompra& linea);

    // Whether saving the line asks "Cambiar pvp", and what it shows: when the line changes what it
    // moves (reference, quantity, price or cost), is of an article, and its price is not the
    // article's sale price.
    std::optional<CambioPvp> cambioPvp(const ClaveAlbaranCompra& nota, const LineaCompra& linea);

    // Saves the line (new when its numlin is 0) with everything it moves; `pventa`, the answer to
    // "Cambiar pvp", becomes the article's sale price. Returns the line's number.
    double grabaLinea(const ClaveAlbaranCompra& nota, const LineaCompra& linea, std::optional<double> pventa = {});
    // Deletes a line, taking out what it moved.
    void borraLinea(const ClaveAlbaranCompra& nota, double numlin);

    struct Resultado {
        bool hecho = false;
        QString error; // what to tell the office when nothing changed
    };
    // Deletes a note that is not invoiced ("Albaran ya está facturado") with its lines, taking
    // out what each line moved.
    Resultado borraAlbaran(const ClaveAlbaranCompra& nota);

private:
    engine::Database& m_curso;
};
