/*
 * Edits one document line through controls bound to the table's current record, yet saves it
 * through LineasVenta instead of posting that record. showEvent() keeps a copy of the stored line
 * in m_anterior, empty for a new one. Leaving the reference fills in the article's data, and
 * leaving the quantity checks the stock. On OK, FormCloseQuery() compares the rate with the
 * document's, saves the old and typed lines together and discards the table's own pending record.
 */
#include "backoffice/ui/dialogo_linea_venta.h"

#include "backoffice/articulo_linea_venta.h"
#include "backoffice/ui/lineas_documento.h"
#include "backoffice/ui/ventana_documentos_venta.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/code_lookup.h"
#include "framework/db_edit.h"
#include "framework/form_rows.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace {

// Takes a copy that no longer depends on the table, so it survives later edits, cancels and moves
// of the cursor. The reference is trimmed so that padding does not make it look like another
// article.
LineaVenta lineaDe(engine::Table& lineas)
{
    const auto numero = [&](const char* campo) { return lineas.field(QLatin1String(campo)).asFloat(); };
    LineaVenta l;
    l.numlin = numero("Numlin");
    l.ref = lineas.field(QStringLiteral("Ref")).asString().trimmed();
    l.concepto = lineas.field(QStringLiteral("Concepto")).asString();
    l.cantidad = numero("Cantidad");
    l.precio = numero("Precio");
    l.dto = numero("Dto");
    l.pcoste = numero("Pcoste");
    l.iva = numero("Iva");
    return l;
}

} // namespace

DialogoLineaVenta::DialogoLineaVenta(const DocumentoVentaAbierto& documento, const QString& titulo, QWidget* parent)
    : TWndDatos(parent), m_documento(documento)
{
    setWindowTitle(titulo);
    const QString lineas = datasetLineas(documento.clase);
    setTable(&dm1()->dataset(lineas));
    engine::DataSource* fuente = dm1()->dataSource(QStringLiteral("ds") + lineas);
    const auto edit = [&](const char* nombre, const char* campo, int caracteres) {
        auto* e = new DbEdit(fuente, QString::fromLatin1(campo), this);
        e->setObjectName(QString::fromLatin1(nombre));
        // A limit of 0 leaves the control's length as it is. Each control gets the event filter,
        // though only some of them are acted on there.
        if (caracteres > 0)
            e->setLengthLimit(caracteres);
        e->installEventFilter(this);
        return e;
    };
    const auto soloLectura = [](DbEdit* e) {
        e->setDisplayFormat(QStringLiteral("#,0.00"));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    };
    ref = edit("ref", "Ref", 0);
    ref->setUpperCase(true);
    bref = searchToolButton(this, QStringLiteral("bref"), QStringLiteral("Buscar artículo - F2"));
    mconcepto = edit("mconcepto", "Concepto", 0);
    mconcepto->setUpperCase(true);
    // The description stays locked until refExit() finds an article that allows it to be edited.
    mconcepto->setEnabled(false);
    cantidad = edit("cantidad", "Cantidad", 5);
    precio = edit("precio", "Precio", 8);
    dto = edit("dto", "Dto", 5);
    mpneto = edit("mpneto", "pneto", 0);
    soloLectura(mpneto);
    importe = edit("importe", "importe", 0);
    soloLectura(importe);
    iva = edit("iva", "Iva", 2);
    mpcoste = edit("mpcoste", "Pcoste", 8);
    for (DbEdit* corto : {cantidad, precio, dto, mpneto, importe, iva, mpcoste})
        corto->setMaximumWidth(100);
    connect(bref, &QToolButton::clicked, this, &DialogoLineaVenta::brefClick);

    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Referencia"), controlRow({ref, bref}));
    campos->addRow(QStringLiteral("Concepto"), mconcepto);
    campos->addRow(QStringLiteral("Cantidad"), cantidad);
    campos->addRow(QStringLiteral("P.v.p."), precio);
    campos->addRow(QStringLiteral("Dto"), controlRow({dto, new QLabel(QStringLiteral("%"), this)}));
    campos->addRow(QStringLiteral("Pr.Neto"), mpneto);
    campos->addRow(QStringLiteral("Importe"), importe);
    campos->addRow(QStringLiteral("I.V.A"), controlRow({iva, new QLabel(QStringLiteral("%"), this)}));
    campos->addRow(QStringLiteral("Pr.Coste"), mpcoste);
    body()->addLayout(campos);
    mconcepto->setMinimumWidth(360);
}

void DialogoLineaVenta::pon(const char* campo, const QVariant& valor)
{
    ponCampoLinea(*table(), QLatin1String(campo), valor);
}

LineaVenta DialogoLineaVenta::lineaTecleada() const { return lineaDe(*table()); }

