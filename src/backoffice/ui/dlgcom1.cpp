/*
 * Edits one purchase note line in the row of the lcom dataset through bound edits, and stores it
 * through AlbaranesCompra instead of posting that row. eventFilter drives the work: leaving a
 * field runs its check or fill, and the reference checks read the row with lineaTecleada, have it
 * completed and write it back with ponLinea. They rest on two remembered values, the reference the
 * line was shown with and the price found on entering a field. On OK, FormCloseQuery hands the
 * typed line to grabaLinea and then rereads the table.
 */
#include "backoffice/ui/dlgcom1.h"

#include "backoffice/ui/dlgpvp.h"
#include "backoffice/ui/lineas_documento.h"
#include "core/message_service.h"
#include "data/globales.h"
#include "data/modules.h"
#include "data/totales_documento.h"
#include "engine/errors.h"
#include "framework/code_lookup.h"
#include "framework/db_edit.h"
#include "framework/elecciones.h"
#include "framework/form_rows.h"
#include "framework/openers.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace {

const QString kFuente = QStringLiteral("dslcom");

engine::Table& lineas() { return dm1()->dataset(QStringLiteral("lcom")); }

} // namespace

Tdlgcom1::Tdlgcom1(const ClaveAlbaranCompra& nota, QWidget* parent) : TWndDatos(parent), m_nota(nota)
{
    setWindowTitle(QStringLiteral("Albaranes de Compra"));
    setTable(&lineas());
    engine::DataSource* fuente = dm1()->dataSource(kFuente);
    // A length of 0 means no limit is set. The dialog filters the events of each edit made here;
    // without that the exit checks would not run.
    const auto edit = [&](const char* nombre, const char* campo, int caracteres) {
        auto* e = new DbEdit(fuente, QString::fromLatin1(campo), this);
        e->setObjectName(QString::fromLatin1(nombre));
        if (caracteres > 0)
            e->setLengthLimit(caracteres);
        e->installEventFilter(this);
        return e;
    };
    ref = edit("ref", "Ref", 0);
    ref->setUpperCase(true);
    bref = searchToolButton(this, QStringLiteral("bref"), QStringLiteral("Buscar artículo - F2"));
    refp = edit("refp", "Refp", 0);
    refp->setUpperCase(true);
    concepto = edit("concepto", "Concepto", 0);
    concepto->setEnabled(false);
    cantidad = edit("cantidad", "Cantidad", 5);
    precio = edit("precio", "Precio", 8);
    dto = edit("dto", "Dto", 5);
    pcoste = edit("pcoste", "Pcoste", 8);
    iva = edit("iva", "Iva", 0);
    iva->setReadOnly(true);
    iva->setFocusPolicy(Qt::NoFocus);
    importe = edit("importe", "importe", 0);
    importe->setDisplayFormat(QStringLiteral("#,0.00"));
    importe->setReadOnly(true);
    importe->setFocusPolicy(Qt::NoFocus);
    for (DbEdit* corto : {cantidad, precio, dto, pcoste, iva, importe})
        corto->setMaximumWidth(100);
    connect(bref, &QToolButton::clicked, this, &Tdlgcom1::brefClick);

    auto* campos = new QFormLayout();
    campos->addRow(QStringLiteral("Referencia"), controlRow({ref, bref}));
    campos->addRow(QStringLiteral("Referencia\nProveedor"), refp);
    campos->addRow(QStringLiteral("Concepto"), concepto);
    campos->addRow(QStringLiteral("Cantidad"), cantidad);
    campos->addRow(QStringLiteral("P.v.p."), precio);
    campos->addRow(QStringLiteral("Dto"), controlRow({dto, new QLabel(QStringLiteral("%"), this)}));
    campos->addRow(QStringLiteral("P.Coste"), pcoste);
    campos->addRow(QStringLiteral("I.V.A"), controlRow({iva, new QLabel(QStringLiteral("%"), this)}));
    campos->addRow(QStringLiteral("Importe"), importe);
    body()->addLayout(campos);
    concepto->setMinimumWidth(360);
}

double Tdlgcom1::numero(const char* campo) const { return table()->field(QLatin1String(campo)).asFloat(); }

void Tdlgcom1::pon(const char* campo, const QVariant& valor) { ponCampoLinea(*table(), QLatin1String(campo), valor); }

LineaCompra Tdlgcom1::lineaTecleada() const
{
    LineaCompra linea = leeLineaCompra(*table());
    // An inserted row has no number of its own yet, so 0 goes out in its place; grabaLinea returns
    // the number to look for afterwards.
    if (table()->state() == engine::Cursor::State::Insert)
        linea.numlin = 0;
    return linea;
}

void Tdlgcom1::ponLinea(const LineaCompra& linea)
{
    // This runs while a focus event is being handled, and Qt does not let exceptions leave an
    // event handler, so a failed write ends as a message.
    try {
        escribeLineaCompra(*table(), linea);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
    // The cost can be typed only while there is no discount; showEvent and dtoExit keep the same
    // rule.
    pcoste->setEnabled(linea.dto == 0);
}

void Tdlgcom1::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    // Kept for refExit, which compares against it to tell a changed reference from one merely
    // passed through.
    m_refRecordada = table()->field(QStringLiteral("Ref")).asString().trimmed();
    pcoste->setEnabled(numero("Dto") == 0);
    ref->setFocus(Qt::OtherFocusReason);
}

