/*
 * Shows the library rows in a sortable tree widget and maps keys and double clicks to the base
 * class commands. Sorting moves the items about, so each one carries its index in filas(), and
 * filaSeleccionada reads that index instead of the position on screen.
 */
#include "reports/ui/brwrepor.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QTreeWidget>

Tbrwrepor::Tbrwrepor(const OpcionesVentana& opciones, QWidget* parent)
    : BibliotecaInformes(opciones, informes::VistaBiblioteca::Lista, parent)
{
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels(
        {QStringLiteral("Informes"), QStringLiteral("Creado"), QStringLiteral("Archivo"), QStringLiteral("Tipo")});
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSortingEnabled(true);
    ListView1->sortByColumn(0, Qt::AscendingOrder);
    ListView1->header()->resizeSection(0, 340);
    ListView1->header()->resizeSection(1, 100);
    ListView1->header()->resizeSection(2, 240);
    // The tree has the focus while the user types, so its keys are caught here before it handles
    // them.
    ListView1->installEventFilter(this);
    layout()->addWidget(ListView1);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &Tbrwrepor::editarClick);
}

void Tbrwrepor::muestraFilas()
{
    ListView1->clear();
    for (int fila = 0; fila < filas().size(); ++fila) {
        const informes::FilaInforme& datos = filas()[fila];
        auto* item = new QTreeWidgetItem({datos.titulo, datos.fecha, datos.archivo, datos.tipo});
        // With titles "Z" and "A" at indexes 0 and 1, "A" is shown first but still answers 1.
        item->setData(0, Qt::UserRole, fila);
        ListView1->addTopLevelItem(item);
    }
}

int Tbrwrepor::filaSeleccionada() const
{
    // The current item can be left unselected, for instance after a Ctrl click; commands then get
    // -1 and do nothing.
    const QTreeWidgetItem* item = ListView1->currentItem();
    return item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : -1;
}

QWidget* Tbrwrepor::lista() const { return ListView1; }

// Replaces the base class's new listing: the remaining rows come from memory and are numbered
// again.
void Tbrwrepor::quitaFila(int fila) { olvidaFila(fila); }

bool Tbrwrepor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ListView1 && evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            editarClick();
            // Returning true stops the key here; otherwise the tree would also act on it, as it
            // does with "+" and "-" to expand and collapse.
            return true;
        case Qt::Key_Plus:
            nuevoClick();
            return true;
        case Qt::Key_Minus:
            borrarClick();
            return true;
        default:
            break;
        }
    }
    return BibliotecaInformes::eventFilter(objeto, evento);
}
