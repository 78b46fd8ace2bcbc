/*
 * Writes text cut to its field, and keeps a row's values so that it can be appended again.
 */
#include "data/filas.h"

#include "engine/table.h"

void ponTexto(engine::Table& tabla, const QString& campo, const QString& texto) { ponTexto(tabla.field(campo), texto); }

void ponTexto(engine::Field& campo, const QString& texto)
{
    // A size of 0 means no limit, so the text goes in whole.
    campo.setValue(campo.size() > 0 ? texto.left(campo.size()) : texto);
}

FilaInsertada::FilaInsertada(engine::Table& tabla)
{
    for (int i = 0; i < tabla.fieldCount(); ++i) {
        const engine::Field& campo = tabla.field(i);
        // Null fields are left out and stay as append leaves them.
        if (campo.isStored() && campo.kind() != engine::FieldKind::AutoInc && !campo.isNull())
            m_valores.emplace_back(i, campo.value());
    }
}

void FilaInsertada::reinserta(engine::Table& tabla) const
{
    if (tabla.isEditing())
        return;
    tabla.append();
    for (const auto& [campo, valor] : m_valores)
        tabla.field(campo).setValue(valor);
}
