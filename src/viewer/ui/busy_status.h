#pragma once

#include <QApplication>
#include <QLabel>

// Shows the hourglass and a status text while an engine step runs, and puts both back after.
class BusyStatus {
public:
    BusyStatus(QLabel* panel, const QString& text) : m_panel(panel), m_before(panel->text())
    {
        if (!text.isNull()) {
            m_panel->setText(text);
            m_panel->repaint();
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyStatus()
    {
        QApplication::restoreOverrideCursor();
        m_panel->setText(m_before);
    }
    BusyStatus(const BusyStatus&) = delete;
    BusyStatus& operator=(const BusyStatus&) = delete;

private:
    QLabel* m_panel;
    QString m_before;
};
