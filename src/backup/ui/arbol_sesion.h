#pragma once

#include <QDialog>

#include <functional>

class Grabadora;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Archivos y carpetas. Ver y extraer. (Doble Clic para extraer)": the folders and files of the
// session imported into the writer's layout; a file can be copied out of the session.
class TfrmTree : public QDialog {
    Q_OBJECT
public:
    // carpetaTrabajo: where a file name typed without a folder is extracted.
    TfrmTree(Grabadora &grabadora, QString carpetaTrabajo, QWidget *parent = nullptr);

    // The folder "Msg" extracts every listed file into; empty when the user cancels. Replaceable by tests.
    std::function<QString(QWidget *)> eligeCarpeta;

    QTreeWidget *arbol() const { return m_tvDir; }
    QTreeWidget *rejilla() const { return m_fl; }
    // Lists the folder of a tree node in the grid.
    void muestraCarpeta(QTreeWidgetItem *nodo);
    // A double click on a grid row: a file is extracted where the user types.
    void extraeFila(QTreeWidgetItem *fila);
    // The panel "Msg": every file of the grid into a folder the user picks.
    void extraeTodo();

private:
    Grabadora &m_grabadora;
    QString m_carpetaTrabajo;
    QString m_carpeta; // the layout folder listed
    QTreeWidget *m_tvDir;
    QTreeWidget *m_fl;
    QPushButton *m_msg;
};

// A folder chooser on the platform's dialog.
QString eligeCarpetaExtraccion(QWidget *parent);
