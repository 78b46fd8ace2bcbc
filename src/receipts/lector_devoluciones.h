#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// One debit the bank gives back, as its returns file tells it.
struct Devolucion {
    QString socio;  // the debtor's reference: the student's code, positions 17-28
    QString nombre; // positions 29-63
    qint64 importeCentimos = 0; // positions 89-98, in cents
    QDate fecha;    // positions 99-104, ddmmyy
    QString recibo; // the internal reference: series and number of the receipt ("A123"), or the bare
                    // number, positions 105-114
};

// What a bank's returns file holds: the return date of its "519" record (invalid when it has none
// or it cannot be read) and one return per "569" record; or why the whole file is refused.
struct LecturaDevoluciones {
    QDate fechaDevolucion;
    QList<Devolucion> devoluciones;
    QString error; // names the line at fault; nothing else is then given

    bool valida() const { return error.isEmpty(); }
};

// Reads a returns file in the Cuaderno 19 layout (Windows-1252 text lines, positions from 1).
// Every "569" line must be long enough for its fields (114 characters), its amount ten digits and
// its date a real day ("yy" is 20yy); a file without any "569" line is refused too. Other lines are
// passed over.
LecturaDevoluciones leeDevoluciones(const QByteArray& contenido);
// The same for a file on disk; a file that cannot be read is refused with the reason.
LecturaDevoluciones leeFicheroDevoluciones(const QString& ruta);
