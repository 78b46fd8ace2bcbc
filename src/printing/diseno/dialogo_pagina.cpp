/*
 * Edits a template's page through a private copy of the template. The constructor spreads the
 * copy's values over the widgets, `plantilla()` lays the widgets' values back over another copy,
 * and `accept` closes only if the page built that way passes `compruebaPagina`. The paper list
 * governs the width and height boxes through `papelCambiado`. The caller's template is not written
 * here; the caller has to fetch the result.
 */
#include "printing/diseno/dialogo_pagina.h"

#include "core/message_service.h"
#include "printing/diseno/botones_dialogo.h"
#include "printing/diseno/pagina_diseno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing::diseno {

namespace {

// The spin box clamps and rounds what it is given: with a maximum of 500 and two decimals, 600
// becomes 500 and 12.346 becomes 12.35. The rounded value is what `plantilla()` reads back.
QDoubleSpinBox* medida(QWidget* padre, const char* nombre, double maximo)
{
    auto* s = new QDoubleSpinBox(padre);
    s->setObjectName(QLatin1String(nombre));
    s->setRange(0, maximo);
    s->setDecimals(2);
    s->setSuffix(QStringLiteral(" mm"));
    return s;
}

} // namespace

DialogoPagina::DialogoPagina(const ReportTemplate& plantilla, const QStringList& impresoras, QWidget* padre)
    : QDialog(padre), m_plantilla(plantilla)
{
    setWindowTitle(QStringLiteral("Página del informe"));
    const PageSetup& pagina = plantilla.page;

    m_titulo = new QLineEdit(plantilla.title, this);
    m_titulo->setObjectName(QStringLiteral("titulo"));

    m_papel = new QComboBox(this);
    m_papel->setObjectName(QStringLiteral("papel"));
    // Each entry carries its enum value as data, and reading and selecting go by that data, so the
    // entries can be reordered or reworded freely.
    m_papel->addItem(QStringLiteral("A4 (210 x 297 mm)"), static_cast<int>(PaperKind::A4));
    m_papel->addItem(QStringLiteral("Carta (216 x 279 mm)"), static_cast<int>(PaperKind::Letter));
    m_papel->addItem(QStringLiteral("Personalizado"), static_cast<int>(PaperKind::Custom));
    m_papel->setCurrentIndex(m_papel->findData(static_cast<int>(pagina.paper)));
    m_ancho = medida(this, "ancho", 2000);
    m_alto = medida(this, "alto", 2000);
    // Width and height are shown as for an upright sheet; turning it is left to the orientation
    // list.
    m_ancho->setValue(pagina.portraitSize().width());
    m_alto->setValue(pagina.portraitSize().height());

    m_orientacion = new QComboBox(this);
    m_orientacion->setObjectName(QStringLiteral("orientacion"));
    m_orientacion->addItem(QStringLiteral("Vertical"), static_cast<int>(Orientation::Portrait));
    m_orientacion->addItem(QStringLiteral("Horizontal"), static_cast<int>(Orientation::Landscape));
    m_orientacion->setCurrentIndex(m_orientacion->findData(static_cast<int>(pagina.orientation)));

    m_izquierdo = medida(this, "izquierdo", 500);
    m_superior = medida(this, "superior", 500);
    m_derecho = medida(this, "derecho", 500);
    m_inferior = medida(this, "inferior", 500);
    m_izquierdo->setValue(pagina.marginLeft);
    m_superior->setValue(pagina.marginTop);
    m_derecho->setValue(pagina.marginRight);
    m_inferior->setValue(pagina.marginBottom);

    m_impresora = new QComboBox(this);
    m_impresora->setObjectName(QStringLiteral("impresora"));
    m_impresora->addItem(QStringLiteral("Impresora predeterminada"), QString());
    for (const QString& nombre : impresoras)
        m_impresora->addItem(nombre, nombre);
    // A saved printer that is not installed gets an entry of its own; otherwise `findData` would
    // give -1, no entry would be selected and accepting would lose the name. The "(no instalada)"
    // mark is only in the visible text, while the data keeps the bare name.
    if (!plantilla.printer.isEmpty() && m_impresora->findData(plantilla.printer) < 0)
        m_impresora->addItem(QStringLiteral("%1 (no instalada)").arg(plantilla.printer), plantilla.printer);
    m_impresora->setCurrentIndex(m_impresora->findData(plantilla.printer));

    m_vacio = new QCheckBox(QStringLiteral("Imprimir aunque no haya datos"), this);
    m_vacio->setObjectName(QStringLiteral("imprimirVacio"));
    m_vacio->setChecked(plantilla.printIfEmpty);

    auto* papel = new QGroupBox(QStringLiteral("Papel"), this);
    auto* formaPapel = new QFormLayout(papel);
    formaPapel->addRow(QStringLiteral("Tamaño"), m_papel);
    formaPapel->addRow(QStringLiteral("Ancho"), m_ancho);
    formaPapel->addRow(QStringLiteral("Alto"), m_alto);
    formaPapel->addRow(QStringLiteral("Orientación"), m_orientacion);

    auto* margenes = new QGroupBox(QStringLiteral("Márgenes"), this);
    // The grid forms a cross, each label above its box, so the four margins sit as they do on the
    // sheet: top and bottom in the middle column, left and right at the sides.
    auto* rejilla = new QGridLayout(margenes);
    rejilla->addWidget(new QLabel(QStringLiteral("Superior"), margenes), 0, 1);
    rejilla->addWidget(m_superior, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("Izquierdo"), margenes), 2, 0);
    rejilla->addWidget(m_izquierdo, 3, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Derecho"), margenes), 2, 2);
    rejilla->addWidget(m_derecho, 3, 2);
    rejilla->addWidget(new QLabel(QStringLiteral("Inferior"), margenes), 4, 1);
    rejilla->addWidget(m_inferior, 5, 1);

    auto* general = new QFormLayout();
    general->addRow(QStringLiteral("Título"), m_titulo);
    general->addRow(QStringLiteral("Impresora"), m_impresora);

    m_botones = botonesAceptarCancelar(this);

    auto* medidas = new QHBoxLayout();
    medidas->addWidget(papel);
    medidas->addWidget(margenes);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(general);
    todo->addLayout(medidas);
    todo->addWidget(m_vacio);
    todo->addWidget(m_botones);

    // Connected after the list has its initial entry, then called once by hand, so that the boxes
    // start enabled or disabled to match the template's paper.
    connect(m_papel, &QComboBox::currentIndexChanged, this, &DialogoPagina::papelCambiado);
    papelCambiado();
}

