/*
 * Lays out four group boxes side by side, their edits and check boxes bound to fields of a single
 * data source. The constructor does all the building, through two helpers that name each control
 * after its field and keep it out of the user's reach. The panel stores no pointers: Qt's parent
 * links own the controls, and the data source feeds them.
 */
#include "academic/ui/panel_contacto_alumno.h"

#include "framework/db_check_box.h"
#include "framework/db_edit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

PanelContactoAlumno::PanelContactoAlumno(engine::DataSource* alumnos, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("contacto"));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);

    auto* contacto = new QGroupBox(QStringLiteral(" Datos de contacto "), this);
    auto* datos = new QFormLayout(contacto);
    datos->addRow(QStringLiteral("Padres"), edit(alumnos, QStringLiteral("Nombrepadres")));
    datos->addRow(QStringLiteral("Dirección"), edit(alumnos, QStringLiteral("DOMICILIO")));
    // Created without a parent; addRow hands it to the form layout, which then owns it.
    auto* poblacion = new QHBoxLayout();
    poblacion->addWidget(edit(alumnos, QStringLiteral("CPOSTAL"), 60));
    // The stretch gives the town all the width the fixed 60 pixels of the postcode leave.
    poblacion->addWidget(edit(alumnos, QStringLiteral("POBLACION")), 1);
    datos->addRow(QStringLiteral("Población"), poblacion);
    datos->addRow(QStringLiteral("Provincia"), edit(alumnos, QStringLiteral("PROVINCIA")));
    datos->addRow(QStringLiteral("E mail"), edit(alumnos, QStringLiteral("EMAIL")));
    // This is the one box with a stretch, so the extra width of a wide window goes here.
    fila->addWidget(contacto, 3);

    auto* telefonos = new QGroupBox(QStringLiteral(" Teléfonos "), this);
    auto* numeros = new QFormLayout(telefonos);
    numeros->addRow(QStringLiteral("#1"), edit(alumnos, QStringLiteral("TELEFONO"), 110));
    numeros->addRow(QStringLiteral("#2"), edit(alumnos, QStringLiteral("TELEFONO1"), 110));
    numeros->addRow(QStringLiteral("#3"), edit(alumnos, QStringLiteral("Telefono2"), 110));
    numeros->addRow(QStringLiteral("#4"), edit(alumnos, QStringLiteral("FAX"), 110));
    fila->addWidget(telefonos);

    auto* ampa = new QGroupBox(QStringLiteral(" Ampa / Apa "), this);
    auto* cuotas = new QGridLayout(ampa);
    cuotas->addWidget(marca(alumnos, QStringLiteral("Cuota anual"), QStringLiteral("Sc")), 0, 0);
    DbEdit* cuotaAmpa = edit(alumnos, QStringLiteral("Cuotaampa"), 70);
    // Two decimals are kept even for round amounts, with the thousands grouped.
    cuotaAmpa->setDisplayFormat(QStringLiteral("#,0.00"));
    cuotas->addWidget(cuotaAmpa, 0, 1);
    cuotas->addWidget(marca(alumnos, QStringLiteral("Seguro"), QStringLiteral("Seg")), 1, 0);
    DbEdit* seguro = edit(alumnos, QStringLiteral("Cuotaseguro"), 70);
    seguro->setDisplayFormat(QStringLiteral("#,0.00"));
    cuotas->addWidget(seguro, 1, 1);
    // The empty third row takes the spare height and keeps the two fees together at the top.
    cuotas->setRowStretch(2, 1);
    fila->addWidget(ampa);

    auto* curso = new QGroupBox(QStringLiteral(" Año escolar "), this);
    auto* meses = new QGridLayout(curso);
    // In the order of the school year, from October. Each text is both the label and the field
    // name, so translating or reordering one changes what its box is bound to or where it stands.
    const char* const kMeses[] = {"Oct", "Nov", "Dic", "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep"};
    for (int i = 0; i < 12; ++i) {
        const QString mes = QString::fromLatin1(kMeses[i]);
        // Four rows of three: "Feb" has index 4 and lands in row 1, column 1.
        meses->addWidget(marca(alumnos, mes, mes), i / 3, i % 3);
    }
    fila->addWidget(curso);
}

// A width of 0, the default, leaves the edit free to grow with its layout; above 0 it is fixed in
// pixels.
DbEdit* PanelContactoAlumno::edit(engine::DataSource* alumnos, const QString& campo, int ancho)
{
    auto* e = new DbEdit(alumnos, campo, this);
    e->setObjectName(campo);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    if (ancho > 0)
        e->setFixedWidth(ancho);
    return e;
}

// Takes the label and the field apart because they can differ, as with "Seguro" and "Seg".
DbCheckBox* PanelContactoAlumno::marca(engine::DataSource* alumnos, const QString& texto, const QString& campo)
{
    auto* c = new DbCheckBox(texto, alumnos, campo, this);
    c->setObjectName(campo);
    c->setReadOnly(true);
    c->setFocusPolicy(Qt::NoFocus);
    // Clicks go past the box to the widget beneath, so it does not react to the mouse while
    // keeping its normal, not greyed, look.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    return c;
}
