/*
 * Builds the form of one activity from edits bound to the current dsacti record, so values go to
 * its fields without a separate step to copy them. Both teachers and the price list have a
 * CodeLookup attached to their edit; campoRechazado runs these checks after the one of the base
 * class and names the edit that fails first. The constructor creates each edit before the lookup
 * that needs it, and calls preparaCodigo once vcodigo and vnombre exist.
 */
#include "academic/ui/dlgacti.h"

#include "academic/ui/rejilla_precios.h"
#include "academic/ui/selecciones.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "framework/code_lookup.h"
#include "framework/db_check_box.h"
#include "framework/db_edit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFuente = QStringLiteral("dsacti");
}

Tdlgacti::Tdlgacti(QWidget* parent) : FichaCodigoTecleado(QStringLiteral("acti"), parent)
{
    setWindowTitle(QStringLiteral("Actividades - Clases"));
    vcodigo = edit("vcodigo", QStringLiteral("Codigo"), false);
    vnombre = edit("vnombre", QStringLiteral("Nombre"), true);

    engine::Table& profesores = dm1()->dataset(QStringLiteral("prof"));
    // A teacher's number (a code-lookup edit with its search button) and name.
    const auto profesor = [&](const char* nombreEdit, const QString& campo, const char* nombreBoton,
                              const char* nombreNombre, DbEdit*& codigo, CodeLookup*& busqueda, QToolButton*& boton,
                              DbEdit*& nombre) {
        // The last four parameters are references to pointers, so these assignments fill the
        // members of the dialog itself; campoRechazado relies on them later.
        codigo = edit(nombreEdit, campo, true);
        busqueda = new CodeLookup(codigo, {&profesores, QStringLiteral("Profesor"), QStringLiteral("codigo"), true,
                                           eligeProfesor});
        boton = busqueda->searchButton(this);
        boton->setObjectName(QString::fromLatin1(nombreBoton));
        // The same text serves as object name and as field name, so "nomprof" and "nomprof1" must
        // stay valid fields of the activities table. The name is for display only: read-only, and
        // skipped by the Tab key.
        nombre = edit(nombreNombre, QString::fromLatin1(nombreNombre), false);
        nombre->setReadOnly(true);
        nombre->setFocusPolicy(Qt::NoFocus);
        auto* fila = new QHBoxLayout();
        fila->addWidget(codigo);
        fila->addWidget(boton);
        fila->addWidget(nombre, 1);
        return fila;
    };
    QHBoxLayout* filaProfesor1 =
        profesor("vacti1", QStringLiteral("Prof"), "bacti1", "nomprof", vacti1, m_profesor1, bacti1, nomprof);
    QHBoxLayout* filaProfesor2 =
        profesor("vacti2", QStringLiteral("Prof1"), "bacti2", "nomprof1", vacti2, m_profesor2, bacti2, nomprof1);

    vprecio = edit("vprecio", QStringLiteral("Precio"), true);
    // Every value is checked, the empty one too: an activity must name its price list. No F2
    // (no picker in the options); the button picks.
    m_precio = new CodeLookup(vprecio, {&dm1()->dataset(QStringLiteral("prea")), QStringLiteral("Precio"),
                                        QStringLiteral("codigo"), false, {}});
    m_precio->setRefusesEmpty(true);
    bprec = new QToolButton(this);
    bprec->setObjectName(QStringLiteral("bprec"));
    bprec->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    bprec->setToolTip(QStringLiteral("Buscar"));
    // Without focus of its own the button leaves the cursor where it was when clicked; bprecClick
    // moves it to vprecio at the end.
    bprec->setFocusPolicy(Qt::NoFocus);
    connect(bprec, &QToolButton::clicked, this, &Tdlgacti::bprecClick);
    auto* filaPrecio = new QHBoxLayout();
    filaPrecio->addWidget(vprecio);
    filaPrecio->addWidget(bprec);
    filaPrecio->addStretch(1);

    vdurac = edit("vdurac", QStringLiteral("Duraccion"), true);
    vasistencia = edit("vasistencia", QStringLiteral("Asistencia"), true);
    vhorario = edit("vhorario", QStringLiteral("Horario"), true);
    vfacturar = new DbCheckBox(QStringLiteral("Facturar actividad"), dm1()->dataSource(kFuente),
                               QStringLiteral("Facturar"), this);
    vfacturar->setObjectName(QStringLiteral("vfacturar"));
    auto* asistencia = new QVBoxLayout();
    // No gap, so that the weekday letters, Monday to Sunday, sit right on top of the edit they
    // head.
    asistencia->setSpacing(0);
    asistencia->addWidget(new QLabel(QStringLiteral("LMXJVSD"), this));
    asistencia->addWidget(vasistencia);

    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Código"), vcodigo);
    campos->addRow(QStringLiteral("Nombre"), vnombre);
    campos->addRow(QStringLiteral("#1"), filaProfesor1);
    campos->addRow(QStringLiteral("#2"), filaProfesor2);
    campos->addRow(QStringLiteral("Precio"), filaPrecio);
    campos->addRow(QStringLiteral("Duracción"), vdurac);
    campos->addRow(QStringLiteral("Asistencia"), asistencia);
    campos->addRow(QStringLiteral("Horario"), vhorario);
    campos->addRow(QString(), vfacturar);
    body()->addLayout(campos);
    body()->addWidget(grupoPrecios(dm1()->dataSource(kFuente), QStringLiteral("pe"), QStringLiteral("pd"), true, this));
    preparaCodigo(vcodigo, vnombre);
}

// The edit is a child of the dialog, which deletes it. mayusculas turns on upper case; the code
// and the two teacher names are created without it.
DbEdit* Tdlgacti::edit(const char* nombre, const QString& campo, bool mayusculas)
{
    auto* e = new DbEdit(dm1()->dataSource(kFuente), campo, this);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setUpperCase(mayusculas);
    return e;
}

void Tdlgacti::bprecClick()
{
    const QVariant codigo = eligePrecio();
    // A null value means that nothing was picked, and the field is not touched.
    if (!codigo.isNull()) {
        try {
            // A refused value is reported here, because an exception must not travel out of a slot
            // into Qt's event loop.
            table()->field(QStringLiteral("Precio")).setValue(codigo);
        } catch (const engine::DbError& error) {
            mensajeError(error.error().displayText());
        }
    }
    // Reached after a pick, a cancelled pick and a reported error alike, so the user can go on
    // typing in the price edit.
    vprecio->setFocus(Qt::OtherFocusReason);
}

// Returns the edit to blame, or nullptr when all checks pass. The order is code, first teacher,
// second teacher, price, and the search stops at the first failure: with the second teacher and
// the price both wrong, vacti2 is returned and the price is not checked in that pass.
QWidget* Tdlgacti::campoRechazado()
{
    if (QWidget* codigo = FichaCodigoTecleado::campoRechazado())
        return codigo;
    const std::pair<CodeLookup*, QWidget*> busquedas[] = {{m_profesor1, vacti1}, {m_profesor2, vacti2}, {m_precio, vprecio}};
    for (const auto& [busqueda, campo] : busquedas)
        if (!busqueda->check())
            return campo;
    return nullptr;
}
