#pragma once

#include "framework/browse_window.h"

#include <QStyle>
#include <QWidget>

#include <functional>

class QAction;
class QToolBar;

namespace engine {
class Cursor;
class DataSource;
} // namespace engine

// A child window over one dataset that is not a search browser (the cash book of a day, the
// pending charges of a student...): a toolbar with the window's own commands and the four moves,
// a read-only grid, and the rights of the option it was opened with. The window's placement and
// the grid's layout are kept per window class; it is freed when closed.
class VentanaRejilla : public QWidget {
    Q_OBJECT
public:
    explicit VentanaRejilla(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~VentanaRejilla() override;

    QToolBar* barra = nullptr;
    DataGrid* DBGrid1 = nullptr;

    const OpcionesVentana& opciones() const { return m_opciones; }
    // Closes the window (its MDI frame when it has one).
    void cierraVentana();

protected:
    // The grid over the dataset with the designed columns (or those the user left last time),
    // and the stored placement of the window.
    void configuraRejilla(engine::DataSource* fuente, const GridLayout& columnas);
    // A toolbar button of the window's own.
    QAction* accion(const char* nombre, const QString& pista, QStyle::StandardPixmap icono);
    // "Principio", "Anterior", "Siguiente", "Final" over the dataset the getter gives.
    void anadeNavegador(std::function<engine::Cursor*()> dataset);

    // True when the user holds the right (a letter of "VMFBI") of the window's option; a window
    // opened without an option holds every right.
    bool derecho(const QString& letra) const;
    // Runs an operation, showing the engine's error when it fails (an aborted one stays silent).
    void ejecuta(const std::function<void()>& operacion);

    // Called once when the window closes, before its settings are stored: datasets go back to
    // how other windows expect them.
    virtual void alCerrar() {}
    // Runs alCerrar and stores the settings, once; a subclass calls it from its destructor too,
    // for a window freed without being closed.
    void cierraUnaVez();

    void closeEvent(QCloseEvent* event) override;

private:

    OpcionesVentana m_opciones;
    bool m_cerrada = false;
};
