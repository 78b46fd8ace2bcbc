// The page " Datos bancarios " of " Parametros empresa ": the academy's own banks.

#include "core/message_service.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/data_grid.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "framework/table_model.h"
#include "shell/bancos_academia.h"
#include "shell/ui/dlgbancb.h"
#include "shell/ui/empresadlg1.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Looks the table up by name in the data module at each call, so the slots below keep no reference
// to it between clicks.
engine::Table &tablaBancos() { return dm1()->dataset(QStringLiteral("bancosb")); }

// Runs a change of the banks table; an engine error is shown and leaves the table as it was.
template <typename Cambio>
bool cambiaBancos(Cambio cambio) {
    // An Abort is swallowed without a message while a DbError is shown first; both fall through to
    // the false at the end, so a caller needs to test only the result.
    try {
        cambio();
        return true;
    } catch (const engine::DbError &error) {
        mensajeError(error.error().displayText());
    } catch (const engine::Abort &) {
    }
    return false;
}

} // namespace

// Builds the grid over the data source dsbancosb, with the model and the grid owned by the page.
// The grid's insert, open and delete requests and the three buttons lead to the same three slots,
// so keyboard and mouse follow one path.
QWidget *Tempresadlg1::paginaDatosBancarios() {
    auto *pagina = new QWidget(this);
    auto *modelo = new TableModel(dm1()->dataSource(QStringLiteral("dsbancosb")), pagina);
    modelo->setLayout({
        {QStringLiteral("Entidad"), QStringLiteral("Entidad"), 60, true, {}},
        {QStringLiteral("Nombre"), QStringLiteral("Nombre"), 220, true, {}},
        {QStringLiteral("Oficina"), QStringLiteral("Oficina"), 60, true, {}},
        {QStringLiteral("Dc"), QStringLiteral("DC"), 40, true, {}},
        {QStringLiteral("Ccclib"), QStringLiteral("Cuenta"), 100, true, {}},
        {QStringLiteral("Iban"), QStringLiteral("IBAN"), 50, true, {}},
        {QStringLiteral("Titular"), QStringLiteral("Titular"), 200, true, {}},
        {QStringLiteral("Nif"), QStringLiteral("NIF"), 90, true, {}},
        {QStringLiteral("Sufijopres"), QStringLiteral("Suf. pres."), 60, true, {}},
        {QStringLiteral("Sufijoord"), QStringLiteral("Suf. ord."), 60, true, {}},
    });
    bancos = new DataGrid(pagina);
    bancos->setObjectName(QStringLiteral("bancos"));
    bancos->setTableModel(modelo);
    connect(bancos, &DataGrid::insertRequested, this, &Tempresadlg1::nuevobancoClick);
    connect(bancos, &DataGrid::openRequested, this, &Tempresadlg1::editarbancoClick);
    connect(bancos, &DataGrid::deleteRequested, this, &Tempresadlg1::borrarbancoClick);

    const auto boton = [pagina](const QString &texto, const char *nombre, const QString &pista) {
        auto *b = new QPushButton(texto, pagina);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(pista);
        // In a QDialog push buttons are auto-default, and Enter could press one of them; with this
        // off, Enter stays free for the grid.
        b->setAutoDefault(false);
        return b;
    };
    nuevobanco = boton(QStringLiteral("Nuevo"), "nuevobanco", QStringLiteral("Añadir una cuenta (+)"));
    editarbanco = boton(QStringLiteral("Editar"), "editarbanco", QStringLiteral("Modificar la cuenta (Intro)"));
    borrarbanco = boton(QStringLiteral("Borrar"), "borrarbanco", QStringLiteral("Borrar la cuenta (-)"));
    connect(nuevobanco, &QPushButton::clicked, this, &Tempresadlg1::nuevobancoClick);
    connect(editarbanco, &QPushButton::clicked, this, &Tempresadlg1::editarbancoClick);
    connect(borrarbanco, &QPushButton::clicked, this, &Tempresadlg1::borrarbancoClick);
    auto *botones = new QHBoxLayout();
    for (QPushButton *b : {nuevobanco, editarbanco, borrarbanco})
        botones->addWidget(b);
    botones->addStretch(1);

    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(bancos, 1);
    layout->addLayout(botones);
    return pagina;
}

void Tempresadlg1::nuevobancoClick() { abreFichaBanco(true); }

// With no rows there is no record to edit, so the click does nothing.
void Tempresadlg1::editarbancoClick() {
    if (!tablaBancos().isEmpty())
        abreFichaBanco(false);
}

// Puts the table in insert or edit state first and opens the form only if that worked. When append
// or edit fails, cambiaBancos has already shown any engine error and the form stays shut.
void Tempresadlg1::abreFichaBanco(bool nueva) {
    engine::Table &tabla = tablaBancos();
    if (cambiaBancos([&tabla, nueva] {
            if (nueva) {
                tabla.append();
            } else {
                // Has to come before edit(), since it may act on the current record that edit()
                // then takes.
                ajustafinal(tabla);
                tabla.edit();
            }
        }))
        abrirficha<Tdlgbancb>();
    // Reached on both paths, so the grid has the focus again whether or not the form was opened.
    bancos->setFocus(Qt::OtherFocusReason);
}

// Does nothing on an empty table. Otherwise the deletion needs a confirmation and then goes
// through BancosAcademia, not straight to the table; its result is ignored because cambiaBancos
// has reported any engine error by then. A refusal changes nothing and just returns the focus to
// the grid.
void Tempresadlg1::borrarbancoClick() {
    engine::Table &tabla = tablaBancos();
    if (tabla.isEmpty())
        return;
    ajustafinal(tabla);
    if (confirmaborrado())
        cambiaBancos([&tabla] { BancosAcademia(tabla).borra(); });
    bancos->setFocus(Qt::OtherFocusReason);
}
