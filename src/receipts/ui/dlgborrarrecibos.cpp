/*
 * Collects a series and two receipt numbers and hands the deletion to BorradoRecibos. The
 * constructor lays out the controls, and a press of the button passes serie() and the raw texts of
 * both boxes to borraRango, which checks them and answers with a Resultado. The dialog makes no
 * check beforehand; it only turns that answer into a closed window, or into a message and the
 * focus.
 */
#include "receipts/ui/dlgborrarrecibos.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "receipts/borrado_recibos.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit* numero(const QString& nombre, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(nombre);
    // Caps the length at ten characters but not their kind, so letters can be typed and reach
    // borraRango as they are.
    edit->setMaxLength(10);
    return edit;
}

} // namespace

Tdlgborrarrecibos::Tdlgborrarrecibos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Borrar recibos"));

    auto* vserie = new QGroupBox(QStringLiteral(" Serie "), this);
    vserie->setObjectName(QStringLiteral("vserie"));
    serieA = new QRadioButton(QStringLiteral("A"), vserie);
    serieA->setObjectName(QStringLiteral("serieA"));
    serieA->setChecked(true);
    serieB = new QRadioButton(QStringLiteral("B"), vserie);
    serieB->setObjectName(QStringLiteral("serieB"));
    auto* series = new QButtonGroup(vserie);
    series->addButton(serieA);
    series->addButton(serieB);
    auto* filaSeries = new QHBoxLayout(vserie);
    filaSeries->addWidget(serieA);
    filaSeries->addWidget(serieB);

    Edit1 = numero(QStringLiteral("Edit1"), this);
    Edit2 = numero(QStringLiteral("Edit2"), this);
    auto* rango = new QFormLayout();
    rango->addRow(QStringLiteral("Desde"), Edit1);
    rango->addRow(QStringLiteral("Hasta"), Edit2);

    Button1 = new QPushButton(QStringLiteral("Proceder"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &Tdlgborrarrecibos::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vserie);
    layout->addLayout(rango);
    layout->addWidget(Button1, 0, Qt::AlignRight);
}

QString Tdlgborrarrecibos::serie() const
{
    return serieB->isChecked() ? QStringLiteral("B") : QStringLiteral("A");
}

void Tdlgborrarrecibos::Button1Click()
{
    BorradoRecibos borrado(dm1()->dataset(QStringLiteral("params")));
    const BorradoRecibos::Resultado resultado = borrado.borraRango(serie(), Edit1->text(), Edit2->text());
    if (resultado.hecho) {
        accept();
        return;
    }
    mensajeError(resultado.error);
    if (resultado.error == BorradoRecibos::kNumeroNoValido) {
        // The error does not tell which box failed, so the first one is converted again. With
        // "abc" and "20" Edit1 fails and gets the focus; with "5" and "x" Edit1 passes and Edit2
        // gets it. If both are wrong, Edit1 comes first.
        QLineEdit* erroneo = BorradoRecibos::numeroRecibo(Edit1->text()) ? Edit2 : Edit1;
        erroneo->setFocus(Qt::OtherFocusReason);
        erroneo->selectAll();
    }
}
