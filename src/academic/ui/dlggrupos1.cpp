/*
 * Fills one row of `lgrupos`, already open for insert or edit, with a student's code and name. A
 * typed code is checked by the CodeLookup on `vcodigo`, while a picked one comes through
 * eligeMiembro. In both cases copiaNombre takes the name from the current row of `alumnos`, so
 * that table must stand on the chosen student when it runs.
 */
#include "academic/ui/dlggrupos1.h"

#include "academic/ui/selecciones.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "framework/elecciones.h"
#include "framework/code_lookup.h"
#include "framework/db_edit.h"
#include "framework/window_registry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

const QString kFuente = QStringLiteral("dslgrupos");

engine::Table& alumnos() { return dm1()->dataset(QStringLiteral("alumnos")); }

} // namespace

Tdlggrupos1::Tdlggrupos1(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Selección alumnos en grupos"));
    setTable(&dm1()->dataset(QStringLiteral("lgrupos")));

    vcodigo = new DbEdit(dm1()->dataSource(kFuente), QStringLiteral("Alumno"), this);
    vcodigo->setObjectName(QStringLiteral("vcodigo"));
    vcodigo->setMaximumWidth(80);
    m_alumno = new CodeLookup(vcodigo, {&alumnos(), QStringLiteral("Alumno"), QStringLiteral("codigo"), false,
                                        [this] { return eligeMiembro(); }, [this] { copiaNombre(); }});
    bacti1 = m_alumno->searchButton(this);
    bacti1->setObjectName(QStringLiteral("bacti1"));
    bacti1->setToolTip(QStringLiteral("Buscar alumno"));
    // Without a registered student browser there is nothing to pick from, so the button is
    // disabled and the code has to be typed.
    bacti1->setEnabled(ventanas::seleccionRegistrada(QStringLiteral("Tbrwalum")));

    const auto soloVer = [this](engine::DataSource* fuente, const QString& campo, const char* nombre) {
        auto* e = new DbEdit(fuente, campo, this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    vnombre = soloVer(dm1()->dataSource(kFuente), QStringLiteral("Nombre"), "vnombre");
    // The group's name comes from the current row of `grupos`, not from the member row.
    vnombrerutina = soloVer(dm1()->dataSource(QStringLiteral("dsgrupos")), QStringLiteral("Nombre"), "vnombrerutina");

    auto* alumno = new QHBoxLayout();
    alumno->addWidget(vcodigo);
    alumno->addWidget(bacti1);
    alumno->addWidget(vnombre, 1);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Alumno"), alumno);
    campos->addRow(QStringLiteral("Grupo / Libro"), vnombrerutina);
    body()->addLayout(campos);
    setMinimumWidth(440);
}

// The length is tested before the name is copied, so a refused student leaves the row's name as it
// was. With a field of five characters, "12345" passes and "123456" gives the message and a null
// answer. Outer spaces do not count.
QVariant Tdlggrupos1::eligeMiembro()
{
    const QVariant codigo = eleccion::alumno();
    if (codigo.isNull())
        return {};
    if (codigo.toString().trimmed().size() > table()->field(QStringLiteral("Alumno")).size()) {
        mensajeError(QStringLiteral("El código del alumno tiene más de %1 caracteres y no cabe en el grupo")
                         .arg(table()->field(QStringLiteral("Alumno")).size()));
        return {};
    }
    copiaNombre();
    return codigo;
}

// The name is cut to the field's size: with a size of 30, a name of 34 characters keeps its first
// 30. A database error is reported here and does not reach the lookup that made the call.
void Tdlggrupos1::copiaNombre()
{
    engine::Field& nombre = table()->field(QStringLiteral("Nombre"));
    try {
        nombre.setValue(alumnos().field(QStringLiteral("Nombre")).asString().left(nombre.size()));
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
}

void Tdlggrupos1::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    vcodigo->setEnabled(true);
    vcodigo->setFocus(Qt::OtherFocusReason);
}

// Cancelling goes straight to the base class, so an unknown code does not prevent leaving.
bool Tdlggrupos1::FormCloseQuery(bool aceptado)
{
    // Checked again on OK: a code typed just before it has not been checked yet.
    if (aceptado && !m_alumno->check())
        return false;
    return TWndDatos::FormCloseQuery(aceptado);
}

void Tdlggrupos1::focusAfterRefusal() { vcodigo->setFocus(Qt::OtherFocusReason); }
