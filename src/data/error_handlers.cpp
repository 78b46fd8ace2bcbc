/*
 * Answers the errors the engine raises on posts and edits by returning what the table does next. A
 * handler that reacts to one error code returns Fail for the others. For its own code it either
 * tells the user and returns Abort, or raises the key field and returns Retry.
 */
#include "data/error_handlers.h"

#include "core/message_service.h"

namespace {

void stopBox(const QString& text)
{
    MessageService::instance().show(
        MessageRequest{text, QStringLiteral("Aviso"), MessageIcon::Error, MessageButton::Ok, MessageButton::Ok});
}

engine::ErrorAction retryWithNext(engine::Table& table, const engine::DbError& error, const QString& field)
{
    if (!error.is(engine::ErrorCode::KeyViolation))
        return engine::ErrorAction::Fail;
    // The reference reaches into the row being posted, so the new key is in place when the post is
    // tried again.
    engine::Field& f = table.field(field);
    // Adds one instead of looking up the highest key: a clash on 41 tries 42, and if that is taken
    // too, another call goes on to 43. Nothing here limits the number of tries.
    f.setValue(f.asFloat() + 1);
    return engine::ErrorAction::Retry;
}

} // namespace

QString nombreTablaError(const engine::Table& table)
{
    return engine::tableNameFromFile(table.tableName()).toUpper();
}

engine::ErrorAction cliPostError(engine::Table& table, const engine::DbError& error)
{
    if (!error.is(engine::ErrorCode::KeyViolation))
        return engine::ErrorAction::Fail;
    // The box must come before Abort, which ends the post without a message of its own.
    stopBox(QStringLiteral("Error en la tabla ") + nombreTablaError(table) + QStringLiteral("\nCódigo ya existe"));
    return engine::ErrorAction::Abort;
}

QString mensajeRegistroBloqueado(const engine::Table& table)
{
    return QStringLiteral("Error en la tabla ") + nombreTablaError(table) +
           QStringLiteral("\nRegistro está bloqueado por otro usuario");
}

engine::ErrorAction cliEditError(engine::Table& table, const engine::DbError& error)
{
    if (!error.is(engine::ErrorCode::RecordLocked))
        return engine::ErrorAction::Fail;
    stopBox(mensajeRegistroBloqueado(table));
    return engine::ErrorAction::Abort;
}

engine::ErrorAction caixaPostError(engine::Table& table, const engine::DbError& error)
{
    return retryWithNext(table, error, QStringLiteral("autonum"));
}

engine::ErrorAction cobPostError(engine::Table& table, const engine::DbError& error)
{
    return retryWithNext(table, error, QStringLiteral("clave"));
}

engine::ErrorAction cobaPostError(engine::Table&, const engine::DbError&) { return engine::ErrorAction::Fail; }

engine::ErrorAction empresasPostError(engine::Table&, const engine::DbError& error)
{
    if (!error.is(engine::ErrorCode::KeyViolation))
        return engine::ErrorAction::Fail;
    // Builds its own request because stopBox fixes the title to "Aviso".
    MessageService::instance().show(MessageRequest{QStringLiteral("Código de empresa ya existe"), QStringLiteral("Error"),
                                                   MessageIcon::Error, MessageButton::Ok, MessageButton::Ok});
    return engine::ErrorAction::Abort;
}
