#pragma once

#include "backup/grabadora.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The folders of a writer's layout as a tree under the node "CDROOT" (the layout's root "/"); each
// node keeps its layout path. The root is selected.
void llenaArbolDisposicion(QTreeWidget &arbol, const Grabadora &grabadora);
// The layout path of a node of that tree ("/" for CDROOT).
QString rutaNodo(const QTreeWidgetItem *nodo);
// The layout path of an entry of the folder carpeta.
QString rutaEntrada(const QString &carpeta, const QString &nombre);

class QDialog;
class QVBoxLayout;

// The folder tree "tvDir" beside the entry grid "fl" that the session browser and the layout
// editor share, made in a splitter at the top of columna.
struct ArbolYRejilla {
    QTreeWidget *arbol;
    QTreeWidget *rejilla;
};
ArbolYRejilla creaArbolYRejilla(QDialog &dialogo, QVBoxLayout &columna, const QStringList &cabeceras,
                                const QList<int> &anchos);
// A grid row for a layout entry; it keeps the entry's name and kind.
QTreeWidgetItem *anadeFilaEntrada(QTreeWidget &rejilla, const QStringList &celdas, const EntradaDisposicion &entrada);
QString nombreFila(const QTreeWidgetItem *fila);
bool filaEsCarpeta(const QTreeWidgetItem *fila);
