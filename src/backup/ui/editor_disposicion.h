#pragma once

#include <QDialog>

class Grabadora;
class QTreeWidget;
class QTreeWidgetItem;

// "Eliminar archivos o carpetas": the layout about to be burnt, from which files and folders can
// be taken out; the burn goes on with what is left.
class TfrmDiscLayout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDiscLayout(Grabadora &grabadora, QWidget *parent = nullptr);

    QTreeWidget *arbol() const { return m_tvDir; }
    QTreeWidget *rejilla() const { return m_fl; }
    void muestraCarpeta(QTreeWidgetItem *nodo);
    // The grid's "Borrar": the current file row out of the layout.
    void borraArchivo();
    // The tree's "Borrar": the selected folder out of the layout.
    void borraCarpeta();
    // "Refrescar": the tree built again.
    void refresca();

private:
    Grabadora &m_grabadora;
    QString m_carpeta;
    QTreeWidget *m_tvDir;
    QTreeWidget *m_fl;
};
