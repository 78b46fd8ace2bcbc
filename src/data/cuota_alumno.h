#pragma once

// The student fee: what a student row of the course module shows as its calculated fields
// (cuota, cuotasacti, atotal01..atotal09, edad), as a rule over plain values.

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The fee terms of one student row, as stored in alumnos.db.
struct DatosCuota {
    QString diario;               // "M" monthly by activities, "D" daily by lines, "O" other
    int pc = 0;                   // payment periodicity 1..6; also the price column
    QString eb;                   // "E" cash prices, "B" bank prices
    std::array<QString, 7> acti;  // Acti1..Acti7
    std::array<double, 7> dto{};  // Dto1..Dto7 (only Dto1..Dto4 enter the fee)
    double recargo = 0;           // surcharge of the monthly system
    std::array<double, 9> cant{}; // Cant01..Cant09
    std::array<double, 9> pr{};   // Pr01..Pr09
    double totalc = 0;            // fixed total of the "O" system
    QString sc;                   // "S": the association fee is charged
    double cuotaampa = 0;
    QString seg; // "S": the insurance is charged
    double cuotaseguro = 0;
    QDate fecnac; // birth date; empty gives age 0
};

// The calculated fields; an empty optional is a field left empty.
struct ResultadoCuota {
    int edad = 0;
    std::optional<double> cuota;
    std::optional<double> cuotasacti;
    std::array<std::optional<double>, 9> atotal; // atotal01..atotal09
};

// The price of an activity in a column of its price list ("Pe1".."Pe6" cash, "Pd1".."Pd6" bank):
// 0 when the activity, its price list or the price does not exist.
using PrecioActividad = std::function<double(const QString &codigo, const QString &columna)>;

// The price-list column a student pays: "Pe<Pc>" for cash, "Pd<Pc>" for the bank; empty when
// Eb is neither "E" nor "B" or Pc is outside 1..6 (no activity is then charged).
QString columnaPrecio(const QString &eb, int pc);

// The fee of a student row on the day `hoy` (for the age).
ResultadoCuota calculaCuota(const DatosCuota &datos, const PrecioActividad &precio,
                            const QDate &hoy = QDate::currentDate());
