/*
 * Asks for an order and for the first and last row, then prints or exports the rows between them.
 * The edits hold the range: they start with the end rows of the table in the current order, picks
 * change them, and the cursor takes the range only when aplicaRango runs for a print or an export.
 * Filling the edits and picking a row cancel any range first, so they see the whole table. When no
 * table can be copied, the constructor stops early with the controls disabled and m_tabla null.
 */
#include "reports/ui/dlgreport.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "engine/table.h"
#include "framework/codigo_con_nombre.h"
#include "framework/elecciones.h"
#include "framework/openers.h"
#include "printing/dialogo_exportacion.h"
#include "printing/formularios_listado.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kAlfabetico = QStringLiteral("Alfabetico");
const QString kNumerico = QStringLiteral("Numerico");

// Joins the name of the browser that the selection buttons are given to the function that picks in
// it, which returns the chosen code, or null when nothing was chosen. Both must stand for the same
// table.
struct Seleccion {
    QString browser;
    QVariant (*elige)();
};

// The browser a row of the table is picked in.
Seleccion seleccionDe(const QString& tabla)
{
    // Whole names are compared, so "prof" is not taken for "pro". A name that is neither goes to
    // the students' browser.
    if (tabla.compare(QLatin1String("prof"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Tbrwprof"), eleccion::profesor};
    if (tabla.compare(QLatin1String("pro"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("Tbrwprov"), eleccion::proveedor};
    return {QStringLiteral("Tbrwalum"), eleccion::alumno};
}

QLineEdit* linea(const QString& nombre, int longitud, QWidget* parent)
{
    QLineEdit* e = lineaNombrada(nombre, parent);
    e->setMaxLength(longitud);
    return e;
}

} // namespace

// m_tabla is built from m_parametros and not from the argument, which has been moved from by then.
// This relies on m_parametros being declared before m_tabla.
Tdlgreport::Tdlgreport(ParametrosListado parametros, QWidget* parent)
    : QDialog(parent), m_parametros(std::move(parametros)), m_tabla(copiaDataset(m_parametros.tabla))
{
    setWindowTitle(m_parametros.titulo);
    // These flags leave out the close button; "Salir" or Esc closes the dialog without printing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    salir = barra->addAction(QStringLiteral("Salir"), this, &QDialog::reject);
    imprimir = barra->addAction(QStringLiteral("Imprimir informe"), this, &Tdlgreport::imprimirClick);
    exportar = barra->addAction(QStringLiteral("Exportar"), this, &Tdlgreport::exportarClick);
    // Only printing needs a registered form, so exporting stays available without one.
    imprimir->setEnabled(printing::formulariosListado::registrado(m_parametros.formulario));

    indice = new QComboBox(this);
    indice->setObjectName(QStringLiteral("indice"));
    // The order of the items matters: alfabetico() tests for position 0.
    indice->addItems({kAlfabetico, kNumerico});

    const QString browser = seleccionDe(m_parametros.tabla).browser;
    cprimero = linea(QStringLiteral("cprimero"), 5, this);
    nprimero = linea(QStringLiteral("nprimero"), 35, this);
    primero = botonSeleccion(QStringLiteral("primero"), QStringLiteral("Selección"), browser, this);
    cultimo = linea(QStringLiteral("cultimo"), 5, this);
    nultimo = linea(QStringLiteral("nultimo"), 35, this);
    ultimo = botonSeleccion(QStringLiteral("ultimo"), QStringLiteral("Selección"), browser, this);
    for (QLineEdit* codigo : {cprimero, cultimo}) {
        // Codes can only come from rows of the table, and aplicaRango counts on that. The names
        // stay editable, so an alphabetical range can also be typed.
        codigo->setReadOnly(true);
        // Room for seven digits and a margin: with digits 8 pixels wide, 7 * 8 + 12 = 68.
        codigo->setFixedWidth(codigo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 7 + 12);
        codigo->installEventFilter(this);
    }
    for (QLineEdit* nombre : {nprimero, nultimo})
        nombre->setMinimumWidth(nombre->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 22);
    connect(primero, &QPushButton::clicked, this, &Tdlgreport::primeroClick);
    connect(ultimo, &QPushButton::clicked, this, &Tdlgreport::ultimoClick);

    auto* rango = new QGroupBox(QStringLiteral(" Introduzca rango informe "), this);
    auto* rejilla = new QGridLayout(rango);
    rejilla->addWidget(new QLabel(QStringLiteral("Desde"), rango), 0, 0);
    rejilla->addWidget(cprimero, 0, 1);
    rejilla->addWidget(nprimero, 0, 2);
    rejilla->addWidget(primero, 0, 3);
    rejilla->addWidget(new QLabel(QStringLiteral("Hasta"), rango), 1, 0);
    rejilla->addWidget(cultimo, 1, 1);
    rejilla->addWidget(nultimo, 1, 2);
    rejilla->addWidget(ultimo, 1, 3);

    auto* orden = new QHBoxLayout();
    orden->addWidget(new QLabel(QStringLiteral("Orden informe"), this));
    orden->addWidget(indice);
    orden->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(barra);
    layout->addLayout(orden);
    layout->addWidget(rango);

    // Returning here leaves indice unconnected, so indiceClick cannot be reached from it with a
    // null cursor. Disabling the group also disables the two selection buttons inside it.
    if (!m_tabla) {
        // Without a course there is nothing to list.
        for (QWidget* w : std::initializer_list<QWidget*>{indice, rango})
            w->setEnabled(false);
        imprimir->setEnabled(false);
        exportar->setEnabled(false);
        return;
    }
    // The name index matches "Alfabetico", the item the combo starts on.
    m_tabla->setIndexName(m_parametros.indiceNombre);
    m_tabla->open();
    llenaRango();
    // activated is sent only for the user's own choices, even when the same item is chosen again;
    // that puts the full range back.
    connect(indice, &QComboBox::activated, this, &Tdlgreport::indiceClick);
}

// Defined here, where engine::Table is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
Tdlgreport::~Tdlgreport() = default;

bool Tdlgreport::alfabetico() const { return indice->currentIndex() == 0; }

void Tdlgreport::muestraFila(QLineEdit* codigo, QLineEdit* nombre)
{
    codigo->setText(m_tabla->field(m_parametros.campoCodigo).asString());
    nombre->setText(m_tabla->field(m_parametros.campoNombre).asString());
}

void Tdlgreport::llenaRango()
{
    // With a range still set, first and last would give the ends of that range and not those of
    // the table.
    m_tabla->cancelRange();
    if (m_tabla->isEmpty()) {
        for (QLineEdit* e : {cprimero, nprimero, cultimo, nultimo})
            e->clear();
        return;
    }
    // The ends depend on the index. With rows 1 Mora, 2 Alba and 3 Gil, "Alfabetico" shows 2 Alba
    // to 1 Mora and "Numerico" shows 1 Mora to 3 Gil.
    m_tabla->first();
    muestraFila(cprimero, nprimero);
    m_tabla->last();
    muestraFila(cultimo, nultimo);
}

void Tdlgreport::indiceClick()
{
    // Ends picked in one order mean little in the other, so changing it drops them and starts
    // again from the whole table.
    m_tabla->setIndexName(alfabetico() ? m_parametros.indiceNombre : m_parametros.indicePrimario);
    llenaRango();
}

void Tdlgreport::eligeFila(QLineEdit* codigo, QLineEdit* nombre)
{
    // The session flag carries the dialog's order into the pick and is lowered right after it, so
    // it holds for this choice only.
    sesion().ordenporcodigo = !alfabetico();
    const QVariant elegido = seleccionDe(m_parametros.tabla).elige();
    sesion().ordenporcodigo = false;
    if (elegido.isNull())
        return;
    // An earlier export may have left a range on the cursor, and locate has to reach rows outside
    // it.
    m_tabla->cancelRange();
    // The code identifies the row in either order; when it is not found the edits keep their
    // texts.
    if (m_tabla->locate({m_parametros.campoCodigo}, {elegido}))
        muestraFila(codigo, nombre);
}

void Tdlgreport::primeroClick() { eligeFila(cprimero, nprimero); }
void Tdlgreport::ultimoClick() { eligeFila(cultimo, nultimo); }

bool Tdlgreport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // isEnabled is also false while the enclosing group is disabled, so F2 starts no pick
        // without a table. Returning true keeps the key from the edit.
        if (watched == cprimero && primero->isEnabled()) {
            primeroClick();
            return true;
        }
        if (watched == cultimo && ultimo->isEnabled()) {
            ultimoClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QVariant Tdlgreport::codigoDe(const QString& texto) const
{
    // A range value must have the type of the key field: a text code passes unchanged, a numeric
    // one is parsed, and text that is no number gives null.
    if (!engine::isNumericKind(m_tabla->field(m_parametros.campoCodigo).kind()))
        return texto;
    const std::optional<double> numero = CodigoConNombre::codigoNumerico(texto);
    return numero ? QVariant(*numero) : QVariant();
}

bool Tdlgreport::aplicaRango()
{
    m_tabla->cancelRange();
    // The bounds must belong to the current index: names for the name index, codes for the primary
    // one. With Alba, Gil and Mora, the range Alba to Gil holds two rows whatever their codes are.
    if (alfabetico()) {
        m_tabla->setRange({nprimero->text()}, {nultimo->text()});
    } else {
        const QVariant desde = codigoDe(cprimero->text());
        const QVariant hasta = codigoDe(cultimo->text());
        // Codes come from rows; none shows only when the table has none.
        if (desde.isNull() || hasta.isNull())
            return false;
        m_tabla->setRange({desde}, {hasta});
    }
    m_tabla->first();
    return !m_tabla->isEmpty();
}

void Tdlgreport::imprimirClick()
{
    // This method is public and can be called without going through the disabled action, so the
    // conditions are tested again.
    if (!m_tabla || !imprimir->isEnabled())
        return;
    if (!aplicaRango()) {
        // An empty range closes the dialog too, once the message has been shown.
        mensajeInformacion(QStringLiteral("No hay datos para listar"));
        accept();
        return;
    }
    printing::ListadoAImprimir listado;
    // A borrowed pointer: the dialog keeps the cursor, which must live until the form has finished
    // with it.
    listado.datos = m_tabla.get();
    listado.titulo = m_parametros.titulo;
    listado.alfabetico = alfabetico();
    listado.peticion.salida = printing::SalidaInforme::SegunAjustes;
    listado.peticion.impresora = printing::ImpresoraInforme::Listados;
    listado.peticion.papel = printing::PapelInforme::Listados;
    listado.imprimeInforme = imprimeInforme;
    printing::formulariosListado::imprime(m_parametros.formulario, listado);
    accept();
}

void Tdlgreport::exportarClick()
{
    if (!m_tabla)
        return;
    // The result is not needed, as the export works on the cursor as the range leaves it. Unlike
    // printing, this keeps the dialog open for another range.
    aplicaRango();
    printing::exportaDatos(*m_tabla, m_parametros.titulo, this);
}

void abrirlistado(const ParametrosListado& parametros)
{
    abrirficha<Tdlgreport>(parametros);
}
