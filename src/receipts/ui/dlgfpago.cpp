/*
 * Lays out the form that edits one payment method through the dsfpago data source and keeps its
 * deferral fields in step with the chosen kind of deferral. nuevoEdit files the deferral edits in
 * a map under their field names. tipoClick walks that map and enables the names camposAplazamiento
 * returns for the chosen kind, so map keys and returned names must be spelled alike. It runs on
 * each click of a choice and after the base class has handled a show event.
 */
#include "receipts/ui/dlgfpago.h"

#include "data/modules.h"
#include "framework/db_check_box.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "receipts/formas_pago.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

Tdlgfpago::Tdlgfpago(QWidget* parent)
    : FichaMaestra(dm1()->dataSource(QStringLiteral("dsfpago")),
                   {QStringLiteral("Codigo"), codigoFormaPagoValido, QStringLiteral("Codigo no válido")},
                   QStringLiteral("Nombre"), parent)
{
    setWindowTitle(QStringLiteral("Formas de pago"));
    codigo->setLengthLimit(3);
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("dsfpago"));

    // codigo and nombre already exist at this point: the base constructor received their rule and
    // field name, and here they are just placed.
    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Código"), codigo);
    datos->addRow(QStringLiteral("Nombre"), nombre);
    body()->addLayout(datos);

    tipo = new DbRadioGroup(QStringLiteral(" Tipo de aplazamiento "), fuente, QStringLiteral("Tipo"), this);
    tipo->setObjectName(QStringLiteral("tipo"));
    tipo->setChoices({{QStringLiteral("Importe fijo"), kAplazamientoFijo},
                      {QStringLiteral("Importe porcentual"), kAplazamientoPorcentual},
                      {QStringLiteral("Pagos a plazos"), kAplazamientoPlazos}});
    // The loop counts the choices, so it must come after setChoices; before it there would be
    // nothing to connect.
    for (int i = 0; i < tipo->choices().size(); ++i)
        connect(tipo->button(i), &QRadioButton::clicked, this, &Tdlgfpago::tipoClick);

    auto* campos = new QGridLayout();
    campos->addWidget(new QLabel(QStringLiteral("Importe aplazado"), this), 0, 0);
    campos->addWidget(nuevoEdit(QStringLiteral("Importefijo")), 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Días"), this), 0, 2);
    campos->addWidget(nuevoEdit(QStringLiteral("Dias")), 0, 3);
    // Row i pairs Porcenapla with Diasapla: i = 2 gives Porcenapla2 and Diasapla2 on grid row 2.
    // Row 0 and row 6 stay free for the fixed amount and the number of instalments.
    for (int i = 1; i <= 5; ++i) {
        campos->addWidget(new QLabel(QStringLiteral("% Aplazamiento %1").arg(i), this), i, 0);
        campos->addWidget(nuevoEdit(QStringLiteral("Porcenapla%1").arg(i)), i, 1);
        campos->addWidget(new QLabel(QStringLiteral("Días  aplazamiento"), this), i, 2);
        campos->addWidget(nuevoEdit(QStringLiteral("Diasapla%1").arg(i)), i, 3);
    }
    campos->addWidget(new QLabel(QStringLiteral("NºPlazos"), this), 6, 0);
    campos->addWidget(nuevoEdit(QStringLiteral("Plazos")), 6, 1);

    auto* aplazamientos = new QHBoxLayout();
    aplazamientos->addWidget(tipo);
    aplazamientos->addLayout(campos, 1);
    body()->addLayout(aplazamientos);

    contable = new DbEdit(fuente, QStringLiteral("Contable"), this);
    contable->setObjectName(QStringLiteral("contable"));
    caja = new DbCheckBox(QStringLiteral("Añadir a caja"), fuente, QStringLiteral("Caja"), this);
    caja->setObjectName(QStringLiteral("caja"));
    auto* otros = new QFormLayout();
    otros->addRow(QStringLiteral("Cuenta contable"), contable);
    otros->addRow(QString(), caja);
    body()->addLayout(otros);
}

DbEdit* Tdlgfpago::nuevoEdit(const QString& campo)
{
    auto* edit = new DbEdit(dm1()->dataSource(QStringLiteral("dsfpago")), campo, this);
    edit->setObjectName(campo);
    // An edit left out of this map would keep its enabled state whatever kind is chosen.
    aplazamiento.insert(campo, edit);
    return edit;
}

void Tdlgfpago::showEvent(QShowEvent* event)
{
    FichaMaestra::showEvent(event);
    // A stored kind is shown without any click, so the enabled fields have to be worked out here
    // too.
    tipoClick();
}

void Tdlgfpago::tipoClick()
{
    const int elegido = tipo->checkedIndex();
    // A negative index means that no choice is checked; the kind is then passed on as an empty
    // text instead of indexing the list.
    const QString clase = elegido < 0 ? QString() : tipo->choices()[elegido].value.toString();
    const QStringList activos = camposAplazamiento(clase);
    for (auto it = aplazamiento.cbegin(); it != aplazamiento.cend(); ++it)
        it.value()->setEnabled(activos.contains(it.key()));
}
