/*
 * Asks for two dates, reports the cash movements between them and then stores the closing.
 * imprimirClick drives it all: fechas validates the range, abreMovimientos fills m_caja,
 * muestraInforme prints from that query and cierre runs last. The query is shared state, so it has
 * to be opened for the chosen range before the report is built on it.
 */
#include "backoffice/ui/dlgcierrecaj.h"

#include "backoffice/cierre_caja.h"
#include "backoffice/ui/cajarep.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "framework/db_date_edit.h"
#include "framework/record_rules.h"
#include "framework/wait_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// The course's database, where the cash book and its closings are.
engine::Database& curso() { return dm1()->dataset(QStringLiteral("saldos")).database(); }

} // namespace

Tdlgcierrecaj::Tdlgcierrecaj(QWidget* parent) : QDialog(parent), m_caja(curso())
{
    setObjectName(QStringLiteral("dlgcierrecaj"));
    setWindowTitle(QStringLiteral("Cierre caja"));
    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    salir = barra->addAction(QStringLiteral("Salir"), this, &QDialog::reject);
    salir->setObjectName(QStringLiteral("salir"));
    imprimir = barra->addAction(QStringLiteral("Imprimir informe"), this, &Tdlgcierrecaj::imprimirClick);
    imprimir->setObjectName(QStringLiteral("imprimir"));

    desdefecha = DbDateEdit::unbound(QStringLiteral("desdefecha"), this);
    hastafecha = DbDateEdit::unbound(QStringLiteral("hastafecha"), this);
    // FormShow: both days today.
    for (DbDateEdit* dia : {desdefecha, hastafecha})
        dia->setText(QDate::currentDate().toString(kFormatoFecha));
    cerrar = new QCheckBox(QStringLiteral("Proceder al cierre una vez impreso el informe"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    // Checked from the start, so printing also closes unless the user unticks it first.
    cerrar->setChecked(true);

    auto* formulario = new QFormLayout();
    formulario->addRow(QStringLiteral("Desde fecha"), desdefecha);
    formulario->addRow(QStringLiteral("Hasta fecha"), hastafecha);
    formulario->addRow(cerrar);
    auto* layout = new QVBoxLayout(this);
    // Set as the layout's menu bar, the tool bar sits above the form without taking a row in it.
    layout->setMenuBar(barra);
    layout->addLayout(formulario);
}

std::optional<std::pair<QDate, QDate>> Tdlgcierrecaj::fechas()
{
    const std::optional<std::pair<QDate, QDate>> rango = DbDateEdit::typedRange(desdefecha, hastafecha, false);
    // Equal days pass, so 05/03 to 05/03 is a one-day period, while 06/03 to 05/03 is refused. A
    // range that typedRange could not give skips this test and is returned empty.
    if (rango && rango->first > rango->second) {
        mensajeError(QStringLiteral("«Desde fecha» es posterior a «Hasta fecha»."));
        desdefecha->setFocus();
        return std::nullopt;
    }
    return rango;
}

void Tdlgcierrecaj::imprimirClick()
{
    const std::optional<std::pair<QDate, QDate>> rango = fechas();
    if (!rango)
        return;
    const auto [desde, hasta] = *rango;
    // If the movements cannot be read, nothing after this runs: neither the report nor the
    // closing.
    if (!conAviso(QStringLiteral("Preparando informe, espere por favor..."), this,
                  [&] { CierreCaja::abreMovimientos(m_caja, desde, hasta); }))
        return;
    // An empty period only shows the notice and goes on to the check box below; a report that was
    // not shown returns before the closing.
    if (m_caja.isEmpty())
        mensajeError(QStringLiteral("No existe información en este periodo"), QStringLiteral("Aviso"));
    else if (!muestraInforme(desde, hasta))
        return;
    if (cerrar->isChecked())
        cierre(desde, hasta);
}

bool Tdlgcierrecaj::muestraInforme(const QDate& desde, const QDate& hasta)
{
    // Stays false if building the report fails inside protegido, which keeps imprimirClick from
    // closing a period whose report was not shown.
    bool mostrado = false;
    protegido([&] {
        Tcajarep informe(m_caja, desde, hasta, CierreCaja(curso()).saldoAnterior(desde));
        // A report that did not load is not sent to imprimeInforme. When the result is false and
        // the report has no error text, the method ends without a message.
        mostrado = informe.cargado() && imprimeInforme(informe.informe(), informe.peticion());
        if (!mostrado && !informe.informe().error().isEmpty())
            mensajeError(informe.informe().error());
    });
    return mostrado;
}

bool Tdlgcierrecaj::cierre(const QDate& desde, const QDate& hasta)
{
    // Works from the two dates alone and not from the rows in m_caja, which is why it can also run
    // for a period without movements.
    return protegido([&] { CierreCaja(curso()).cierre(desde, hasta); });
}
