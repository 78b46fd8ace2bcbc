/*
 * Gives the dialogs of documents with lines their buttons and the steps for numbering, deleting
 * and filling a line. The grid's requests go through the buttons, so keyboard and mouse share one
 * handler and one enabled state. The table helpers work on the row the cursor stands on and leave
 * posting or deleting it to the caller.
 */
#include "backoffice/ui/lineas_documento.h"

#include "core/message_service.h"
#include "data/globales.h"
#include "data/helpers_dialogos.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "framework/elecciones.h"
#include "framework/record_rules.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

BotonesLineas botonesLineas(QWidget* dialogo, DataGrid* rejilla, const std::function<void()>& mas,
                            const std::function<void()>& menos, const std::function<void()>& editar)
{
    // The dialog is both parent and connection context, so the buttons die with it and no handler
    // runs after it is gone.
    const auto boton = [dialogo](const char* nombre, const QString& pista, QStyle::StandardPixmap icono,
                                 const std::function<void()>& orden) {
        auto* b = new QToolButton(dialogo);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(pista);
        b->setIcon(dialogo->style()->standardIcon(icono));
        // Clicking a button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QToolButton::clicked, dialogo, orden);
        return b;
    };
    BotonesLineas botones;
    botones.mas = boton("mas", QStringLiteral("Añadir línea"), QStyle::SP_FileIcon, mas);
    botones.menos = boton("menos", QStringLiteral("Borrar línea"), QStyle::SP_TrashIcon, menos);
    botones.editar = boton("editar", QStringLiteral("Editar línea"), QStyle::SP_FileDialogDetailedView, editar);
    // Disabling a button is therefore enough to block its key in the grid too.
    const auto siHabilitado = [](QToolButton* b) {
        return [b] {
            if (b->isEnabled())
                b->click();
        };
    };
    QObject::connect(rejilla, &DataGrid::insertRequested, dialogo, siHabilitado(botones.mas));
    QObject::connect(rejilla, &DataGrid::deleteRequested, dialogo, siHabilitado(botones.menos));
    QObject::connect(rejilla, &DataGrid::openRequested, dialogo, siHabilitado(botones.editar));
    return botones;
}

QHBoxLayout* filaBotonesLineas(const BotonesLineas& botones, QWidget* navegador)
{
    auto* fila = new QHBoxLayout();
    for (QToolButton* b : {botones.mas, botones.menos, botones.editar})
        fila->addWidget(b);
    fila->addSpacing(8);
    fila->addWidget(navegador);
    fila->addStretch(1);
    return fila;
}

void anadeLineaNueva(engine::Table& lineas, const QVariant& iva)
{
    double ultima = 0;
    if (!lineas.isEmpty()) {
        lineas.last();
        ultima = lineas.field(QStringLiteral("Numlin")).asFloat();
    }
    lineas.append();
    lineas.field(QStringLiteral("Numlin")).setValue(ultima + 1);
    lineas.field(QStringLiteral("Cantidad")).setValue(0);
    lineas.field(QStringLiteral("Iva")).setValue(iva);
}

std::optional<double> lineaConfirmadaParaBorrar(engine::Table& lineas)
{
    ajustafinal(lineas);
    // The empty check comes first, so that nothing is asked when there is no line to delete.
    if (lineas.isEmpty() || !confirmaborrado())
        return std::nullopt;
    return lineas.field(QStringLiteral("Numlin")).asFloat();
}

void ponCampoLinea(engine::Table& lineas, const QString& campo, const QVariant& valor)
{
    // The error ends here with its message, so the caller goes on with its next statement.
    try {
        lineas.field(campo).setValue(valor);
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
}

void eligeArticuloDeLinea(engine::Table& lineas)
{
    const QVariant elegido = eleccion::articulo();
    if (elegido.isNull())
        return;
    ponCampoLinea(lineas, QStringLiteral("Ref"), elegido);
    // The browser returns only the reference; the name is read from the session once it has
    // closed.
    ponCampoLinea(lineas, QStringLiteral("Concepto"), sesion().nombrearticuloseleccionado);
}
