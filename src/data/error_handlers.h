#pragma once

#include "engine/table.h"

// The engine-error events of the data modules. Each gets the dataset and the error and answers
// what the dataset does next. Messages go through the message service.

// NAME in the messages: the table's file name before its first dot, in capitals.
QString nombreTablaError(const engine::Table& table);

// What the office is told of a row another user is editing: "Error en la tabla NAME" /
// "Registro está bloqueado por otro usuario".
QString mensajeRegistroBloqueado(const engine::Table& table);

// 9729 on post: "Error en la tabla NAME" / "Código ya existe", then a silent abort.
engine::ErrorAction cliPostError(engine::Table& table, const engine::DbError& error);
// 10241 on edit or delete (and on the post of purchase invoices): "Error en la tabla NAME" /
// "Registro está bloqueado por otro usuario", then a silent abort.
engine::ErrorAction cliEditError(engine::Table& table, const engine::DbError& error);
// 9729 on a cash-book post: the next autonum, and the post again.
engine::ErrorAction caixaPostError(engine::Table& table, const engine::DbError& error);
// The same retry on the field clave.
engine::ErrorAction cobPostError(engine::Table& table, const engine::DbError& error);
// Lets every error pass.
engine::ErrorAction cobaPostError(engine::Table& table, const engine::DbError& error);
// 9729 on a course: "Código de empresa ya existe", then a silent abort.
engine::ErrorAction empresasPostError(engine::Table& table, const engine::DbError& error);
