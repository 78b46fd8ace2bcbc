/*
 * Keeps the strip and the range of the window's table in step both ways. A tab change goes through
 * aplica to the table, and a reset of the grid's model comes back through sigueRango. Each
 * direction holds off the other while it works.
 */
#include "academic/ui/tira_letras.h"

#include "core/message_service.h"
#include "engine/table.h"
#include "framework/browse_window.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

TiraLetras::TiraLetras(Twndbrowers* ventana, int indiceNombre, Alfabeto alfabeto)
    : QTabBar(ventana), m_ventana(ventana), m_indiceNombre(indiceNombre)
{
    setObjectName(QStringLiteral("TabSet1"));
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    setUsesScrollButtons(true);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 14px; padding: 2px 4px; }"
                                 "QTabBar::tab:selected { background: red; color: white; }"));
    // Added before the connection, since the first tab becomes current at once and would otherwise
    // call aplica during construction.
    for (const QString& pestana : pestanasLetra(alfabeto))
        addTab(pestana);
    connect(this, &QTabBar::currentChanged, this, &TiraLetras::aplica);
    if (TableModel* modelo = ventana->DBGrid1->tableModel())
        connect(modelo, &QAbstractItemModel::modelReset, this, &TiraLetras::sigueRango);
}

void TiraLetras::aplica(int pestana)
{
    engine::Table* tabla = m_ventana->table();
    if (!tabla)
        return;
    // Changing the index or range can reset the model; the flag keeps sigueRango from jumping to
    // "*" midway. It is restored on every way out.
    const QScopedValueRollback aplicando(m_aplicando, true);
    // The index goes first, as a range applies to the key of the active index.
    m_ventana->seleccionaIndice(m_indiceNombre);
    const std::optional<RangoTexto> rango = rangoPestana(tabText(pestana));
    try {
        if (rango)
            tabla->setRange({rango->desde}, {rango->hasta});
        else
            tabla->cancelRange();
    } catch (const engine::Abort&) {
    } catch (const engine::DbError& error) {
        mensajeError(error.error().displayText());
    }
}

void TiraLetras::sigueRango()
{
    const engine::Table* tabla = m_ventana->table();
    if (m_aplicando || !tabla || tabla->hasRange() || currentIndex() == 0)
        return;
    // Without it, moving to "*" would run aplica and put the name index over the one just chosen.
    const QSignalBlocker quieto(this);
    setCurrentIndex(0);
}
