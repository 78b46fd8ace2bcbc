/*
 * Lets the user complete a message and passes it to SendMail. The opener registered at the end
 * builds the dialog, fills it through rellena and runs it modally, so code that wants to send a
 * document needs only dialogoCorreo and not this class. The edits are the only copy of the message
 * here: each press of "Enviar" reads them again, so corrections made after a failure are picked
 * up.
 */
#include "reports/ui/dlgmail.h"

#include "core/message_service.h"
#include "data/rutas.h"
#include "reports/envio_correo.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdlgmail::Tdlgmail(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Enviar documento por e mail"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Each edit is named after its member, so it can be found by object name.
    const auto linea = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    mpara = linea("mpara");
    mde = linea("mde");
    masunto = linea("masunto");
    mfichero = linea("mfichero");
    mtexto = new QPlainTextEdit(this);
    mtexto->setObjectName(QStringLiteral("mtexto"));
    bselec = new QPushButton(QStringLiteral("..."), this);
    bselec->setObjectName(QStringLiteral("bselec"));
    mver = new QCheckBox(QStringLiteral("Visualizar Mensaje antes de enviar"), this);
    mver->setObjectName(QStringLiteral("mver"));
    // Ticked from the start, so the message is shown before sending unless the user clears the
    // box.
    mver->setChecked(true);
    benviar = new QPushButton(QStringLiteral("Enviar"), this);
    benviar->setObjectName(QStringLiteral("benviar"));
    bcerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    bcerrar->setObjectName(QStringLiteral("bcerrar"));

    auto* adjunto = new QHBoxLayout();
    adjunto->addWidget(mfichero);
    adjunto->addWidget(bselec);
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Para"), mpara);
    campos->addRow(QStringLiteral("De :"), mde);
    campos->addRow(QStringLiteral("Asunto"), masunto);
    campos->addRow(QStringLiteral("Texto"), mtexto);
    campos->addRow(QStringLiteral("Fichero Adjunto"), adjunto);
    campos->addRow(QString(), mver);
    auto* botones = new QHBoxLayout();
    botones->addStretch();
    botones->addWidget(benviar);
    botones->addWidget(bcerrar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(campos);
    todo->addLayout(botones);

    connect(bselec, &QPushButton::clicked, this, &Tdlgmail::bselecClick);
    connect(benviar, &QPushButton::clicked, this, &Tdlgmail::benviarClick);
    connect(bcerrar, &QPushButton::clicked, this, &QDialog::reject);
}

// Replaces all five texts, so an empty field of the message clears its edit; the mver box keeps
// its state.
void Tdlgmail::rellena(const MensajeCorreo& mensaje)
{
    mpara->setText(mensaje.para);
    mde->setText(mensaje.de);
    masunto->setText(mensaje.asunto);
    mtexto->setPlainText(mensaje.texto);
    mfichero->setText(mensaje.fichero);
}

QString Tdlgmail::carpetaAdjuntos() { return rutas().direxportar; }

void Tdlgmail::bselecClick()
{
    const QString fichero =
        QFileDialog::getOpenFileName(this, QStringLiteral("Choose Attachment File"), carpetaAdjuntos());
    // Cancelling gives an empty name and keeps the current attachment; a chosen file replaces it,
    // it is not added to it.
    if (!fichero.isEmpty())
        mfichero->setText(fichero);
}

void Tdlgmail::benviarClick()
{
    try {
        // The two empty arguments have no edit in the dialog. The other texts go as typed, without
        // trimming.
        SendMail(QString(), mpara->text(), QString(), mde->text(), masunto->text(), mtexto->toPlainText(),
                 mfichero->text(), mver->isChecked());
    } catch (const tMailFileException& error) {
        mensajeError(error.mensaje());
    }
}

void registraDialogoCorreo()
{
    dialogoCorreo::registra([](const MensajeCorreo& mensaje) {
        // The dialog can live on the stack because exec returns only when it is closed. rellena
        // has copied the texts into the edits, so the dialog keeps no reference to the message.
        Tdlgmail dialogo;
        dialogo.rellena(mensaje);
        dialogo.exec();
    });
}