void Tdlgcom1::brefClick()
{
    eligeArticuloDeLinea(*table());
    ref->setFocus(Qt::OtherFocusReason);
}

bool Tdlgcom1::refExit()
{
    LineaCompra linea = lineaTecleada();
    // An empty reference is let through because the supplier's own may still identify the article;
    // refpExit refuses the line when both are empty.
    if (linea.ref.trimmed().isEmpty())
        return true;
    AlbaranesCompra reglas(table()->database());
    // Completed on a copy, so an unknown reference leaves the row as typed.
    LineaCompra completada = linea;
    if (!reglas.completaPorReferencia(m_nota, completada)) {
        mensajeError(QStringLiteral("Referencia no existe"));
        return false;
    }
    // Rewriting an unchanged article would lose a price typed by hand. A line shown with A10 and
    // left on A10 is checked but not written; changed to B20, it takes the completed values.
    if (completada.ref != m_refRecordada)
        ponLinea(completada);
    return true;
}

bool Tdlgcom1::refpExit()
{
    LineaCompra linea = lineaTecleada();
    const bool sinRef = linea.ref.trimmed().isEmpty();
    if (sinRef && linea.refp.trimmed().isEmpty()) {
        mensajeError(QStringLiteral("referencia no válida"));
        ref->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // With an article reference present the supplier's one is accepted as typed, without a lookup.
    if (!sinRef)
        return true;
    if (!AlbaranesCompra(table()->database()).completaPorReferenciaProveedor(m_nota, linea)) {
        mensajeError(QStringLiteral("referencia no válida"));
        devuelveFoco(refp);
        return false;
    }
    ponLinea(linea);
    return true;
}

void Tdlgcom1::dtoExit()
{
    // A discount makes the cost a derived value, so it is recalculated and closed to typing. Back
    // at 0, the last cost stays and can be edited again.
    const double descuento = numero("Dto");
    if (descuento != 0)
        pon("Pcoste", costeNeto(numero("Precio"), descuento));
    pcoste->setEnabled(descuento == 0);
}

void Tdlgcom1::precioExit()
{
    const double ahora = numero("Precio");
    // Leaving with the same price must not touch the cost. This also covers leaving the cost field
    // itself, whose typed value stays.
    if (ahora == m_precioAlEntrar)
        return;
    // Without a discount the cost follows only if it was equal to the old price. Going from 10 to
    // 12, a cost of 10 becomes 12, while a cost of 8 stays at 8.
    if (numero("Dto") != 0)
        pon("Pcoste", costeNeto(ahora, numero("Dto")));
    else if (numero("Pcoste") == m_precioAlEntrar)
        pon("Pcoste", ahora);
    // The new price becomes the reference point, so a second exit without changes does nothing.
    m_precioAlEntrar = ahora;
}

bool Tdlgcom1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == ref &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        brefClick();
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == ref || watched == refp || watched == dto)
            sesion().pulsadoenter = false;
        // Both fields share precioExit, so entering either one takes the price to compare with.
        if (watched == precio || watched == pcoste)
            m_precioAlEntrar = numero("Precio");
    }
    if (event->type() == QEvent::FocusOut && salidaQueComprueba(event)) {
        if (watched == ref) {
            if (!refExit())
                devuelveFoco(ref);
        } else if (watched == refp) {
            // The result is not needed: on refusal refpExit has already sent the focus where it
            // belongs, to either reference.
            refpExit();
        } else if (watched == dto) {
            dtoExit();
        } else if (watched == precio || watched == pcoste) {
            precioExit();
        }
    }
    return TWndDatos::eventFilter(watched, event);
}

bool Tdlgcom1::FormCloseQuery(bool aceptado)
{
    if (!aceptado)
        return TWndDatos::FormCloseQuery(false);
    engine::Table& l = *table();
    const LineaCompra linea = lineaTecleada();
    AlbaranesCompra reglas(l.database());
    try {
        // Asked before the transaction starts: while the office thinks, no table is held.
        std::optional<double> pventa;
        // An empty result means there is nothing to ask. If the question is declined pventa stays
        // empty, and the line is stored all the same.
        if (const std::optional<CambioPvp> cambio = reglas.cambioPvp(m_nota, linea)) {
            Tdlgpvp pregunta(*cambio, this);
            if (pregunta.exec() == QDialog::Accepted)
                pventa = pregunta.nuevoPvp();
        }
        const double numlin = reglas.grabaLinea(m_nota, linea, pventa);
        // grabaLinea has stored the line from the copy, so the pending edit is dropped, not
        // posted, before the table is reread. Had grabaLinea thrown, this would not be reached and
        // the typed row would still be there.
        l.cancel();
        l.refresh();
        // The reread may move the cursor, and a new line has only now got its number.
        l.locate(QStringLiteral("Numlin"), numlin);
        return true;
    } catch (const engine::DbError&) {
        mensajeError(QStringLiteral("error al grabar linea"));
        return false;
    }
}

void Tdlgcom1::focusAfterRefusal() { ref->setFocus(Qt::OtherFocusReason); }
