/*
 * Shows an HTML licence file in a read-only browser and prints it on request. Both the constructor
 * and the print button get the text from leeLicencia, so each print reads the file again instead
 * of reusing what the browser holds. That reader reports an open failure itself, and its callers
 * only have to cope with an empty string.
 */
#include "shell/ui/dlglicencia.h"

#include "core/message_service.h"

#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

QString Tdlglicencia::ficheroLicencia(const QString& carpetaPrograma)
{
    return carpetaPrograma + QStringLiteral("/licencia.html");
}

Tdlglicencia::Tdlglicencia(const QString& fichero, QWidget* parent)
    : QDialog(parent)
    , eligeImpresora([this](QPrinter& printer) { return QPrintDialog(&printer, this).exec() == QDialog::Accepted; })
    , m_fichero(QFileInfo(fichero).absoluteFilePath())
{
    setWindowTitle(QStringLiteral("Licencia de uso."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RichEdit1 = new QTextBrowser(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A click on a link would otherwise load its target in place of the terms.
    RichEdit1->setOpenLinks(false);
    auto* barra = new QStatusBar(this);
    barra->setSizeGripEnabled(false);
    Imprimir = new QPushButton(QStringLiteral("Imprimir"), barra);
    Salir = new QPushButton(QStringLiteral("Salir"), barra);
    barra->addPermanentWidget(Imprimir);
    barra->addPermanentWidget(Salir);
    layout->addWidget(RichEdit1, 1);
    layout->addWidget(barra);
    connect(Imprimir, &QPushButton::clicked, this, &Tdlglicencia::ImprimirClick);
    connect(Salir, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 520);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A failed read gives its message while the dialog is still being built, then leaves the
    // browser blank.
    RichEdit1->setHtml(leeLicencia());
}

QString Tdlglicencia::leeLicencia() const
{
    // The path was made absolute in the constructor, so a later change of working directory does
    // not affect it.
    QFile file(m_fichero);
    if (!file.open(QIODevice::ReadOnly)) {
        mensajeInformacion(mensajeSinLicencia());
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

void Tdlglicencia::ImprimirClick()
{
    // An unreadable file and one with no content both stop here, before a printer is asked for.
    const QString texto = leeLicencia();
    if (texto.isEmpty())
        return;
    QPrinter printer;
    printer.setDocName(m_fichero);
    if (!eligeImpresora(printer))
        return;
    QTextDocument document;
    document.setHtml(texto);
    document.print(&printer);
}
