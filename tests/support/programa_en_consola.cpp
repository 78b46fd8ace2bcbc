/*
 * Builds the environment for a child program and runs it until an expected text appears on its
 * standard error. The result is a string in each case: what was read so far on a timeout or early
 * exit, or the process's own error message if it does not start.
 */
#include "support/programa_en_consola.h"

#include <QDeadlineTimer>
#include <QProcess>

QProcessEnvironment entornoDePrueba(const QString &raiz, const QString &config, const QString &usuario, const QString &ejecucion) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("PUMBREL_DIR"), raiz);
    entorno.insert(QStringLiteral("PUMBREL_CONFIG_DIR"), config);
    entorno.insert(QStringLiteral("PUMBREL_TEMP_DIR"), usuario);
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), ejecucion);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QStringLiteral("PUMBREL_MENSAJES_CONSOLA"), QStringLiteral("1"));
    return entorno;
}

QString esperaQueDiga(const QString &programa, const QProcessEnvironment &entorno, const QString &texto, int esperaMs) {
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setReadChannel(QProcess::StandardError);
    proceso.start(programa, {});
    if (!proceso.waitForStarted(10000))
        return proceso.errorString();
    QString dicho;
    const QDeadlineTimer plazo(esperaMs);
    // waitForReadyRead also returns false when the process ends, so an early exit stops the loop
    // before the deadline.
    while (!dicho.contains(texto) && !plazo.hasExpired() && proceso.waitForReadyRead(static_cast<int>(plazo.remainingTime())))
        dicho += QString::fromUtf8(proceso.readAllStandardError());
    proceso.kill();
    proceso.waitForFinished(10000);
    // Picks up output that arrived between the last read and the kill.
    return dicho + QString::fromUtf8(proceso.readAllStandardError());
}
