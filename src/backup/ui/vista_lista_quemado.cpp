/*
 * Keeps the list of paths to burn as rows of a tree widget, which is itself the only store: anade
 * writes a row and filas reads the rows back. Drops are not added here; their local paths go out
 * through soltadas, and the receiver decides what to add with anade.
 */
#include "backup/ui/vista_lista_quemado.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

namespace {

// These values index the header labels and the texts given to each new row, so all three must keep
// the same order.
enum Columna { R, Nombre, Tamano };

} // namespace

VistaListaQuemado::VistaListaQuemado(QWidget *parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("clBox"));
    setHeaderLabels({QStringLiteral("R"), QStringLiteral("Nombre archivo - Carpeta"), QStringLiteral("Tamaño")});
    headerItem()->setTextAlignment(Tamano, Qt::AlignRight | Qt::AlignVCenter);
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAlternatingRowColors(true);
    // A tree view's header stretches its last section by default; turned off, the spare width goes
    // to the name column and the size column keeps its 100 pixels.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(R, QHeaderView::Fixed);
    header()->setSectionResizeMode(Nombre, QHeaderView::Stretch);
    header()->setSectionResizeMode(Tamano, QHeaderView::Interactive);
    header()->setMinimumSectionSize(23);
    setColumnWidth(R, 23);
    setColumnWidth(Tamano, 100);
}

void VistaListaQuemado::anade(const FilaQuemado &fila) {
    auto *item = new QTreeWidgetItem(this, {QString(), QDir::toNativeSeparators(fila.ruta), fila.tamano});
    // The column shows the path with native separators, so the original is kept beside it and
    // filas returns exactly what anade received.
    item->setData(Nombre, Qt::UserRole, fila.ruta);
    // The state is set even when unchecked, since an item with no check state draws no check box.
    item->setCheckState(R, fila.marcada ? Qt::Checked : Qt::Unchecked);
    item->setTextAlignment(Tamano, Qt::AlignRight | Qt::AlignVCenter);
}

QList<FilaQuemado> VistaListaQuemado::filas() const {
    QList<FilaQuemado> lista;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = topLevelItem(i);
        lista << FilaQuemado{item->data(Nombre, Qt::UserRole).toString(), item->checkState(R) == Qt::Checked, item->text(Tamano)};
    }
    return lista;
}

void VistaListaQuemado::marcaTodas() {
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(R, Qt::Checked);
}

bool VistaListaQuemado::aceptaArrastre(const QDropEvent *evento) const {
    // Drags that start in this list are refused. A drag from another application has a null source
    // and so passes, provided it carries URLs.
    return evento->source() != this && evento->mimeData()->hasUrls();
}

void VistaListaQuemado::dragEnterEvent(QDragEnterEvent *evento) {
    if (aceptaArrastre(evento))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

// Qt asks again as the pointer moves, so the same test is repeated here; the base class would
// judge by the model's own mime types.
void VistaListaQuemado::dragMoveEvent(QDragMoveEvent *evento) {
    if (aceptaArrastre(evento))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void VistaListaQuemado::dropEvent(QDropEvent *evento) {
    if (!aceptaArrastre(evento)) {
        evento->ignore();
        return;
    }
    QStringList rutas;
    // URLs that are not local files are dropped, so the emitted list can be empty.
    for (const QUrl &url : evento->mimeData()->urls())
        if (url.isLocalFile())
            rutas << url.toLocalFile();
    evento->acceptProposedAction();
    emit soltadas(rutas);
}

void VistaListaQuemado::mouseDoubleClickEvent(QMouseEvent *evento) {
    // The base handler runs first, while the item still exists. Deleting an item takes it out of
    // the tree, and deleting a null current item does nothing.
    QTreeWidget::mouseDoubleClickEvent(evento);
    delete currentItem();
}
