/*
 * Fills a flat tree widget with one row per zip entry, taking column count, cell texts and
 * alignment from lista_archivo.
 */
#include "backup/ui/lista_zip.h"

#include "backup/lista_archivo.h"

#include <QHeaderView>

namespace {
// Cells start or end this far inside their section.
constexpr int margen = 4;
} // namespace

ListaZip::ListaZip(const QStringList &cabeceras, const QString &nombre, QWidget *parent) : QTreeWidget(parent) {
    setObjectName(nombre);
    setColumnCount(lista_archivo::columnas);
    setHeaderLabels(cabeceras);
    header()->setObjectName(nombre + QStringLiteral("_cabecera"));
    // Otherwise the last section would stretch to fill the view instead of keeping its sample
    // width.
    header()->setStretchLastSection(false);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTextElideMode(Qt::ElideNone);
    ajustaCabecera();
}

// Replaces the previous rows. They are gathered first and inserted in one call, which spares the
// view an insertion per entry; an empty list leaves it blank.
void ListaZip::muestra(const QList<EntradaZip> &entradas) {
    clear();
    QList<QTreeWidgetItem *> filas;
    for (const EntradaZip &entrada : entradas) {
        auto *fila = new QTreeWidgetItem;
        const auto textos = lista_archivo::textosFila(entrada);
        for (int c = 0; c < lista_archivo::columnas; ++c) {
            fila->setText(c, textos[c]);
            const bool derecha = lista_archivo::alineacion(c) == lista_archivo::Alineacion::Derecha;
            fila->setTextAlignment(c, (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        filas.append(fila);
    }
    addTopLevelItems(filas);
}

void ListaZip::ajustaCabecera() {
    const QStringList &muestras = lista_archivo::textosMuestra();
    // A sample 60 pixels wide gives a section of 60 + 2 * 4 = 68.
    for (int s = 0; s < muestras.size(); ++s)
        header()->resizeSection(s, fontMetrics().horizontalAdvance(muestras.at(s)) + 2 * margen);
}
