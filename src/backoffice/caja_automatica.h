#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace engine {
class Database;
class Table;
} // namespace engine

// One cash-book row that an operation writes for a receipt it collects: a student's movement,
// booked on the student's ledger sub-account.
struct MovimientoCaja {
    QDate fecha;
    QString concepto;    // cut to the 40 characters of Concept
    double debe = 0;     // money in ("Entrada")
    double haber = 0;    // money out ("Salida")
    QString alumno;      // student code: Codigo, and the sub-account in Cuenta
    QString serie;       // the receipt's series and number, by which the row is found again
    double numero = 0;
    double formaPago = 0;
    double profesor = 0; // 0: none
    int mes = 0;         // month paid, 1 to 12: Nmes and Mes ("ENERO"); any other value writes neither
    double remesa = 0;   // bank remittance number; 0: none
};

// The automatic rows of the cash book (caixa): the rows with Tipo "C" that collections of pending
// charges, receipts saved as paid and bank remittances write, and that go away again with the
// receipt (found by Tipo "C" + Serie + Numero) or with the remittance (by Remesa).
//
// A row it writes has Tipo "C", Tipocta "A", Cuenta = subcuentaalumno of the student with the
// length of the company's cash account (PARAMS.DB CAJA), Codigo = the student, Contabil "N" (not
// yet posted to the accounting package) and the values of the MovimientoCaja.
//
// It works on cursors of its own over the course database (one kept open for the rows it writes, so
// that a run writing thousands of them costs one insert each) and starts no transaction: the caller
// writes the cash rows inside its own transaction, together with the collection or the receipt
// they belong to, so that both stay or both go. Engine errors (DbError) go on to the caller.
class CajaAutomatica {
public:
    explicit CajaAutomatica(engine::Database& curso);
    ~CajaAutomatica();

    void anota(const MovimientoCaja& movimiento);
    // Deletes every automatic row of the receipt; how many were deleted.
    int borra(const QString& serie, double numero);
    // Deletes every automatic row of the series whose receipt number lies from `desde` to `hasta`,
    // both included, whether or not the receipt still exists; how many were deleted.
    int borraRango(const QString& serie, double desde, double hasta);
    // Deletes every row of the bank remittance; how many were deleted.
    int borraRemesa(double remesa);
    // The row a bank remittance wrote for one receipt (Tipo "C", Serie, Numero and Remesa): deleted,
    // or its amount (Debe) set to `debe`. When the remittance has several rows of that receipt, the
    // one of `importe` goes (else the first). False when there is none.
    bool borraDeRemesa(const QString& serie, double numero, double remesa, double importe);
    bool cambiaImporteDeRemesa(const QString& serie, double numero, double remesa, double importe, double debe);

    // "COBRO REC PEND " + series + number + " " + name: the collection of a pending charge.
    static QString conceptoCobroPendiente(const QString& serie, double numero, const QString& nombre);
    // "COB REC Nº " + series + number + " " + name: a receipt collected in cash or by the bank.
    static QString conceptoCobroRecibo(const QString& serie, double numero, const QString& nombre);

private:
    // Places `caja` (closed) on the row of borraDeRemesa.
    static bool buscaDeRemesa(engine::Table& caja, const QString& serie, double numero, double remesa, double importe);
    struct Campos; // of the rows it writes, found by name once

    engine::Database& m_curso;
    std::unique_ptr<engine::Table> m_caja;
    std::unique_ptr<Campos> m_campos;
    int m_longitudCuenta = -1; // of the company's cash account, read once
};

// The month in capitals, "ENERO" to "DICIEMBRE"; empty outside 1 to 12.
QString nombreMesMayusculas(int mes);
