#pragma once

#include "receipts/alumno_recibo.h"
#include "receipts/opciones_recibo.h"

#include <QSet>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

// A student named in what the office is told.
struct AlumnoNombrado {
    QString codigo;
    QString nombre;
};

// Where a run stopped, and why.
struct FalloGeneracion {
    // The student whose receipt could not be written, from whom on nothing of the run stays.
    // Empty when the database did not confirm a commit but holds every receipt of it: the run
    // stopped after `ultimoGrabado`.
    QString codigo;
    QString nombre;
    QString error; // the engine's text; empty when an error handler has already shown it
    // The last student of the run whose receipt the database holds; none when none does.
    std::optional<AlumnoNombrado> ultimoGrabado;
    // When a commit got no answer and the database could not be asked afterwards: the first and
    // last students of that commit, whose receipts may or may not be written.
    std::optional<std::pair<AlumnoNombrado, AlumnoNombrado>> sinConfirmar;

    // What the office is told: where the run stopped, the last student whose receipt is written,
    // and what stays written.
    QString mensaje() const;
};

struct ResultadoGeneracion {
    int recibos = 0;  // receipts written
    int saltados = 0; // students passed over because they had a receipt of the run already
    std::optional<FalloGeneracion> fallo;
};

// The monthly run that turns the students' fees into receipts of the course module: every
// active student of a range of codes, or of the members of a range of groups, whose fee has
// something the chosen detail charges gets one receipt in recibos.db and its pending charge in
// pendientea.DB. Each student's receipt, pending charge and counter are written together
// (NumeradorRecibos); a failure keeps the students already done and stops the run. When a commit
// gets no answer (the connection was lost), the run asks the database which of its receipts it
// holds before it reports. The counters stay locked for the whole run: when another desktop holds
// them the run throws DbError 10241 before writing anything.
class GeneracionRecibos {
public:
    explicit GeneracionRecibos(OpcionesRecibo opciones);

    // Progress of the run by students: the number of students of the range first, then each
    // student once done, active or not.
    std::function<void(int alumnos)> alEmpezar;
    std::function<void(const AlumnoRecibo& alumno)> alAvanzar;

    // The students with codes from `desde` to `hasta`, both included, in code order; those of
    // `saltar` get nothing (a run that stopped half-way goes on with them left out).
    ResultadoGeneracion porAlumnos(const QString& desde, const QString& hasta, const QSet<QString>& saltar = {});
    // The members of the groups with codes from `desde` to `hasta`, group by group in code
    // order; a student met again in a later group of the range is not charged again. No progress.
    ResultadoGeneracion porGrupos(double desde, double hasta, const QSet<QString>& saltar = {});

    // Of the students the run would walk, those that have a receipt of this run already: the same
    // date, concept and detail. A run that stopped half-way (a lost connection, a failed commit)
    // left them; going on without them bills nobody twice.
    QSet<QString> yaGeneradosPorAlumnos(const QString& desde, const QString& hasta);
    QSet<QString> yaGeneradosPorGrupos(double desde, double hasta);

private:
    ResultadoGeneracion genera(const QVector<AlumnoRecibo>& alumnos, const QSet<QString>& saltar, bool informa);
    // The students of this run's date, concept and detail that have a receipt, among `codigos`.
    QSet<QString> conReciboDeLaGeneracion(const QSet<QString>& codigos);

    OpcionesRecibo m_opciones;
};
