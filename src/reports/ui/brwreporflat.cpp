/*
 * Lays a standalone header over a plain list and makes the two look like one table. The list items
 * hold just a title and an index in filas(); the delegate looks up the row by that index when
 * painting and places its four texts by the header's current section positions. Resizing a section
 * therefore needs nothing more than a repaint of the list.
 */
#include "reports/ui/brwreporflat.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Draws a row's title, date, file name and kind each within its section of the header.
class FilaPorSecciones : public QStyledItemDelegate {
public:
    // The window and header pointers are borrowed. The list widget passed as parent owns the
    // delegate.
    FilaPorSecciones(const Tbrwreporflat* ventana, QHeaderView* cabecera, QObject* parent)
        : QStyledItemDelegate(parent), m_ventana(ventana), m_cabecera(cabecera)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fondo = option;
        initStyleOption(&fondo, index);
        // With the text cleared, the style draws the background and selection without the title,
        // which would otherwise show beneath the texts drawn below.
        fondo.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fondo, painter, fondo.widget);

        const int fila = index.data(Qt::UserRole).toInt();
        // An index outside the current rows leaves just the background instead of reading past the
        // vector.
        if (fila < 0 || fila >= m_ventana->filas().size())
            return;
        const informes::FilaInforme& datos = m_ventana->filas()[fila];
        const QString textos[] = {datos.titulo, datos.fecha, datos.archivo, datos.tipo};
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
        for (int seccion = 0; seccion < 4; ++seccion) {
            // Leaves 4 pixels free on both sides: with the initial widths and no scrolling,
            // section 1 starts at 340 and is 100 wide, so its text starts at 344 and is cut with
            // an ellipsis at 92.
            const QRect celda(m_cabecera->sectionViewportPosition(seccion) + 4, option.rect.top(),
                              m_cabecera->sectionSize(seccion) - 8, option.rect.height());
            painter->drawText(celda, Qt::AlignLeft | Qt::AlignVCenter,
                              option.fontMetrics.elidedText(textos[seccion], Qt::ElideRight, celda.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Sets the height alone, from the font. With uniform item sizes the list can reuse one
        // hint for all its rows, which suits rows of a single text line.
        size.setHeight(option.fontMetrics.height() + 6);
        return size;
    }

private:
    const Tbrwreporflat* m_ventana;
    QHeaderView* m_cabecera;
};

} // namespace

Tbrwreporflat::Tbrwreporflat(const OpcionesVentana& opciones, QWidget* parent)
    : BibliotecaInformes(opciones, informes::VistaBiblioteca::Plana, parent)
{
    HeaderControl1 = new QHeaderView(Qt::Horizontal, this);
    HeaderControl1->setObjectName(QStringLiteral("HeaderControl1"));
    // A header view takes its sections from a model, so this one has four columns and no rows, and
    // exists just to supply the labels.
    auto* secciones = new QStandardItemModel(0, 4, HeaderControl1);
    secciones->setHorizontalHeaderLabels({QStringLiteral("Titulo"), QStringLiteral("Modificado"),
                                          QStringLiteral("Nombre archivo"), QStringLiteral("Tipo")});
    HeaderControl1->setModel(secciones);
    HeaderControl1->setSectionsClickable(false);
    HeaderControl1->setStretchLastSection(true);
    HeaderControl1->resizeSection(0, 340);
    HeaderControl1->resizeSection(1, 100);
    HeaderControl1->resizeSection(2, 240);
    HeaderControl1->setFixedHeight(HeaderControl1->fontMetrics().height() + 10);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setItemDelegate(new FilaPorSecciones(this, HeaderControl1, ListBox1));
    ListBox1->setUniformItemSizes(true);
    layout()->addWidget(HeaderControl1);
    layout()->addWidget(ListBox1);
    // The delegate reads the section sizes while painting, so without this the texts would stay at
    // the old positions until something else caused a repaint. qOverload picks the update()
    // without arguments.
    connect(HeaderControl1, &QHeaderView::sectionResized, ListBox1->viewport(), qOverload<>(&QWidget::update));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &Tbrwreporflat::editarClick);
}

void Tbrwreporflat::muestraFilas()
{
    ListBox1->clear();
    for (int fila = 0; fila < filas().size(); ++fila) {
        // Passing the list as parent appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(filas()[fila].titulo, ListBox1);
        item->setData(Qt::UserRole, fila);
    }
}

int Tbrwreporflat::filaSeleccionada() const
{
    // A current item that is not selected counts as no selection.
    const QListWidgetItem* item = ListBox1->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

QWidget* Tbrwreporflat::lista() const { return ListBox1; }

// Lets the window repaint during a long listing but holds back clicks and keys, so the user can't
// start a command, or a second listing, in the middle of this one.
void Tbrwreporflat::trasCadaFila() { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }
