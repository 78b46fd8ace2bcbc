/*
 * Loads the print settings into the controls when shown and writes them back when closed, both to
 * the settings file and to the shared settings in memory. m_ini marks the span between the two:
 * FormShow creates it, and a completed close saves and releases it. Page set-ups accepted
 * meanwhile wait in m_paginas under the printer's name. muestraPapel and papelElegido are the two
 * directions between the paper controls and a PapelListados.
 */
#include "shell/ui/dlgimp.h"

#include "core/ini_file.h"
#include "core/message_service.h"
#include "data/ajustes_impresion.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "shell/ui/pagina_impresora.h"
#include "shell/papel_listados.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

namespace {

const QString kImpresoras = QStringLiteral("Impresoras");
const QString kImpresion = QStringLiteral("Impresion");

} // namespace

Tdlgimp::Tdlgimp(QWidget* parent) : Tdlgimp(QPrinterInfo::availablePrinterNames(), parent) {}

Tdlgimp::Tdlgimp(const QStringList& impresoras, QWidget* parent) : TWndDatos(parent), m_impresoras(impresoras)
{
    setWindowTitle(QStringLiteral("Configurar Impresoras"));
    // There is no OK to choose: FormCloseQuery ignores how the dialog was closed, so the remaining
    // button saves too.
    aceptar()->hide();
    cancelar()->setText(QStringLiteral("Cerrar"));

    const auto combo = [this](const char* nombre) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(nombre));
        c->setMinimumWidth(260);
        return c;
    };
    // The combo pointer is captured by value, so each combo must be created before its button; the
    // printer itself is read from it at the click.
    const auto boton = [this](const char* nombre, QComboBox* impresora) {
        auto* b = new QPushButton(QStringLiteral("Configurar impresora"), this);
        b->setObjectName(QLatin1String(nombre));
        connect(b, &QPushButton::clicked, this, [this, impresora] { configura(impresora); });
        return b;
    };
    // The validator accepts up to three digits and also an empty text, so whether a size is usable
    // is decided on close by valido().
    const auto medida = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), e));
        e->setMaximumWidth(60);
        return e;
    };
    vimp1 = combo("vimp1");
    vimp2 = combo("vimp2");
    bimp1 = boton("bimp1", vimp1);
    bimp2 = boton("bimp2", vimp2);
    papell = combo("papell");
    // The position in the list is used directly as the paper type, so the order must match the
    // constants of PapelListados.
    papell->addItems({QStringLiteral("A4 - 210 x 297 mm"), QStringLiteral("Carta - 8'5 x 11\""),
                      QStringLiteral("Personalizado")});
    anchol = medida("anchol");
    altol = medida("altol");
    vista = new QCheckBox(QStringLiteral("Previsualizar impresiones"), this);
    vista->setObjectName(QStringLiteral("vista"));
    mborrador = new QCheckBox(QStringLiteral("Borrador"), this);
    mborrador->setObjectName(QStringLiteral("mborrador"));
    // activated is emitted only for a choice by the user, so the setCurrentIndex in muestraPapel
    // does not call papellClick again.
    connect(papell, &QComboBox::activated, this, &Tdlgimp::papellClick);

    const auto fila = [](QWidget* a, QWidget* b) {
        auto* l = new QHBoxLayout();
        l->addWidget(a);
        l->addWidget(b);
        return l;
    };
    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Impresora para documentos"), fila(vimp1, bimp1));
    campos->addRow(QStringLiteral("Impresora para informes"), fila(vimp2, bimp2));
    campos->addRow(QStringLiteral("Listados"), papell);
    campos->addRow(QStringLiteral("Ancho"), anchol);
    campos->addRow(QStringLiteral("Alto"), altol);
    campos->addRow(QString(), vista);
    campos->addRow(QString(), mborrador);
    body()->addLayout(campos);
}

// Defined here, where IniFile is complete, as the unique_ptr member requires.
Tdlgimp::~Tdlgimp() = default;

void Tdlgimp::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Starts each showing from the file: a new IniFile is opened and page set-ups from an earlier
// showing are dropped.
void Tdlgimp::FormShow()
{
    m_ini = std::make_unique<IniFile>(ficheroIniEscritorio());
    m_paginas.clear();
    // Read as every print path reads them: a missing Visualizar is true, so closing keeps previews on.
    const AjustesImpresion guardados = AjustesImpresion::lee(*m_ini);
    for (auto [combo, impresora] : {std::pair{vimp1, guardados.impresoraDocumentos},
                                    std::pair{vimp2, guardados.impresoraListados}}) {
        combo->clear();
        combo->addItems(m_impresoras);
        // A printer no longer installed shows no selection.
        combo->setCurrentIndex(m_impresoras.indexOf(impresora));
    }
    muestraPapel(PapelListados::lee(*m_ini)); // as written, read back as it is saved
    vista->setChecked(guardados.visualizar);
    mborrador->setChecked(guardados.borrador);
}

bool Tdlgimp::preparaPagina(QPrinter& impresora)
{
    QPageSetupDialog dialogo(&impresora, this);
    return dialogo.exec() == QDialog::Accepted;
}

// Runs the page set-up for the printer selected in the combo and does nothing without a selection.
// An accepted page is kept in memory and reaches the file on close. Since the key is the printer's
// name, both combos share one page when they name the same printer.
void Tdlgimp::configura(QComboBox* impresora)
{
    const QString nombre = impresora->currentText();
    if (nombre.isEmpty())
        return;
    QPrinter printer;
    printer.setPrinterName(nombre);
    // The set-up starts from the page chosen before for this printer, and what it chooses is kept.
    if (const auto pagina = m_paginas.contains(nombre) ? std::optional(m_paginas.value(nombre))
                                                       : paginaImpresora::lee(*m_ini, nombre))
        printer.setPageLayout(*pagina);
    // configuraPagina, when set, takes the place of the system dialog and receives the same
    // prepared printer.
    const bool aceptada = configuraPagina ? configuraPagina(printer) : preparaPagina(printer);
    if (aceptada)
        m_paginas.insert(nombre, printer.pageLayout());
}

// Works on a copy, so the caller's paper is unchanged. The sizes can be typed only for a custom
// paper; for the others they are shown disabled.
void Tdlgimp::muestraPapel(const PapelListados& papel)
{
    PapelListados mostrado = papel;
    // This dialog shows Letter upright: 216 wide, 279 high.
    if (mostrado.papel == PapelListados::Carta)
        mostrado.ancho = QStringLiteral("216"), mostrado.alto = QStringLiteral("279");
    papell->setCurrentIndex(mostrado.papel);
    anchol->setText(mostrado.ancho);
    altol->setText(mostrado.alto);
    const bool personalizado = mostrado.papel == PapelListados::Personalizado;
    anchol->setEnabled(personalizado);
    altol->setEnabled(personalizado);
}

// Returns what the controls show, so for Letter the sizes are the 216 and 279 set by muestraPapel.
PapelListados Tdlgimp::papelElegido() const { return {papell->currentIndex(), anchol->text(), altol->text()}; }

void Tdlgimp::papellClick(int papel)
{
    // The combo already holds the new type here, but the size boxes still hold the previous
    // paper's texts, and these are what deTipo receives.
    muestraPapel(PapelListados::deTipo(papel, papelElegido()));
    if (papel == PapelListados::Personalizado)
        anchol->setFocus(Qt::OtherFocusReason);
}

bool Tdlgimp::FormCloseQuery(bool)
{
    // Without m_ini the settings were not loaded or have already been saved, so a further close
    // request has nothing to write.
    if (!m_ini)
        return true;
    const PapelListados papel = papelElegido();
    // Checked before the first write, so a refused close leaves both the file and the shared
    // settings as they were.
    if (!papel.valido()) {
        mensajeError(QStringLiteral("Ancho o alto de papel no válido"));
        anchol->setFocus(Qt::OtherFocusReason);
        return false;
    }
    AjustesImpresion& ajustes = ajustesimpresion();
    // A combo without a selection gives an empty text, and that is stored as the printer's name.
    m_ini->writeString(kImpresoras, QStringLiteral("Facturas"), vimp1->currentText());
    m_ini->writeString(kImpresoras, QStringLiteral("Listados"), vimp2->currentText());
    papel.guarda(*m_ini, ajustes);
    m_ini->writeBool(kImpresion, QStringLiteral("Visualizar"), vista->isChecked());
    m_ini->writeBool(kImpresion, QStringLiteral("Borrador"), mborrador->isChecked());
    // Holds only the printers whose set-up was accepted in this showing; the pages of others are
    // not written.
    for (auto pagina = m_paginas.cbegin(); pagina != m_paginas.cend(); ++pagina)
        paginaImpresora::guarda(*m_ini, pagina.key(), pagina.value());
    ajustes.impresoraDocumentos = vimp1->currentText();
    ajustes.impresoraListados = vimp2->currentText();
    // Only a custom paper keeps a size in the shared settings. This comes after guarda, which also
    // receives them, so the zeros are what remains.
    if (papel.papel != PapelListados::Personalizado)
        ajustes.ancho = ajustes.alto = 0;
    ajustes.visualizar = vista->isChecked();
    ajustes.borrador = mborrador->isChecked();
    // A failed save is reported but does not hold the dialog open; the shared settings already
    // have the new values and apply to this run.
    if (!m_ini->save())
        mensajeError(m_ini->errorString());
    m_ini.reset();
    return true;
}

// The dialog is not created here: the registered function opens it each time the name is invoked.
void registraDialogoImpresoras()
{
    ventanas::registra(QStringLiteral("Tdlgimp"), [] { abrirficha<Tdlgimp>(); });
}
