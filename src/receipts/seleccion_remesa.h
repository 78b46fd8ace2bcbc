#pragma once

#include "receipts/remesa_bancaria.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

namespace engine {
class Cursor;
}

// A pending charge as the selection sees it: a row of pendientea.DB.
struct CargoRemesa {
    double autonum = 0;
    QString cliente;
    QString nombre;
    QString serie;
    double factura = 0;
    double pendiente = 0;

    // The current row of a cursor on pendientea.DB.
    static CargoRemesa deFila(engine::Cursor& cargos);
};

// A charge of the picked bank that "Seleccionar todos" left out, and why.
struct CargoExcluido {
    CargoRemesa cargo;
    Eleccion eleccion;
};

// The charges the user marks for a remittance, with their running total.
class SeleccionRemesa {
public:
    // Marks the charge when the remittance may take it (a charge already marked stays so); what
    // the check found.
    Eleccion elige(RemesaBancaria& remesa, const CargoRemesa& cargo, const QString& entidadBanco);
    // "Seleccionar todos": marks every charge of the cursor, from its first row, that the picked bank
    // can collect, running `trasCadaUno` after each. The charges left out that are the remittance's
    // concern: those of the bank's students that fail a check, and those of no known student (the
    // other banks' charges are not this remittance's).
    QList<CargoExcluido> eligeTodos(RemesaBancaria& remesa, engine::Cursor& cargos, const QString& entidadBanco,
                                    const std::function<void()>& trasCadaUno = {});
    void quita(double autonum);
    void anula();

    bool contiene(double autonum) const { return m_cargos.contains(autonum); }
    bool vacia() const { return m_cargos.isEmpty(); }
    // The marked charges in the order they were marked.
    QList<double> cargos() const;
    double total() const { return m_centimos / 100.0; }

private:
    QHash<double, qint64> m_cargos; // Autonum -> amount in cents
    QList<double> m_orden;
    qint64 m_centimos = 0;
};

// Why a charge was left out, in the words of the list: "el alumno no existe", "sin datos
// bancarios", "cuenta bancaria incorrecta: " and what is wrong with it, "sin importe pendiente".
QString motivoExclusion(const Eleccion& eleccion);

// What the office is told after "Seleccionar todos": how many charges were left out and, one a line,
// which and why (the first ones, when they are very many); empty when none was.
QString informeExcluidos(const QList<CargoExcluido>& excluidos);
