/*
 * Funnels escaping exceptions into one helper that shows an error box and returns false; notify
 * wraps each event delivery in it and reports an event whose handler threw as handled.
 */
#include "backup/ui/error_inesperado.h"

#include "core/message_service.h"

#include <exception>

bool ejecutaProtegido(const std::function<void()> &trabajo) {
    try {
        trabajo();
        return true;
    } catch (const std::exception &error) {
        mensajeError(QString::fromUtf8(error.what()));
    } catch (...) {
        mensajeError(QStringLiteral("Error inesperado"));
    }
    return false;
}

bool AplicacionDivivi::notify(QObject *receptor, QEvent *evento) {
    bool resultado = false;
    if (!ejecutaProtegido([&] { resultado = QApplication::notify(receptor, evento); }))
        return true;
    return resultado;
}
