/*
 * Turns a typed or picked code into a call to the window's aplica function, and keeps the code,
 * its name and the list in step. Typing, F2 and the pick button all end in codprovExit, which
 * tells apart all rows, the code already showing, an unknown code and a new one. m_codigo holds
 * the last code applied. The constructor applies nothing, so nomprov stays blank until btodosClick
 * or codprovExit has run.
 */
#include "framework/filtro_codigo.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "engine/values.h"
#include "framework/code_lookup.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

FiltroCodigo::FiltroCodigo(Opciones opciones, QWidget* parent) : QWidget(parent), m_opciones(std::move(opciones))
{
    codprov = new QLineEdit(this);
    codprov->setObjectName(QStringLiteral("codprov"));
    codprov->setToolTip(m_opciones.pistaCodigo);
    codprov->setMaxLength(7);
    codprov->setMaximumWidth(80);
    codprov->installEventFilter(this);
    nomprov = new QLineEdit(this);
    nomprov->setObjectName(QStringLiteral("nomprov"));
    nomprov->setReadOnly(true);
    nomprov->setFocusPolicy(Qt::NoFocus);
    const auto boton = [this](const char* nombre, const QString& pista, QStyle::StandardPixmap icono) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(pista);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    bproveedor = boton("bproveedor", m_opciones.pistaElegir, QStyle::SP_FileDialogContentsView);
    btodos = boton("btodos", m_opciones.pistaTodos, QStyle::SP_DialogResetButton);
    bsalir = boton("bsalir", QStringLiteral("Salir"), QStyle::SP_DialogCloseButton);
    connect(bproveedor, &QToolButton::clicked, this, &FiltroCodigo::bproveedorClick);
    connect(btodos, &QToolButton::clicked, this, &FiltroCodigo::btodosClick);
    connect(bsalir, &QToolButton::clicked, this, &FiltroCodigo::salir);
    // Enter checks nothing itself: the code is checked when the focus leaves codprov for the list.
    connect(codprov, &QLineEdit::returnPressed, this, &FiltroCodigo::haciaLista);

    m_fila = new QHBoxLayout(this);
    m_fila->setContentsMargins(0, 0, 0, 0);
    m_fila->addWidget(new QLabel(m_opciones.etiqueta, this));
    m_fila->addWidget(codprov);
    m_fila->addWidget(bproveedor);
    m_fila->addWidget(nomprov, 1);
    m_fila->addWidget(btodos);
    m_fila->addWidget(bsalir);
}

std::function<std::optional<QString>(double)> FiltroCodigo::nombreEn(const QString& dataset)
{
    // The dataset is found by name at each call, so no reference to it is kept. A row whose NOMBRE
    // is null counts as unknown.
    return [dataset](double codigo) -> std::optional<QString> {
        const QVariant nombre =
            dm1()->dataset(dataset).lookup({QStringLiteral("CODIGO")}, {codigo}, QStringLiteral("NOMBRE"));
        return nombre.isNull() ? std::nullopt : std::optional<QString>(nombre.toString());
    };
}

// Inserted just before bsalir, so controls added one after another appear in the order of the
// calls.
void FiltroCodigo::anade(QWidget* control) { m_fila->insertWidget(m_fila->indexOf(bsalir), control); }

void FiltroCodigo::btodosClick()
{
    // The list goes first: if aplica throws, m_codigo still holds the code applied before.
    m_opciones.aplica(0);
    m_codigo = 0;
    codprov->setText(QStringLiteral("0"));
    nomprov->setText(m_opciones.todos);
}

bool FiltroCodigo::codprovExit()
{
    const double codigo = m_opciones.lee(codprov->text());
    // Tested before the comparison with m_codigo, so 0 applies again even when every row already
    // shows.
    if (codigo == 0) {
        btodosClick();
        return true;
    }
    if (codigo == m_codigo) { // already showing: the list keeps its place
        codprov->setText(engine::variantToText(codigo));
        return true;
    }
    // With 5 showing and 12 typed, the name of 12 is asked for first. If there is none, m_codigo
    // stays 5 and aplica is not called.
    const std::optional<QString> nombre = m_opciones.nombre(codigo);
    if (!nombre) {
        mensajeError(m_opciones.inexistente);
        return false;
    }
    m_opciones.aplica(codigo);
    m_codigo = codigo;
    codprov->setText(engine::variantToText(codigo));
    nomprov->setText(*nombre);
    return true;
}

void FiltroCodigo::bproveedorClick()
{
    const QVariant elegido = m_opciones.elige();
    if (elegido.isNull()) {
        codprov->setFocus(Qt::OtherFocusReason);
        return;
    }
    codprov->setText(engine::variantToText(elegido));
    // When the focus then moves to the list, codprovExit runs again for the same code and stops at
    // the comparison with m_codigo, so a code other than 0 is not applied twice.
    if (codprovExit())
        Q_EMIT haciaLista();
}

bool FiltroCodigo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != codprov)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        bproveedorClick();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(event)->reason();
        // A popup or another window taking the focus is not leaving the filter.
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason && !codprovExit())
            devuelveFoco(codprov);
    }
    // The FocusOut is passed on even after a refusal, so that the line edit still does its own
    // work for it.
    return QWidget::eventFilter(watched, event);
}
