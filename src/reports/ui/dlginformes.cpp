/*
 * Shows a two-level tree read from two tables and starts the listing that is double-clicked. The
 * constructor sets the look of the tree and fills it once; each second-level node keeps its
 * listing's code as item data, so later clicks work from the nodes and the tables are not read
 * again. A double click takes that code, has accionListado turn it into an action, and opens a
 * range dialog or a registered window.
 */
#include "reports/ui/dlginformes.h"

#include "data/data_module.h"
#include "engine/table.h"
#include "framework/openers.h"
#include "framework/window_registry.h"
#include "reports/acciones_listados.h"
#include "reports/ui/dlgreport.h"
#include "reports/ui/fondo_greenbar.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QColor kRojo(200, 0, 0);

// The tree with its lines in red: a dotted line from each node to its parent's line, and the
// parent's line going on past the node while it has more children below.
class ArbolListados : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override
    {
        QTreeWidget::drawBranches(painter, rect, index); // the expand and collapse buttons
        // The tree paints its other rows with this same painter, so the red pen must not outlive
        // the call.
        painter->save();
        painter->setPen(QPen(kRojo, 1, Qt::DotLine));
        // The rectangle covers the whole indentation of the row, one column per level. With an
        // indentation of 20, a second-level row has its right edge at 39: its joint falls at x =
        // 29 and its parent's column at 9.
        const int sangria = indentation();
        const int medio = rect.center().y();
        int nivel = 0;
        for (QModelIndex i = index.parent(); i.isValid(); i = i.parent())
            ++nivel;
        // The node's own joint, in the last column of the indentation.
        const int x = rect.right() - sangria / 2;
        // A top-level node without children has nothing to be joined to and gets no lines.
        if (nivel > 0 || model()->hasChildren(index)) {
            const bool ultimo = index.row() == model()->rowCount(index.parent()) - 1;
            // The last child's line stops at mid-height and forms a corner; the others run to the
            // bottom edge to meet the next sibling's line.
            painter->drawLine(x, rect.top(), x, ultimo ? medio : rect.bottom());
            painter->drawLine(x + (model()->hasChildren(index) ? 5 : 0), medio, rect.right(), medio);
        }
        // The lines of the ancestors that still have children below.
        int columna = x - sangria;
        // Each step climbs one level and moves one column left, so columna always belongs to i.
        for (QModelIndex i = index.parent(); i.isValid(); i = i.parent(), columna -= sangria)
            if (i.row() < model()->rowCount(i.parent()) - 1)
                painter->drawLine(columna, rect.top(), columna, rect.bottom());
        painter->restore();
    }
};

// The selected node's text in yellow, over the selection's own colour.
class TextoSeleccionado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills in the state and the palette, so it must run before they are read
        // and changed.
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected) {
            // Both roles are set so that the text turns yellow whichever of them the style paints
            // with.
            option->palette.setColor(QPalette::HighlightedText, Qt::yellow);
            option->palette.setColor(QPalette::Text, Qt::yellow);
        }
    }
};

} // namespace

Tdlginformes::Tdlginformes(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Informes"));
    // A tool window, but not kept on top: the windows its listings open modally must show above it.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    salir = barra->addAction(QStringLiteral("Salir"), this, &QDialog::reject);
    salir->setObjectName(QStringLiteral("salir"));

    arbol = new ArbolListados(this);
    arbol->setObjectName(QStringLiteral("arbol"));
    arbol->setHeaderHidden(true);
    arbol->setSelectionBehavior(QAbstractItemView::SelectRows);
    arbol->setRootIsDecorated(true);
    // The view does not take ownership of a delegate; the tree as its parent is what frees it.
    arbol->setItemDelegate(new TextoSeleccionado(arbol));
    arbol->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // On a group the double click only expands or collapses, since arbolDblClick ignores nodes
    // without a code.
    arbol->setExpandsOnDoubleClick(true);
    const QPixmap fondo(ficheroGreenbar());
    // A missing or unreadable picture gives a null pixmap, and the tree keeps its plain
    // background.
    if (!fondo.isNull()) {
        QPalette paleta = arbol->viewport()->palette();
        paleta.setBrush(QPalette::Base, QBrush(fondo)); // a picture brush tiles
        arbol->viewport()->setPalette(paleta);
        arbol->viewport()->setAutoFillBackground(true);
    }
    connect(arbol, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* nodo) { arbolDblClick(nodo); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(barra);
    layout->addWidget(arbol);
    // Opened through abrirficha, which fits the window to its contents.
    arbol->setMinimumSize(340, 380);
    llenaArbol();
}

void Tdlginformes::llenaArbol()
{
    engine::Table grupos(kAliasComun, QStringLiteral("infor.DB"));
    grupos.setIndexFieldNames(QStringLiteral("CODIGO"));
    grupos.open();
    engine::Table listados(kAliasComun, QStringLiteral("infor1.DB"));
    // PADRE comes first so that a range can pick one group's listings; Auto then orders them
    // within the group.
    listados.setIndexFieldNames(QStringLiteral("PADRE;Auto"));
    listados.open();
    for (grupos.first(); !grupos.eof(); grupos.next()) {
        auto* grupo = new QTreeWidgetItem(arbol, {grupos.field(QStringLiteral("TITULO")).asString()});
        const QVariant codigo = grupos.field(QStringLiteral("CODIGO")).value();
        // Only the first index field is given, so the range holds each row of that PADRE whatever
        // its Auto. For CODIGO 3 it takes (3, 1) and (3, 2) and leaves out (4, 1). A group without
        // listings is at its end at once and stays childless.
        listados.setRange({codigo}, {codigo});
        for (listados.first(); !listados.eof(); listados.next()) {
            auto* listado = new QTreeWidgetItem(grupo, {listados.field(QStringLiteral("TITULO")).asString()});
            listado->setData(0, Qt::UserRole, listados.field(QStringLiteral("PROCEDIMIENTO")).asString());
        }
    }
}

QString Tdlginformes::codigoDe(const QTreeWidgetItem* nodo)
{
    // Having a parent is what marks a listing; a null node gives an empty code too.
    return nodo && nodo->parent() ? nodo->data(0, Qt::UserRole).toString() : QString();
}

void Tdlginformes::arbolDblClick(QTreeWidgetItem* nodo)
{
    const QString codigo = codigoDe(nodo);
    // Also covers a listing whose PROCEDIMIENTO is empty.
    if (codigo.isEmpty())
        return;
    const AccionListado accion = accionListado(codigo);
    switch (accion.tipo) {
    case AccionListado::Tipo::Rango:
        abrirlistado(accion.rango);
        break;
    case AccionListado::Tipo::Ventana:
        ventanas::abre(accion.ventana);
        break;
    case AccionListado::Tipo::Ninguna:
        break;
    }
}

void registraListadosPredefinidos()
{
    ventanas::registra(QStringLiteral("Tdlginformes"), [] { abrirficha<Tdlginformes>(); });
}
