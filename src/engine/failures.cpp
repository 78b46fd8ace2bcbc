/*
 * Turns a kind of database failure into the Spanish text the user reads and wraps it in an engine
 * Error. failureError takes its message from failureText, which fills the place into the sentence
 * chosen by textOf. Failure::Other has no sentence, so there the database's own text becomes the
 * message.
 */
#include "engine/failures.h"

namespace engine {

namespace {

// What the office reads for each failure, %1 the place.
const char* textOf(Failure failure)
{
    // Every sentence holds %1 exactly once, as the single arg() in failureText needs. Null stands
    // for "no sentence of ours".
    switch (failure) {
    case Failure::Other:
        return nullptr;
    case Failure::Busy:
        return "Otro programa o puesto está grabando en %1 y no deja grabar ahora. Espere un momento y repita la "
               "operación.";
    case Failure::Deadlock:
        return "Este puesto y otro esperaban el uno al otro para grabar en %1 y la operación se ha anulado. Repita la "
               "operación.";
    case Failure::Conflict:
        return "Otro puesto ha cambiado a la vez los mismos datos en %1 y la operación se ha anulado. Repita la "
               "operación.";
    case Failure::Damaged:
        return "%1 está dañado o no es una base de datos. No siga trabajando con él: restaure la última copia de "
               "seguridad o avise al servicio técnico.";
    case Failure::ReadOnly:
        return "No se puede grabar en %1: solo admite lectura. Pida permiso de escritura sobre él (o quite la "
               "protección contra escritura del disco) y repita la operación.";
    case Failure::CannotOpen:
        return "No se puede abrir %1: no existe o no se puede llegar a él. Compruebe que existe y que el disco, la "
               "unidad de red o el servidor están conectados.";
    case Failure::DiskFull:
        return "No queda espacio en el disco para grabar en %1. Libere espacio en ese disco y repita la operación.";
    case Failure::InputOutput:
        return "Ha fallado la lectura o la grabación en %1. Compruebe el disco o la conexión de red y repita la "
               "operación; si vuelve a ocurrir, avise al servicio técnico.";
    case Failure::ConnectionLost:
        return "Se ha perdido la conexión con %1. Compruebe la red y que el servidor está en marcha, y vuelva a abrir "
               "el programa.";
    case Failure::ServerUnavailable:
        return "El servidor de base de datos no admite más conexiones ahora (%1). Espere un momento y vuelva a "
               "intentarlo.";
    }
    return nullptr;
}

} // namespace

QString failureText(Failure failure, const QString& place)
{
    const char* text = textOf(failure);
    if (!text)
        return {};
    QString told = QString::fromUtf8(text).arg(place);
    // A sentence may open with the place, which is passed in lower case: "el fichero X" must
    // become "El fichero X está dañado". The other sentences already start with a capital. No
    // sentence is empty, so the first character exists.
    told[0] = told[0].toUpper();
    return told;
}

Error failureError(Failure failure, const QString& place, const QString& databaseText, const QString& sql)
{
    Error e;
    // A lost connection is the one failure with a code of its own; callers see the rest as
    // General.
    e.codes = {static_cast<int>(failure == Failure::ConnectionLost ? ErrorCode::ConnectionLost : ErrorCode::General)};
    e.sql = sql;
    // The detail stays empty here, otherwise displayText would show the same text twice. If
    // databaseText is empty too, the user sees "Error BDE #2101", the General code.
    if (failure == Failure::Other) {
        e.message = databaseText;
        return e;
    }
    e.message = failureText(failure, place);
    e.detail = databaseText;
    return e;
}

} // namespace engine
