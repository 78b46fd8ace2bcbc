#pragma once

#include "framework/data_grid.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class MarginMenu;
class QToolBar;

// How a window was opened: the option title whose rights its commands check (empty: none), and
// whether it was opened to pick a row.
struct OpcionesVentana {
    QString opcion;
    bool seleccion = false;
};

// An entry of the index selector: its caption, the dataset's index ("" for the primary one), and
// whether the search box reads a number (code indexes) or a text.
struct IndiceBusqueda {
    QString titulo;
    QString indice;
    bool numerico = false;
    QString campo; // the column coloured as indexed
};

// The base of the browse windows: toolbar (Nuevo, Editar, Suprimir, Salir and a navigator), the
// search box "clave", the index selector "indice", the read-only grid and its popup menu. New,
// Edit, Delete and Print check the rights "M", "F", "B" and "I" of the window's option before
// running whatever a subclass does for them. In pick mode Enter or a double click stores the
// row's code in the selection variable and closes the window. The window opens on the search box;
// leaving it (Tab, Enter) goes to the grid; Esc closes the window.
class Twndbrowers : public QWidget {
    Q_OBJECT
public:
    explicit Twndbrowers(const OpcionesVentana& opciones, QWidget* parent = nullptr);
    ~Twndbrowers() override;

    const QString& opcion() const { return m_opciones.opcion; }
    bool modoSeleccion() const { return m_opciones.seleccion; }
    bool seleccionHecha() const { return m_picked; }
    engine::Table* table() const { return m_table; }

    DataGrid* DBGrid1 = nullptr;
    QLineEdit* clave = nullptr;
    QComboBox* indice = nullptr;
    QToolBar* tbopciones = nullptr;
    QAction* nuevo = nullptr;
    QAction* editar = nullptr;
    QAction* borrar = nullptr;
    QAction* salir = nullptr;
    MarginMenu* RxPopupMenu1 = nullptr;

    // The commands, each behind its right.
    void nuevoClick();
    void editarClick();
    void borrarClick();
    void salirClick();
    // Runs a print or preview command behind the right "I".
    void imprimir(const std::function<void()>& command);
    // Selects an entry of the index selector; a window with more to do on an order adds it.
    virtual void seleccionaIndice(int entry);
    virtual void siguienteIndice(); // F5

protected:
    // Called by subclasses once their widgets exist: the dataset, the grid's columns and the
    // index entries (the first is the code index, the second the name index).
    void configura(engine::DataSource* source, const GridLayout& columnas, const QVector<IndiceBusqueda>& indices);
    // Cancels any range, selects the first index (in pick mode the code or the name index) and
    // restores the stored placement.
    void preparaApertura();
    // The field that gets last code + 1 on New (numeric codes).
    void setCampoCodigo(const QString& campo) { m_campoCodigo = campo; }

    // What the commands do; subclasses replace them. The defaults follow the house rules.
    virtual void haceNuevo();
    virtual void haceEditar();
    virtual void haceBorrar();
    // Shows the record dialog over the current row (new or edited); nothing by default.
    virtual void abreFicha() {}
    // Writes the current row's code into the selection variable.
    virtual void guardaSeleccion() {}
    virtual void claveChange(const QString& texto);

    bool derecho(const QString& letra);
    void ejecuta(const std::function<void()>& command);
    void cierraVentana();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onOpenRequested();
    void guardaAjustes();
    QString claveAjustes() const;

    OpcionesVentana m_opciones;
    engine::DataSource* m_source = nullptr;
    engine::Table* m_table = nullptr;
    TableModel* m_model = nullptr;
    QVector<IndiceBusqueda> m_indices;
    GridLayout m_columnasDisenadas;
    QString m_campoCodigo;
    bool m_picked = false;
    bool m_settingsSaved = false;
};
