/*
 * Edits one attendance row of "pres", where the student's code is the only field open to typing. A
 * CodeLookup attached to that edit ties it to the "alumnos" table, supplies the search button and
 * gives the verdict that lets OK go through.
 */
#include "academic/ui/dlgpresen.h"

#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"
#include "framework/elecciones.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

Tdlgpresen::Tdlgpresen(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Presencia alumnos"));
    setTable(&dm1()->dataset(QStringLiteral("pres")));
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("dspres"));

    fecha = new DbDateEdit(fuente, QStringLiteral("Fecha"), this);
    fecha->setObjectName(QStringLiteral("fecha"));
    fecha->setEnabled(false);
    cuenta = new DbEdit(fuente, QStringLiteral("Codigo"), this);
    cuenta->setObjectName(QStringLiteral("cuenta"));
    cuenta->setLengthLimit(6);
    nomcta = new DbEdit(fuente, QStringLiteral("nombre"), this);
    nomcta->setObjectName(QStringLiteral("nomcta"));
    nomcta->setReadOnly(true);
    nomcta->setEnabled(false);

    // Built on the edit, so cuenta has to be created first; the search button and the check in
    // FormCloseQuery both come from this one object.
    m_alumno = new CodeLookup(cuenta, {&dm1()->dataset(QStringLiteral("alumnos")), QStringLiteral("Alumnos"),
                                       QStringLiteral("Codigo"), false, eleccion::alumno});
    // Makes an empty code fail the check too, so OK cannot accept a row without a student.
    m_alumno->setRefusesEmpty(true);
    m_alumno->setCaption(QStringLiteral("Aviso"));
    bccli = m_alumno->searchButton(this);
    bccli->setObjectName(QStringLiteral("bccli"));

    auto* alumno = new QHBoxLayout();
    alumno->addWidget(cuenta);
    alumno->addWidget(bccli);
    alumno->addWidget(nomcta, 1);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Fecha"), fecha);
    campos->addRow(QStringLiteral("Cuenta"), alumno);
    body()->addLayout(campos);
}

void Tdlgpresen::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // The date and the name are disabled, which leaves the code as the place to start.
    cuenta->setFocus(Qt::OtherFocusReason);
}

bool Tdlgpresen::FormCloseQuery(bool aceptado)
{
    // The student is checked on leaving the code; OK checks it once more, as nothing else stops a
    // code typed just before it.
    if (aceptado && !m_alumno->check())
        return false;
    // Reached on cancel without any check, so a wrong code does not hold the user in the dialog at
    // this point.
    return TWndDatos::FormCloseQuery(aceptado);
}

void Tdlgpresen::focusAfterRefusal() { cuenta->setFocus(Qt::OtherFocusReason); }
