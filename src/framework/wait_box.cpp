/*
 * Shows a small busy window while work runs on the same thread, and provides a wait cursor, each
 * tied to the life of an object. conAviso opens the window, runs the work and reports an engine
 * error as false.
 */
#include "framework/wait_box.h"

#include "core/message_service.h"
#include "engine/errors.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

Tmsgaviso::Tmsgaviso(const QString& texto, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Espere un momento ..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(texto, this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    auto* busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("dibujo"));
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    layout->addWidget(m_label);
    layout->addWidget(busy);
    setMinimumWidth(360);
    show();
    // The work holds up the event loop, so pending events are handled here to get the box drawn
    // first.
    QApplication::processEvents();
}

Tmsgaviso::~Tmsgaviso() { close(); }

void Tmsgaviso::setTexto(const QString& texto)
{
    m_label->setText(texto);
    QApplication::processEvents();
}

bool conAviso(const QString& texto, QWidget* parent, const std::function<void()>& trabajo)
{
    Tmsgaviso espera(texto, parent);
    try {
        trabajo();
    } catch (const engine::DbError& error) {
        // Closed first, so the wait box is gone before the error message appears.
        espera.close();
        mensajeError(error.error().displayText());
        return false;
    }
    return true;
}

CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }

// Override cursors stack, so nested waits need one restore each.
CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }
