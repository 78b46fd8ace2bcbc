#pragma once

#include <QDialog>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// "Informes": the predefined listings in two levels, the groups of infor.DB and, under each, the
// listings of infor1.DB. A double click on a listing runs its code: the range dialog of a table or
// another part's window, opened modally; a group, or a listing without a known code, does nothing.
class Tdlginformes : public QDialog {
    Q_OBJECT
public:
    explicit Tdlginformes(QWidget* parent = nullptr);

    QToolBar* barra = nullptr;
    QAction* salir = nullptr;
    QTreeWidget* arbol = nullptr;

    void arbolDblClick(QTreeWidgetItem* nodo);
    // The listing code of a second-level node; empty for a group.
    static QString codigoDe(const QTreeWidgetItem* nodo);

private:
    void llenaArbol();
};

// Registers "Tdlginformes" for the main window's "Informes Predefinidos".
void registraListadosPredefinidos();
