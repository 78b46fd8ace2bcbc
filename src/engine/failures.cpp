#include "engine/failures.h"

namespace engine {

QString failureText(Failure failure, const QString& place)
{
    switch (failure) {
    case Failure::Other:
        return {};
    case Failure::Busy:
        return QStringLiteral("Otro programa o puesto está grabando en %1 y no deja grabar ahora. "
                              "Espere un momento y repita la operación.")
            .arg(place);
    case Failure::Deadlock:
        return QStringLiteral("Este puesto y otro esperaban el uno al otro para grabar en %1 y la operación se ha "
                              "anulado. Repita la operación.")
            .arg(place);
    case Failure::Conflict:
        return QStringLiteral("Otro puesto ha cambiado a la vez los mismos datos en %1 y la operación se ha anulado. "
                              "Repita la operación.")
            .arg(place);
    case Failure::Damaged: {
        QString text = QStringLiteral("%1 está dañado o no es una base de datos. No siga trabajando con él: "
                                      "restaure la última copia de seguridad o avise al servicio técnico.")
                           .arg(place);
        text[0] = text[0].toUpper();
        return text;
    }
    case Failure::ReadOnly:
        return QStringLiteral("No se puede grabar en %1: solo admite lectura. Pida permiso de escritura sobre él (o "
                              "quite la protección contra escritura del disco) y repita la operación.")
            .arg(place);
    case Failure::CannotOpen:
        return QStringLiteral("No se puede abrir %1: no existe o no se puede llegar a él. Compruebe que existe y que "
                              "el disco, la unidad de red o el servidor están conectados.")
            .arg(place);
    case Failure::DiskFull:
        return QStringLiteral("No queda espacio en el disco para grabar en %1. Libere espacio en ese disco y repita "
                              "la operación.")
            .arg(place);
    case Failure::InputOutput:
        return QStringLiteral("Ha fallado la lectura o la grabación en %1. Compruebe el disco o la conexión de red y "
                              "repita la operación; si vuelve a ocurrir, avise al servicio técnico.")
            .arg(place);
    case Failure::ConnectionLost:
        return QStringLiteral("Se ha perdido la conexión con %1. Compruebe la red y que el servidor está en marcha, "
                              "y vuelva a abrir el programa.")
            .arg(place);
    case Failure::ServerUnavailable:
        return QStringLiteral("El servidor de base de datos no admite más conexiones ahora (%1). Espere un momento y "
                              "vuelva a intentarlo.")
            .arg(place);
    }
    return {};
}

Error failureError(Failure failure, const QString& place, const QString& databaseText, const QString& sql)
{
    Error e;
    e.codes = {static_cast<int>(ErrorCode::General)};
    e.sql = sql;
    if (failure == Failure::Other) {
        e.message = databaseText;
        return e;
    }
    e.message = failureText(failure, place);
    e.detail = databaseText;
    return e;
}

} // namespace engine
