#pragma once

#include <QDate>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// What a run of the notes' invoicing is asked.
struct OpcionesFacturacion {
    QDate fecha;       // date of the receipts, their due date and the notes' invoicing date
    QDate hasta;       // last note date taken
    QString desde;     // first student code of the range
    QString hastaAlumno;
    bool marcar = false; // "Marcar" commits; "Imprimir" only lays out a proof and undoes everything
};

// A student whose notes stayed open because writing them failed.
struct AlumnoNoFacturado {
    QString codigo;
    QString nombre;
    QString motivo;
};

struct ResultadoFacturacion {
    int recibos = 0; // receipts written (with "Imprimir", laid out and undone)
    QVector<AlumnoNoFacturado> fallos;
    // Where the run stopped because the connection to the database was lost (the students after
    // it were not tried): what it wrote before is kept; running it again invoices the notes still
    // open. Its reason is the engine's text.
    std::optional<AlumnoNoFacturado> detenida;

    // Whether there is anything to tell beyond the count.
    bool conAvisos() const { return !fallos.isEmpty() || detenida.has_value(); }
    // "No se han facturado los albaranes de:" and a line per student: code, name and reason; for a
    // run that stopped, where, with how many receipts, and what to do.
    QString mensaje() const;
};

// Turns each student's open delivery notes (series "A", dated up to `hasta`) into one receipt of
// his series (bank payers "A", the rest "B"), numbered as every receipt is (NumeradorRecibos).
// Each student is one transaction: his notes are marked invoiced, the receipt (Albaran "S", Total =
// Pendiente = the sum of the lines' amounts without VAT) and its pending charge are written and the
// counter moves, or nothing of it stays. A student whose writing fails is reported and the run goes
// on with the next one; when the connection is lost, the run stops there. A commit whose answer
// was lost is asked of the database through a connection of its own: a student whose notes it
// holds invoiced counts as done. Invoicing only open notes, a second run never bills a note twice.
class FacturacionAlbaranes {
public:
    explicit FacturacionAlbaranes(OpcionesFacturacion opciones);

    // Each student of the range before he is processed.
    std::function<void(const QString& codigo, const QString& nombre)> alAvanzar;
    // "Imprimir": inside the student's transaction, with his receipt, notes and pending charge
    // written, to lay out the proof; everything is undone after it returns.
    std::function<void(const QString& serie, double numero)> alComponerPrueba;

    ResultadoFacturacion ejecuta();

private:
    OpcionesFacturacion m_opciones;
};
