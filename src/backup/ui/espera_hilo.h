#pragma once

class QThread;

// Waits for a worker thread to end while the window's events keep flowing (the worker's questions
// and messages need them), then delivers what the worker queued for the window.
void esperaHilo(QThread *hilo);
