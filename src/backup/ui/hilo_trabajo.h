#pragma once

class QThread;

// The worker thread of the window's controllers: whether it still runs, and waiting for it while
// the window's events keep flowing (the worker's questions to the user need them).
bool hiloEnCurso(const QThread *hilo);
void esperaHilo(QThread *hilo);
