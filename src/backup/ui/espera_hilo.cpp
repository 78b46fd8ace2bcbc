/*
 * Blocks its caller in a local event loop, connected to finished before the check so no ending is
 * missed.
 */
#include "backup/ui/espera_hilo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

void esperaHilo(QThread *hilo) {
    if (!hilo)
        return;
    QEventLoop bucle;
    QObject::connect(hilo, &QThread::finished, &bucle, &QEventLoop::quit);
    if (!hilo->isFinished())
        bucle.exec();
    QCoreApplication::sendPostedEvents();
}
