/*
 * Edits one row of `lalumnos`, which links a student to a sibling. The sibling's code goes into
 * `Codh`, typed or picked, and CodeLookup checks it against `calu`, with motivoRechazo adding the
 * rules of the sibling list. FormCloseQuery repeats the check on OK before the base class closes
 * the dialog.
 */
#include "academic/ui/dlghermanos.h"

#include "academic/hermanos.h"
#include "academic/ui/selecciones.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/code_lookup.h"
#include "framework/db_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

const QString kFuente = QStringLiteral("dslalumnos");
const QString kNoValido = QStringLiteral("Alumno no válido");

engine::Table& calu() { return dm1()->dataset(QStringLiteral("calu")); }

} // namespace

Tdlghermanos::Tdlghermanos(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Selección hermanos(as)"));
    setTable(&dm1()->dataset(QStringLiteral("lalumnos")));

    vcodigo = new DbEdit(dm1()->dataSource(kFuente), QStringLiteral("Codh"), this);
    vcodigo->setObjectName(QStringLiteral("vcodigo"));
    vcodigo->setUpperCase(true);
    vcodigo->setMaximumWidth(80);
    // The `refusal` option is set apart because it needs the dialog: the rules depend on the row
    // being edited as well as on the code.
    CodeLookup::Options opciones{&calu(), QStringLiteral("Alumno"), QStringLiteral("codigo"), false, eligeHermano};
    opciones.refusal = [this] { return motivoRechazo(); };
    m_alumno = new CodeLookup(vcodigo, opciones);
    bacti1 = m_alumno->searchButton(this, QStringLiteral("bacti1"), QStringLiteral("Buscar ejercicios"));

    vnombre = new DbEdit(dm1()->dataSource(kFuente), QStringLiteral("mnombre"), this);
    vnombre->setObjectName(QStringLiteral("vnombre"));
    vnombre->setUpperCase(true);
    vnombre->setReadOnly(true);
    vnombre->setFocusPolicy(Qt::NoFocus);

    auto* alumno = new QHBoxLayout();
    alumno->addWidget(vcodigo);
    alumno->addWidget(bacti1);
    alumno->addWidget(vnombre, 1);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Alumno"), alumno);
    body()->addLayout(campos);
    setMinimumWidth(440);
}

// The candidate is read from the current row of `calu`, not from `vcodigo`, so this counts on the
// lookup having placed `calu` on that student first. `Codigo` and `Auto` come from the link row
// being edited.
QString Tdlghermanos::motivoRechazo() const
{
    engine::Table& lineas = *table();
    return hermanos::motivoRechazo(lineas.database(), lineas.field(QStringLiteral("Codigo")).asString(),
                                   calu().field(QStringLiteral("Codigo")).asString(),
                                   lineas.field(QStringLiteral("Auto")).asInteger());
}

void Tdlghermanos::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    vcodigo->setEnabled(true);
    vcodigo->setFocus(Qt::OtherFocusReason);
}

bool Tdlghermanos::FormCloseQuery(bool aceptado)
{
    if (aceptado) {
        // A link needs a sibling; a code typed just before OK has not been checked yet.
        if (table()->field(QStringLiteral("Codh")).asString().trimmed().isEmpty()) {
            mensajeError(kNoValido);
            return false;
        }
        if (!m_alumno->check())
            return false;
    }
    return TWndDatos::FormCloseQuery(aceptado);
}

// The code is the only edit that accepts typing, so any refusal returns there.
void Tdlghermanos::focusAfterRefusal() { vcodigo->setFocus(Qt::OtherFocusReason); }
