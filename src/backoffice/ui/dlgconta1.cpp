/*
 * Runs the export to Contaplus from a dialog bound to the cuentas row, which holds the destination
 * folder. aceptarClick gathers the day and the accounts, runs TraspasoContaplus in the same thread
 * and passes each progress report to muestra, which updates the labels of the step concerned. The
 * buttons stay disabled during the run, and events are processed now and then so that the counters
 * repaint. The row is posted on closing, not when the export starts.
 */
#include "backoffice/ui/dlgconta1.h"

#include "backoffice/ui/dlgparamconta.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "framework/db_edit.h"
#include "framework/form_rows.h"
#include "framework/record_rules.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>

namespace {

QLabel* contador(QWidget* padre, const char* nombre)
{
    auto* l = new QLabel(QStringLiteral("0"), padre);
    l->setObjectName(QLatin1String(nombre));
    // Room for seven digits, so the boxes do not shift as a count grows from 0.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    return l;
}

} // namespace

Tdlgconta1::Tdlgconta1(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Traspaso de datos a Contaplus"));
    setTable(&dm1()->dataset(QStringLiteral("cuentas")));

    vhasta = fechaConCalendario(this, "vhasta");
    vhasta->setMaximumWidth(vhasta->sizeHint().width());
    vruta = new DbEdit(dm1()->dataSource(QStringLiteral("dscuentas")), QStringLiteral("Dir"), this);
    vruta->setObjectName(QStringLiteral("vruta"));
    vruta->setMinimumWidth(vruta->fontMetrics().horizontalAdvance(QString(36, QLatin1Char('X'))));
    auto* datos = new QFormLayout();
    datos->addRow(QStringLiteral("Contabilizar hasta dia"), vhasta);
    datos->addRow(QStringLiteral("Copiar los ficheros de traspaso en la carpeta"), vruta);
    body()->addLayout(datos);

    // Must exist before the counters and the group boxes, which take it as their parent.
    progreso = new QWidget(this);
    progreso->setObjectName(QStringLiteral("progreso"));
    auto* grupos = new QGridLayout(progreso);
    grupos->setContentsMargins(0, 0, 0, 0);
    // The assignments inside the call set the members, and grupo receives references to them. The
    // counters start as children of progreso and move into the box when its layout takes them.
    grupos->addWidget(grupo(QStringLiteral("Recibos"), tfcli = contador(progreso, "tfcli"),
                            pfcli = contador(progreso, "pfcli"), &tcliente),
                      0, 0, 1, 2);
    grupos->addWidget(grupo(QStringLiteral("Movimientos de caja"), tcaja = contador(progreso, "tcaja"),
                            pcaja = contador(progreso, "pcaja"), &tlcaja),
                      1, 0, 1, 2);
    grupos->addWidget(grupo(QStringLiteral("Remesas"), tfpro = contador(progreso, "tfpro"),
                            pfpro = contador(progreso, "pfpro"), nullptr),
                      2, 0);
    grupos->addWidget(grupo(QStringLiteral("Devoluciones"), ldev1 = contador(progreso, "ldev1"),
                            ldev2 = contador(progreso, "ldev2"), nullptr),
                      2, 1);
    tcliente->setObjectName(QStringLiteral("tcliente"));
    tlcaja->setObjectName(QStringLiteral("tlcaja"));
    progreso->hide();
    body()->addWidget(progreso);

    // "Aceptar" runs the export; it does not close the dialog.
    disconnect(aceptar(), &QPushButton::clicked, this, nullptr);
    // Has to come after the disconnect, which removes every clicked connection from the button to
    // this dialog and would take this one too.
    connect(aceptar(), &QPushButton::clicked, this, &Tdlgconta1::aceptarClick);
}

QGroupBox* Tdlgconta1::grupo(const QString& titulo, QLabel*& total, QLabel*& hechos, QLabel** actual)
{
    auto* caja = new QGroupBox(titulo, progreso);
    auto* g = new QGridLayout(caja);
    g->addWidget(new QLabel(QStringLiteral("Total:"), caja), 0, 0);
    g->addWidget(total, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Procesados:"), caja), 0, 2);
    g->addWidget(hechos, 0, 3);
    g->setColumnStretch(4, 1);
    // Remittances and returns pass null because they show no item at hand; for the others the new
    // label is handed back through the pointer.
    if (actual) {
        *actual = new QLabel(caja);
        (*actual)->setMinimumWidth((*actual)->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('X'))));
        g->addWidget(*actual, 1, 0, 1, 5);
    }
    return caja;
}