// For a fixed paper the size comes from a fresh `PageSetup` with only the paper set, and the boxes
// are locked. For a custom one the boxes are unlocked and keep their numbers, so going from A4 to
// custom starts from the A4 size.
void DialogoPagina::papelCambiado()
{
    PageSetup pagina;
    pagina.paper = static_cast<PaperKind>(m_papel->currentData().toInt());
    const bool personalizado = pagina.paper == PaperKind::Custom;
    m_ancho->setEnabled(personalizado);
    m_alto->setEnabled(personalizado);
    if (!personalizado) {
        m_ancho->setValue(pagina.portraitSize().width());
        m_alto->setValue(pagina.portraitSize().height());
    }
}

ReportTemplate DialogoPagina::plantilla() const
{
    // Starting from the whole template keeps everything this dialog does not show.
    ReportTemplate plantilla = m_plantilla;
    plantilla.title = m_titulo->text();
    PageSetup& pagina = plantilla.page;
    pagina.paper = static_cast<PaperKind>(m_papel->currentData().toInt());
    // Width and height are stored only for custom paper; with a fixed one the template keeps the
    // custom numbers it had.
    if (pagina.paper == PaperKind::Custom) {
        pagina.width = m_ancho->value();
        pagina.height = m_alto->value();
    }
    pagina.orientation = static_cast<Orientation>(m_orientacion->currentData().toInt());
    pagina.marginLeft = m_izquierdo->value();
    pagina.marginTop = m_superior->value();
    pagina.marginRight = m_derecho->value();
    pagina.marginBottom = m_inferior->value();
    // The data is read, not the text, so the default entry gives an empty name and a printer not
    // installed gives its name without the mark.
    plantilla.printer = m_impresora->currentData().toString();
    plantilla.printIfEmpty = m_vacio->isChecked();
    return plantilla;
}

// The check runs on the page as it would be returned, so what is judged and what the caller gets
// are built by the same code. With a reason to refuse, the dialog stays open with the values
// typed.
void DialogoPagina::accept()
{
    if (const QString motivo = compruebaPagina(plantilla().page); !motivo.isEmpty()) {
        mensajeAviso(motivo);
        return;
    }
    QDialog::accept();
}

} // namespace printing::diseno
