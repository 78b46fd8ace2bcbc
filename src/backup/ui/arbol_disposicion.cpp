/*
 * Builds the folder tree and entry grid and stores in their items what is needed to get back to
 * the layout. Tree nodes carry a full path, while grid rows carry a bare name and a folder flag. A
 * caller joins the listed folder's path and a row's name with `rutaEntrada`.
 */
#include "backup/ui/arbol_disposicion.h"

#include <QDialog>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Kept apart from Qt::UserRole, which already holds the row's name.
constexpr int rolCarpeta = Qt::UserRole + 1;

// Goes down depth first. A child's path must be set before the recursive call, which reads it back
// through `rutaNodo`.
void AddFolderNodes(QTreeWidgetItem &nodo, const Grabadora &grabadora) {
    const QString ruta = rutaNodo(&nodo);
    for (const EntradaDisposicion &e : grabadora.entradas(ruta)) {
        if (!e.esCarpeta)
            continue;
        auto *hijo = new QTreeWidgetItem(&nodo, {e.nombre});
        hijo->setData(0, Qt::UserRole, rutaEntrada(ruta, e.nombre));
        AddFolderNodes(*hijo, grabadora);
    }
}

} // namespace

// The root already ends in a slash: "/" and "a" give "/a", while "/a" and "b" give "/a/b".
QString rutaEntrada(const QString &carpeta, const QString &nombre) {
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta + nombre : carpeta + QLatin1Char('/') + nombre;
}

// A null node, or one without a stored path, counts as the root.
QString rutaNodo(const QTreeWidgetItem *nodo) {
    const QString ruta = nodo ? nodo->data(0, Qt::UserRole).toString() : QString();
    return ruta.isEmpty() ? QStringLiteral("/") : ruta;
}

void llenaArbolDisposicion(QTreeWidget &arbol, const Grabadora &grabadora) {
    arbol.clear();
    auto *raiz = new QTreeWidgetItem(&arbol, {QStringLiteral("CDROOT")});
    raiz->setData(0, Qt::UserRole, QStringLiteral("/"));
    AddFolderNodes(*raiz, grabadora);
    raiz->setExpanded(true);
    // This emits currentItemChanged, so a view connected beforehand lists the root at once.
    arbol.setCurrentItem(raiz);
}

ArbolYRejilla creaArbolYRejilla(QDialog &dialogo, QVBoxLayout &columna, const QStringList &cabeceras,
                                const QList<int> &anchos) {
    auto *arbol = new QTreeWidget(&dialogo);
    arbol->setObjectName(QStringLiteral("tvDir"));
    arbol->setHeaderHidden(true);
    auto *rejilla = new QTreeWidget(&dialogo);
    rejilla->setObjectName(QStringLiteral("fl"));
    rejilla->setRootIsDecorated(false);
    rejilla->setHeaderLabels(cabeceras);
    for (int c = 0; c < anchos.size(); ++c)
        rejilla->setColumnWidth(c, anchos.at(c));
    auto *division = new QSplitter(&dialogo);
    division->addWidget(arbol);
    division->addWidget(rejilla);
    // The tree keeps the default factor 0, so extra width goes to the grid.
    division->setStretchFactor(1, 3);
    columna.addWidget(division, 1);
    dialogo.resize(860, 420);
    // The two widths add up to the 860 of the dialog.
    division->setSizes({200, 660});
    return {arbol, rejilla};
}

QTreeWidgetItem *anadeFilaEntrada(QTreeWidget &rejilla, const QStringList &celdas, const EntradaDisposicion &entrada) {
    auto *fila = new QTreeWidgetItem(&rejilla, celdas);
    fila->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    fila->setData(0, Qt::UserRole, entrada.nombre);
    fila->setData(0, rolCarpeta, entrada.esCarpeta);
    return fila;
}

// Null gives an empty name, as does a row made without `anadeFilaEntrada`; callers use that to
// skip it.
QString nombreFila(const QTreeWidgetItem *fila) { return fila ? fila->data(0, Qt::UserRole).toString() : QString(); }
bool filaEsCarpeta(const QTreeWidgetItem *fila) { return fila && fila->data(0, rolCarpeta).toBool(); }
