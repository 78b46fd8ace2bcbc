/*
 * Rewrites a student's member rows from the group numbers held in the student's own row.
 * actualizargrupos stores the fee first, then hands the groups noted at opening and those read now
 * to MatriculaGrupos, which deletes the rows of dropped groups and replaces the others. The
 * transaction is opened in actualizargrupos; actualiza opens none, so another caller that needs
 * all or nothing must bring its own.
 */
#include "academic/matricula_grupos.h"

#include "engine/database.h"
#include "engine/table.h"

namespace {

const QString kMiembros = QStringLiteral("lgrupos.DB");
// Index of lgrupos.DB on the group and the member's code.
const QString kIndiceMiembros = QStringLiteral("Codigo");
constexpr int kAnchoMiembro = 5;

} // namespace

const QStringList& camposGrupoAlumno()
{
    static const QStringList campos = [] {
        QStringList c;
        for (int i = 1; i <= 5; ++i)
            c << QStringLiteral("Nga%1").arg(i);
        for (int i = 1; i <= 9; ++i)
            c << QStringLiteral("Ngd%1").arg(i);
        return c;
    }();
    return campos;
}

QList<double> gruposDelAlumno(engine::Cursor& alumnos)
{
    QList<double> grupos;
    for (const QString& campo : camposGrupoAlumno()) {
        const double grupo = alumnos.field(campo).asFloat();
        // Zero stands for no group, and a repeated number keeps its first place: fields holding 7,
        // 0, 7, 3 give {7, 3}.
        if (grupo != 0 && !grupos.contains(grupo))
            grupos << grupo;
    }
    return grupos;
}

MatriculaGrupos::MatriculaGrupos(engine::Database& curso) : m_curso(curso) {}

QString MatriculaGrupos::codigoMiembro(const QString& alumno) { return alumno.trimmed().left(kAnchoMiembro); }

void MatriculaGrupos::actualiza(const QString& alumno, const QString& nombre, const QList<double>& antes,
                                const QList<double>& ahora)
{
    const QString miembro = codigoMiembro(alumno);
    for (double grupo : antes)
        if (!ahora.contains(grupo))
            borra(grupo, miembro);
    engine::Table miembros(m_curso, kMiembros);
    miembros.open();
    for (double grupo : ahora) {
        // Deleting before appending leaves exactly one row even if there were several, and brings
        // a changed student name into it.
        borra(grupo, miembro);
        miembros.append();
        miembros.field(QStringLiteral("Codigo")).setValue(grupo);
        miembros.field(QStringLiteral("Alumno")).setValue(miembro);
        miembros.field(QStringLiteral("Nombre")).setValue(nombre.left(miembros.field(QStringLiteral("Nombre")).size()));
        miembros.post();
    }
}

void MatriculaGrupos::borra(double grupo, const QString& miembro)
{
    // A cursor of its own, so that its index and range do not touch the one actualiza is appending
    // through.
    engine::Table miembros(m_curso, kMiembros);
    miembros.setIndexName(kIndiceMiembros);
    miembros.open();
    miembros.setRange({grupo, miembro}, {grupo, miembro});
    miembros.first();
    // Each delete shrinks the range, so the loop ends when no row of this group and member is
    // left.
    while (!miembros.isEmpty())
        miembros.deleteRecord();
}

void actualizargrupos(engine::Table& alumnos, const QList<double>& gruposAntes)
{
    if (!alumnos.active() || alumnos.isEmpty())
        return;
    engine::Database& curso = alumnos.database();
    engine::TransactionGuard transaccion(curso);
    alumnos.edit();
    try {
        alumnos.field(QStringLiteral("Importe")).setValue(alumnos.field(QStringLiteral("cuota")).value());
        alumnos.post();
    } catch (...) {
        // The row leaves edit mode before the error goes on to the caller.
        alumnos.cancel();
        throw;
    }
    MatriculaGrupos(curso).actualiza(alumnos.field(QStringLiteral("Codigo")).asString(),
                                     alumnos.field(QStringLiteral("Nombre")).asString(), gruposAntes,
                                     gruposDelAlumno(alumnos));
    transaccion.commit();
}
