/*
 * Edits one row of `hprof`, the hours a teacher gave on a day and for a group. The teacher's edits
 * are disabled, so the row must carry its teacher before the dialog opens. The group is checked by
 * a CodeLookup over `grupos`, on leaving its edit and again on OK. The outcome is kept in
 * `m_grupoRechazado`, which FormCloseQuery sets and focusAfterRefusal reads.
 */
#include "academic/ui/dlghorasprof.h"

#include "academic/ui/selecciones.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/db_date_edit.h"
#include "framework/db_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace {
const QString kFuente = QStringLiteral("dshprof");
}

Tdlghorasprof::Tdlghorasprof(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Control horas profesorado"));
    setTable(&dm1()->dataset(QStringLiteral("hprof")));
    engine::DataSource* fuente = dm1()->dataSource(kFuente);

    // Takes an edit already built and returns it, so that creation and assignment fit in one line.
    // Disabling also greys the edit, while `vnacti1` below stays enabled and merely refuses the
    // focus.
    const auto soloVer = [&](DbEdit* e, const char* nombre) {
        e->setObjectName(QString::fromLatin1(nombre));
        e->setReadOnly(true);
        e->setEnabled(false);
        return e;
    };
    vcodigo = soloVer(new DbEdit(fuente, QStringLiteral("Prof"), this), "vcodigo");
    vnombre = soloVer(new DbEdit(fuente, QStringLiteral("nombre"), this), "vnombre");
    vfecha = new DbDateEdit(fuente, QStringLiteral("Fecha"), this);
    vfecha->setObjectName(QStringLiteral("vfecha"));
    vhoras = new DbEdit(fuente, QStringLiteral("Horas"), this);
    vhoras->setObjectName(QStringLiteral("vhoras"));
    // Five characters leave room for "12.75" but not for "100.25".
    vhoras->setLengthLimit(5);
    DBEdit2 = new DbEdit(fuente, QStringLiteral("Grupo"), this);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setLengthLimit(5);
    vnacti1 = new DbEdit(fuente, QStringLiteral("nomgrupo"), this);
    vnacti1->setObjectName(QStringLiteral("vnacti1"));
    vnacti1->setReadOnly(true);
    vnacti1->setFocusPolicy(Qt::NoFocus);

    m_grupo = new CodeLookup(DBEdit2, {&dm1()->dataset(QStringLiteral("grupos")), QStringLiteral("Grupo"),
                                       QStringLiteral("codigo"), true, eligeGrupo});
    // Replaces the lookup's own refusal text.
    m_grupo->setMessage(QStringLiteral("Grupo no válida"));
    bacti1 = m_grupo->searchButton(this);
    bacti1->setObjectName(QStringLiteral("bacti1"));
    // Decided once, at construction: with no group browser to choose from, the number can still be
    // typed.
    bacti1->setEnabled(hayEleccionGrupo());

    auto* profesor = new QHBoxLayout();
    profesor->addWidget(vcodigo);
    profesor->addWidget(vnombre, 1);
    auto* grupo = new QHBoxLayout();
    grupo->addWidget(DBEdit2);
    grupo->addWidget(bacti1);
    grupo->addWidget(vnacti1, 1);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Profesor"), profesor);
    campos->addRow(QStringLiteral("Fecha"), vfecha);
    campos->addRow(QStringLiteral("Horas"), vhoras);
    campos->addRow(QStringLiteral("Grupo"), grupo);
    body()->addLayout(campos);
}

void Tdlghorasprof::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    vfecha->setFocus(Qt::OtherFocusReason);
}

bool Tdlghorasprof::FormCloseQuery(bool aceptado)
{
    // The group is checked on leaving its edit; OK checks it once more, as nothing else stops an
    // unknown group typed just before it.
    m_grupoRechazado = aceptado && !m_grupo->check();
    // Leaving before the base call keeps the dialog open on the same row. On Cancel the flag is
    // false, so an unknown group does not block the way out.
    if (m_grupoRechazado)
        return false;
    return TWndDatos::FormCloseQuery(aceptado);
}

// A refusal that does not come from the group, such as one by the base class, sends the focus to
// the date, the first edit that can be changed.
void Tdlghorasprof::focusAfterRefusal()
{
    if (m_grupoRechazado)
        DBEdit2->setFocus(Qt::OtherFocusReason);
    else
        vfecha->setFocus(Qt::OtherFocusReason);
}
