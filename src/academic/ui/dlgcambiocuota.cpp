/*
 * Asks for a new AMPA/APA fee and a new insurance fee and, when the dialog is accepted, applies
 * both to the students. The two texts go as typed to CambioCuotas, which judges them and reports
 * the outcome. A failure keeps the dialog open with its message; a success refreshes the student
 * list and lets it close.
 */
#include "academic/ui/dlgcambiocuota.h"

#include "academic/cambio_cuotas.h"
#include "core/message_service.h"
#include "data/modules.h"
#include "framework/record_rules.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

namespace {

QLineEdit* cuota(const QString& nombre, QWidget* padre)
{
    auto* edit = new QLineEdit(padre);
    edit->setObjectName(nombre);
    edit->setMaxLength(12);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

Tdlgcambiocuota::Tdlgcambiocuota(QWidget* parent) : TWndDatos(parent)
{
    setWindowTitle(QStringLiteral("Cambio de cuotas de AMPA / APA / SEGUROS"));
    vcuota = cuota(QStringLiteral("vcuota"), this);
    vcuota1 = cuota(QStringLiteral("vcuota1"), this);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Nueva cuota AMPA/APA"), vcuota);
    campos->addRow(QStringLiteral("Nueva cuota Seguro"), vcuota1);
    body()->addLayout(campos);
    auto* nota = new QLabel(QStringLiteral("Este proceso cambia todas las cuotas de los alumnos"), this);
    nota->setObjectName(QStringLiteral("nota"));
    body()->addWidget(nota);
}

void Tdlgcambiocuota::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Show events that come from the window system, such as restoring a minimised window, are
    // spontaneous and must not move the focus back to the first fee.
    if (!event->spontaneous())
        FormShow();
}

void Tdlgcambiocuota::FormShow() { vcuota->setFocus(Qt::OtherFocusReason); }

bool Tdlgcambiocuota::FormCloseQuery(bool aceptado)
{
    if (!aceptado)
        return true;
    const CambioCuotas::Resultado resultado =
        CambioCuotas(dm1()->dataset(QStringLiteral("alumnos")).database()).aplica(vcuota->text(), vcuota1->text());
    if (!resultado.hecho) {
        mensajeError(resultado.error);
        // With Ninguna the failure belongs to neither fee, so the focus stays where it is.
        if (resultado.noValida != CambioCuotas::Cuota::Ninguna) {
            QLineEdit* erronea = resultado.noValida == CambioCuotas::Cuota::Ampa ? vcuota : vcuota1;
            erronea->setFocus(Qt::OtherFocusReason);
            erronea->selectAll();
        }
        return false;
    }
    // The student list shows the new fees at once, on the same row.
    engine::Table& alumnos = dm1()->dataset(QStringLiteral("alumnos"));
    // The refresh is skipped while a student is being edited, since rereading the rows could
    // disturb the pending changes.
    if (alumnos.active() && !alumnos.isEditing())
        protegido([&] { alumnos.refresh(); });
    mensajeInformacion(QStringLiteral(" Ha finalizado el proceso de cambio de cuotas "));
    return true;
}
