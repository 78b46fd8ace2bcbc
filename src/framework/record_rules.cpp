/*
 * Gathers the rules that record windows share over a table: when a dialog may close, how engine
 * errors reach the user, and where a cursor or a new code starts. cierraficha and protegido turn
 * engine::Abort and engine::DbError into false, so callers only test a bool.
 */
#include "framework/record_rules.h"

#include "core/message_service.h"
#include "engine/database.h"

#include <QWidget>

bool cierraficha(bool aceptado, engine::Table& table)
{
    if (aceptado) {
        try {
            table.post();
            return true;
        } catch (const engine::Abort&) {
            return false;
        } catch (const engine::DbError& error) {
            mensajeError(error.error().displayText());
            return false;
        }
    }
    // An edit that was opened but never changed is dropped without a question.
    if (table.isEditing() && table.modified() &&
        !pregunta(QStringLiteral("¿ Cancelar edición ?"), QStringLiteral("Atención"), MessageButton::Yes))
        return false;
    table.cancel();
    return true;
}

bool protegido(const std::function<void()>& orden)
{
    try {
        orden();
        return true;
    } catch (const engine::Abort&) {
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
    return false;
}

bool cierrafichausuario(bool aceptado, engine::Table& table) { return cierraficha(aceptado, table); }

void ajustafinal(engine::Table& table)
{
    if (!table.eof())
        return;
    // One step back and one forward tests again whether the cursor ends up at the end; only then
    // does it stay one row back.
    table.prior();
    table.next();
    if (table.eof())
        table.prior();
}

bool controlprevio(QWidget* control, const QString& nombre)
{
    if (!control)
        return false;
    QWidget* window = control->window();
    QWidget* w = window;
    // The tab chain is a ring; walk it once from the window's first control.
    for (int guard = 0; guard < 10000; ++guard) {
        w = w->nextInFocusChain();
        // Reaching control first, or coming round to the window, means the name does not come
        // earlier.
        if (!w || w == window || w == control)
            return false;
        if (w->objectName() == nombre)
            return true;
    }
    return false;
}

qlonglong siguientecodigo(engine::Table& table, const QString& campo)
{
    return static_cast<qlonglong>(table.database().highestKeyEver(table.tableName(), campo)) + 1;
}
