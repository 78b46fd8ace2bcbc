/*
 * Tells whether a worker has yet to finish and waits for it in a nested event loop; null counts as
 * ended.
 */
#include "backup/ui/hilo_trabajo.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

bool hiloEnCurso(const QThread *hilo) { return hilo && !hilo->isFinished(); }

void esperaHilo(QThread *hilo) {
    if (!hilo)
        return;
    QEventLoop bucle;
    QObject::connect(hilo, &QThread::finished, &bucle, &QEventLoop::quit);
    if (!hilo->isFinished())
        bucle.exec();
    QCoreApplication::sendPostedEvents();
}
