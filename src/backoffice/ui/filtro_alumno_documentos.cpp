/*
 * Joins a code edit, a read-only name and a search button to the student lookup, and tells the
 * window what to show through two callbacks. Typed and picked codes go through the one CodeLookup,
 * which calls found or empty; sale and eligeAlumno only start it.
 */
#include "backoffice/ui/filtro_alumno_documentos.h"

#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/elecciones.h"

#include <QLineEdit>
#include <QToolButton>

FiltroAlumnoDocumentos::FiltroAlumnoDocumentos(QWidget* ventana, const QString& nombreBoton, const QString& pistaBoton,
                                               const QString& todosLos, const QString& inexistente, Acciones acciones)
    : QObject(ventana), m_todosLos(todosLos)
{
    codigo = new QLineEdit(QStringLiteral("0"), ventana);
    codigo->setMaximumWidth(80);
    nombre = new QLineEdit(todosLos, ventana);
    nombre->setReadOnly(true);
    nombre->setFocusPolicy(Qt::NoFocus);

    engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
    CodeLookup::Options opciones;
    opciones.entity = &alumnos;
    opciones.numeric = true; // "0" is every student
    opciones.pick = [] { return eleccion::alumno(); };
    // Reads the name from the table's current row, so the lookup must have left alumnos on the
    // student found. filtra is copied because acciones ends with the constructor.
    opciones.found = [this, &alumnos, filtra = acciones.filtra] {
        const QString nombreAlumno = alumnos.field(QStringLiteral("Nombre")).asString();
        nombre->setText(nombreAlumno);
        filtra(codigo->text(), nombreAlumno);
    };
    opciones.empty = acciones.todos;
    opciones.checksPick = true;
    m_busqueda = new CodeLookup(codigo, std::move(opciones));
    m_busqueda->setMessage(inexistente);
    elige = m_busqueda->searchButton(ventana, nombreBoton, pistaBoton);
}

// Sets the texts without calling check or either callback; showing every student's documents again
// is left to the caller.
void FiltroAlumnoDocumentos::limpia()
{
    codigo->setText(QStringLiteral("0"));
    nombre->setText(m_todosLos);
}

bool FiltroAlumnoDocumentos::sale() { return m_busqueda->check(); }

void FiltroAlumnoDocumentos::eligeAlumno() { m_busqueda->openPicker(); }