void DialogoLineaVenta::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Only a line opened in edit has a stored version to compare with. The reset also clears what
    // an earlier showing may have left.
    if (table()->state() == engine::Cursor::State::Edit)
        m_anterior = lineaDe(*table());
    else
        m_anterior.reset();
    ref->setFocus(Qt::OtherFocusReason);
}

void DialogoLineaVenta::brefClick()
{
    eligeArticuloDeLinea(*table());
    // The focus returns to the reference so that leaving it runs refExit() on the chosen article
    // too.
    ref->setFocus(Qt::OtherFocusReason);
}

bool DialogoLineaVenta::refExit()
{
    std::optional<ArticuloLineaVenta> articulo;
    try {
        articulo = articuloLineaVenta(table()->database(), ref->text(), m_documento.tarifa, m_documento.tipos);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
        return false;
    }
    if (!articulo) {
        mensajeError(QStringLiteral("Referencia no existe"));
        return false;
    }
    // The article's own reference replaces what was typed, which may have been a bar code.
    pon("Ref", articulo->ref);
    mconcepto->setEnabled(articulo->editable);
    const QString recordada = m_anterior ? m_anterior->ref : QString();
    // Passing through the field without changing the stored article keeps a price set by hand. If
    // the line was stored with "A1" at 9.00, leaving "A1" again keeps 9.00, while "B2" brings its
    // own description, price, cost and rate.
    if (articulo->ref != recordada) {
        pon("Concepto", articulo->nombre);
        pon("Precio", articulo->precio);
        pon("Pcoste", articulo->pcoste);
        pon("Iva", articulo->iva);
    }
    return true;
}

void DialogoLineaVenta::cantidadExit()
{
    const LineaVenta linea = lineaTecleada();
    bool falta = false;
    try {
        // The stored reference and quantity go along so that the check can allow for what this
        // line already holds; a new line passes 0. A database error leaves falta false, so there
        // is no warning, and the user can go on in either case.
        falta = stockInsuficiente(table()->database(), linea.ref, linea.cantidad,
                                  m_anterior ? m_anterior->ref : QString(), m_anterior ? m_anterior->cantidad : 0);
    } catch (const engine::DbError&) {
    }
    if (falta)
        avisoDocumento(QStringLiteral("Stock insuficiente"));
}

bool DialogoLineaVenta::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == ref &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        brefClick();
        // The key is consumed here, so the control does not process F2 as well.
        return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == ref || watched == dto))
        sesion().pulsadoenter = false;
    if (event->type() == QEvent::FocusOut && salidaQueComprueba(event)) {
        // A reference that is refused gets the focus back, while a short stock only warns.
        if (watched == ref && !refExit())
            devuelveFoco(ref);
        else if (watched == cantidad)
            cantidadExit();
    }
    return TWndDatos::eventFilter(watched, event);
}

bool DialogoLineaVenta::FormCloseQuery(bool aceptado)
{
    if (!aceptado)
        return TWndDatos::FormCloseQuery(false);
    engine::Table& l = *table();
    const LineaVenta linea = lineaTecleada();
    if (!baseDelTipo(linea.iva, m_documento.tipos)) {
        mensajeError(QStringLiteral("Tipo de IVA no válido"));
        // The control to return to is noted before refusing, because focusAfterRefusal() is called
        // later and has no other way of knowing the cause.
        m_focoRechazo = iva;
        return false;
    }
    m_focoRechazo = ref;
    try {
        // The earlier line is passed with the typed one: an empty m_anterior marks an addition, a
        // filled one a replacement.
        const double numlin = LineasVenta(l.database(), m_documento.clase)
                                  .grabaLinea(m_documento.serie, m_documento.numero, m_anterior, linea);
        // The pending record is dropped only after a successful save, so a failure leaves the
        // typed values on screen. The refresh then brings in the stored line, and the number
        // returned by the save finds it.
        l.cancel();
        l.refresh();
        l.locate(QStringLiteral("Numlin"), numlin);
        return true;
    } catch (const engine::DbError&) {
        mensajeError(QStringLiteral("error al grabar linea"));
        return false;
    }
}

void DialogoLineaVenta::focusAfterRefusal()
{
    // Until a first refusal has set it the pointer is null, and the focus stays where it is.
    if (m_focoRechazo)
        m_focoRechazo->setFocus(Qt::OtherFocusReason);
}

// The two subclasses differ only in their title. The table they write to follows from
// documento.clase, so the caller must pair the class with the right kind of document.
Tdlgalb1::Tdlgalb1(const DocumentoVentaAbierto& documento, QWidget* parent)
    : DialogoLineaVenta(documento, QStringLiteral("Albaranes alumnos. Horas, libros, comedor, etc."), parent)
{
}

Tdlgfdir1::Tdlgfdir1(const DocumentoVentaAbierto& documento, QWidget* parent)
    : DialogoLineaVenta(documento, QStringLiteral("Facturas"), parent)
{
}