void Tdlgconta1::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. Resetting then would lose the chosen day and the counts on screen.
    if (event->spontaneous())
        return;
    vhasta->setDate(QDate::currentDate());
    for (QLabel* l : {tfcli, pfcli, tfpro, pfpro, tcaja, pcaja, ldev1, ldev2})
        l->setText(QStringLiteral("0"));
    tcliente->clear();
    tlcaja->clear();
    protegido([this] { editaCuentasContables(*table()); });
    vhasta->setFocus(Qt::OtherFocusReason);
}

void Tdlgconta1::muestra(const AvanceTraspaso& avance)
{
    // Reports carry running figures, not increments, so each one replaces the text: total 40 with
    // 7 done shows 40 and 7.
    const auto numero = [](int n) { return QString::number(n); };
    switch (avance.fase) {
    case FaseTraspaso::Recibos:
        tfcli->setText(numero(avance.total));
        pfcli->setText(numero(avance.hechos));
        tcliente->setText(avance.actual);
        break;
    case FaseTraspaso::MovimientosCaja:
        tcaja->setText(numero(avance.total));
        pcaja->setText(numero(avance.hechos));
        tlcaja->setText(avance.actual);
        break;
    case FaseTraspaso::Remesas:
        tfpro->setText(numero(avance.total));
        pfpro->setText(numero(avance.hechos));
        break;
    case FaseTraspaso::Devoluciones:
        ldev1->setText(numero(avance.total));
        ldev2->setText(numero(avance.hechos));
        break;
    }
}

void Tdlgconta1::aceptarClick()
{
    if (!pregunta(QStringLiteral("¿Empezar proceso de contabilización?"), QStringLiteral("Atención")))
        return;
    progreso->show();
    // The progress panel was hidden until now, so the window has to grow to make room for it.
    adjustSize();
    TraspasoContaplus::Opciones opciones;
    opciones.hasta = vhasta->date();
    // Taken from the table's current row, which this dialog posts only on closing.
    opciones.cuentas = CuentasContables::deFila(*table());
    // The run has its own scope so that the cursor and the buttons are back before any error
    // message is shown.
    const TraspasoContaplus::Resultado resultado = [&] {
        aceptar()->setEnabled(false);
        cancelar()->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Runs on return and on an exception alike, so the dialog cannot be left with a wait
        // cursor and dead buttons.
        const auto restaura = qScopeGuard([this] {
            QApplication::restoreOverrideCursor();
            aceptar()->setEnabled(true);
            cancelar()->setEnabled(true);
        });
        QElapsedTimer pintado;
        pintado.start();
        return TraspasoContaplus(table()->database()).ejecuta(opciones, [&](const AvanceTraspaso& avance) {
            muestra(avance);
            // The counters are seen to move, a few times a second.
            if (pintado.elapsed() >= 100) {
                // Repaints go through, but keys and clicks wait, so the user cannot start or close
                // anything in the middle of the run.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                pintado.restart();
            }
        });
    }();
    // The dialog stays as it is, with Aceptar enabled again, so the export can be tried once more.
    if (!resultado.hecho) {
        mensajeError(resultado.error);
        return;
    }
    // Hiding the button prevents a second run from this window; what remains is to close it.
    aceptar()->hide();
    cancelar()->setText(QStringLiteral("Cerrar"));
    cancelar()->setFocus(Qt::OtherFocusReason);
}

// Closing is not refused here: if the row cannot be posted its edit is cancelled, and the answer
// is true in both cases.
bool Tdlgconta1::FormCloseQuery(bool)
{
    // The folder typed is kept, whichever way the dialog closes.
    if (table()->isEditing() && !protegido([this] { table()->post(); }))
        protegido([this] { table()->cancel(); });
    return true;
}
