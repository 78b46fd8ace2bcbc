#include "shell/ui/main_window.h"

#include "core/message_service.h"
#include "framework/openers.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>

Twndprincipal::Twndprincipal()
{
    setWindowTitle(captionBase());
    m_area = new QMdiArea(this);
    m_area->setBackground(QColor(166, 202, 240));
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_area);
    setAreaMdi(m_area);
    m_estado = new QLabel(this);
    statusBar()->addWidget(m_estado, 1);
    creaMenuVentana();
    resize(1024, 700);
}

Twndprincipal::~Twndprincipal()
{
    if (areaMdi() == m_area)
        setAreaMdi(nullptr);
}

void Twndprincipal::creaMenuVentana()
{
    m_ventana = menuBar()->addMenu(QStringLiteral("&Ventana"));
    m_ventana->setObjectName(QStringLiteral("Ventana1"));
    m_ventana->addAction(QStringLiteral("Mosaico vertical"), m_area, &QMdiArea::tileSubWindows);
    m_ventana->addAction(QStringLiteral("Mosaico horizontal"), this, [this] {
        const QList<QMdiSubWindow*> windows = m_area->subWindowList();
        if (windows.isEmpty())
            return;
        const int height = m_area->viewport()->height() / static_cast<int>(windows.size());
        int y = 0;
        for (QMdiSubWindow* w : windows) {
            w->showNormal();
            w->setGeometry(0, y, m_area->viewport()->width(), height);
            y += height;
        }
    });
    m_ventana->addAction(QStringLiteral("Cascada"), m_area, &QMdiArea::cascadeSubWindows);
    m_ventana->addAction(QStringLiteral("Organizar"), m_area, &QMdiArea::tileSubWindows);
    m_ventana->addAction(QStringLiteral("Minimizar todas"), this, [this] {
        for (QMdiSubWindow* w : m_area->subWindowList())
            w->showMinimized();
    });
    m_ventana->addAction(QStringLiteral("Maximizar todas"), this, [this] {
        for (QMdiSubWindow* w : m_area->subWindowList())
            w->showNormal();
    });
    m_ventana->addAction(QStringLiteral("Cerrar todas"), m_area, &QMdiArea::closeAllSubWindows);
    m_ventana->addSeparator();
}

void Twndprincipal::ponCaption(const QString& codigo, const QString& nombre)
{
    if (codigo.isEmpty())
        setWindowTitle(captionBase());
    else
        setWindowTitle(captionBase() + QStringLiteral(" [") + codigo + QLatin1Char(' ') + nombre + QLatin1Char(']'));
}

void Twndprincipal::ponEstado(const QString& texto) { m_estado->setText(texto); }

void Twndprincipal::closeEvent(QCloseEvent* event)
{
    if (!pregunta(QStringLiteral("¿Terminar ahora la ejecución de la aplicación?"), QStringLiteral("Atención"),
                  MessageButton::No)) {
        event->ignore();
        return;
    }
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        event->ignore(); // a window refused to close (its record is being edited)
        return;
    }
    event->accept();
}
