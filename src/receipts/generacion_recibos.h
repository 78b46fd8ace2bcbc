#pragma once

#include "receipts/alumno_recibo.h"
#include "receipts/opciones_recibo.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The student at whom a run stopped, and why.
struct FalloGeneracion {
    QString codigo;
    QString nombre;
    QString error; // the engine's text; empty when an error handler has already shown it

    // What the office is told: the student, that the run stopped there and what stays written.
    QString mensaje() const;
};

struct ResultadoGeneracion {
    int recibos = 0; // receipts written
    std::optional<FalloGeneracion> fallo;
};

// The monthly run that turns the students' fees into receipts of the course module: every
// active student of a range of codes, or of the members of a range of groups, whose fee has
// something the chosen detail charges gets one receipt in recibos.db and its pending charge in
// pendientea.DB. Each student's receipt, pending charge and counter are written together
// (NumeradorRecibos); a failure keeps the students already done and stops the run. The counters
// stay locked for the whole run: when another desktop holds them the run throws DbError 10241
// before writing anything.
class GeneracionRecibos {
public:
    explicit GeneracionRecibos(OpcionesRecibo opciones);

    // Progress of the run by students: the number of students of the range first, then each
    // student once done, active or not.
    std::function<void(int alumnos)> alEmpezar;
    std::function<void(const AlumnoRecibo& alumno)> alAvanzar;

    // The students with codes from `desde` to `hasta`, both included, in code order.
    ResultadoGeneracion porAlumnos(const QString& desde, const QString& hasta);
    // The members of the groups with codes from `desde` to `hasta`, group by group in code
    // order; a student met again in a later group of the range is not charged again. No progress.
    ResultadoGeneracion porGrupos(double desde, double hasta);

private:
    ResultadoGeneracion genera(const QVector<AlumnoRecibo>& alumnos, bool informa);

    OpcionesRecibo m_opciones;
};
