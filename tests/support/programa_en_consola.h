#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment of one of our programs started by a test: its data root, settings, user and
// runtime folders, the offscreen platform, and its messages on the console
// (PUMBREL_MENSAJES_CONSOLA) instead of message boxes.
QProcessEnvironment entornoDePrueba(const QString &raiz, const QString &config, const QString &usuario, const QString &ejecucion);

// Starts `programa`, waits at most `esperaMs` until its error output says `texto`, then ends it:
// everything it said there.
QString esperaQueDiga(const QString &programa, const QProcessEnvironment &entorno, const QString &texto, int esperaMs = 30000);
