#include "backoffice/ui/dlgcierrecaj.h"

#include "backoffice/cierre_caja.h"
#include "backoffice/ui/cajarep.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "framework/db_date_edit.h"
#include "framework/db_field_text.h"
#include "framework/wait_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// The course's database, where the cash book and its closings are.
engine::Database& curso() { return dm1()->dataset(QStringLiteral("saldos")).database(); }

DbDateEdit* fecha(const QString& nombre, QWidget* parent)
{
    auto* edit = new DbDateEdit(nullptr, {}, parent);
    edit->setObjectName(nombre);
    edit->setMaximumWidth(120);
    edit->setText(QDate::currentDate().toString(kFormatoFecha));
    return edit;
}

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

    desdefecha = fecha(QStringLiteral("desdefecha"), this);
    hastafecha = fecha(QStringLiteral("hastafecha"), this);
    cerrar = new QCheckBox(QStringLiteral("Proceder al cierre una vez impreso el informe"), this);
    cerrar->setObjectName(QStringLiteral("cerrar"));
    cerrar->setChecked(true);

    auto* formulario = new QFormLayout();
    formulario->addRow(QStringLiteral("Desde fecha"), desdefecha);
    formulario->addRow(QStringLiteral("Hasta fecha"), hastafecha);
    formulario->addRow(cerrar);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addLayout(formulario);
}

std::optional<std::pair<QDate, QDate>> Tdlgcierrecaj::fechas()
{
    std::pair<QDate, QDate> rango;
    for (auto [edit, dia, nombre] : {std::tuple{desdefecha, &rango.first, QStringLiteral("Desde fecha")},
                                     std::tuple{hastafecha, &rango.second, QStringLiteral("Hasta fecha")}}) {
        const QString texto = edit->text().trimmed();
        *dia = engine::variantToDate(texto);
        if (!dia->isValid()) {
            mensajeError(invalidTextMessage(engine::FieldKind::Date, texto, nombre));
            edit->setFocus();
            return std::nullopt;
        }
    }
    if (rango.first > rango.second) {
        mensajeError(QStringLiteral("«Desde fecha» es posterior a «Hasta fecha»."));
        desdefecha->setFocus();
        return std::nullopt;
    }
    return rango;
}

bool Tdlgcierrecaj::abreCaja(const QDate& desde, const QDate& hasta)
{
    Tmsgaviso espera(QStringLiteral("Preparando informe, espere por favor..."), this);
    try {
        CierreCaja::abreMovimientos(m_caja, desde, hasta);
    } catch (const engine::DbError& error) {
        espera.close();
        mensajeError(error.error().displayText());
        return false;
    }
    return true;
}

void Tdlgcierrecaj::imprimirClick()
{
    const std::optional<std::pair<QDate, QDate>> rango = fechas();
    if (!rango)
        return;
    const auto [desde, hasta] = *rango;
    if (!abreCaja(desde, hasta))
        return;
    if (m_caja.isEmpty()) {
        mensajeError(QStringLiteral("No existe información en este periodo"), QStringLiteral("Aviso"));
    } else {
        try {
            Tcajarep informe(m_caja, desde, hasta, CierreCaja(curso()).saldoAnterior(desde));
            if (!informe.cargado()) {
                mensajeError(informe.informe().error());
                return;
            }
            imprimeInforme(informe.informe(), informe.peticion());
        } catch (const engine::DbError& error) {
            mensajeError(error.error().displayText());
            return;
        }
    }
    if (cerrar->isChecked())
        cierre(desde, hasta);
}

bool Tdlgcierrecaj::cierre(const QDate& desde, const QDate& hasta)
{
    try {
        CierreCaja(curso()).cierre(desde, hasta);
        return true;
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        return false;
    }
}
