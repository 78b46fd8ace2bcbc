#pragma once

#include "engine/table.h"

#include <functional>

class QDialog;
class QWidget;

// The close rule of every record dialog over a table: accepted, the row is posted (a failed post
// keeps the dialog open; the table's error events have told the user); otherwise, with unsaved
// changes, "¿ Cancelar edición ?" decides; the edit is cancelled when the dialog may close.
bool cierraficha(bool aceptado, engine::Table& table);
// The same rule for the users' dialog.
bool cierrafichausuario(bool aceptado, engine::Table& table);
// Runs a command of a window; an engine error is told to the user, an abort (already told) is
// not. False when the command failed.
bool protegido(const std::function<void()>& orden);
// Steps back from the end of the table before an edit or a delete that starts from a grid.
void ajustafinal(engine::Table& table);
// Whether a control named `nombre` comes before `control` in the tab order of its window.
bool controlprevio(QWidget* control, const QString& nombre);
// A new numeric code: the highest the table has ever given + 1, so a deleted code never returns.
qlonglong siguientecodigo(engine::Table& table, const QString& campo);
