/*
 * Edits the supplier rows of one article in a grid over a table of its own. Cell changes drive it:
 * alCambiarCelda first lets alSalirDeColumna settle the column just left, which may post the row,
 * then asks destinoAlEntrar whether the cursor belongs elsewhere and queues the jump. The cost
 * rule sits in beforePost, so it holds for posts from the grid, the navigator or cierraFila alike.
 * The owner calls cierraFila before leaving the page.
 */
#include "backoffice/ui/rejilla_artprov.h"

#include "backoffice/articulos.h"
#include "data/totales_documento.h"
#include "core/message_service.h"
#include "data/error_handlers.h"
#include "data/modules.h"
#include "framework/data_grid.h"
#include "framework/db_navigator.h"
#include "framework/elecciones.h"
#include "framework/record_rules.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kRefp = QStringLiteral("Referencia proveedor ya existe");

engine::ErrorAction artprovPostError(engine::Table& table, const engine::DbError& error)
{
    // Only a duplicate key gets the message of its own; other errors go to the common handler.
    if (!error.is(engine::ErrorCode::KeyViolation))
        return cliEditError(table, error);
    mensajeError(kRefp);
    return engine::ErrorAction::Abort;
}

} // namespace

RejillaArtprov::RejillaArtprov(engine::Table& articulos, QWidget* parent)
    : QWidget(parent), m_artprov(std::make_unique<engine::Table>(kAliasCurso, QStringLiteral("artprov")))
{
    engine::Table& tabla = *m_artprov;
    // nompro is looked up from Proveedor and is empty when the code matches no supplier. The
    // checks on nompro further down use this to tell whether the row names a known one.
    tabla.addLookupField(QStringLiteral("nompro"), engine::FieldKind::Alpha, 35, QStringLiteral("Proveedor"),
                         &dm1()->dataset(QStringLiteral("pro")), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"));
    tabla.setMaster(&articulos, QStringLiteral("Ref"));
    tabla.events.onPostError = artprovPostError;
    tabla.events.onEditError = cliEditError;
    tabla.events.onDeleteError = cliEditError;
    // Whichever way a row is posted, a discount makes its cost.
    tabla.events.beforePost = [this](engine::Table&) {
        // With a discount, a cost typed by hand is overwritten at posting; with Dto 0 the typed
        // cost is kept.
        if (m_artprov->field(QStringLiteral("Dto")).asFloat() != 0)
            recalculaCoste();
    };
    tabla.events.afterInsert = [this](engine::Table&) {
        // Queued so that the jump runs after the insert and the grid's own reaction to it have
        // finished.
        QMetaObject::invokeMethod(this, [this] { llevaAColumna(ColProveedor); }, Qt::QueuedConnection);
    };
    tabla.open();
    m_fuente.setDataSet(&tabla);

    DBGrid1 = new DataGrid(this);
    auto* modelo = new TableModel(&m_fuente, DBGrid1);
    // The order here must match the enum Columna, whose values are used as column indexes.
    modelo->setLayout({{QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), 70, true, {}},
                       {QStringLiteral("nompro"), QStringLiteral("Nombre"), 200, true, {}},
                       {QStringLiteral("Refp"), QStringLiteral("Ref. Proveedor"), 100, true, {}},
                       {QStringLiteral("Pventa"), QStringLiteral("Pvp"), 70, true, QStringLiteral("#,0.00")},
                       {QStringLiteral("Dto"), QStringLiteral("Dto"), 50, true, QStringLiteral("0.00")},
                       {QStringLiteral("Pcoste"), QStringLiteral("Pr.Coste"), 70, true, QStringLiteral("#,0.00")},
                       {QStringLiteral("Ultcompra"), QStringLiteral("Ultima Compra"), 90, true, QStringLiteral("dd/MM/yyyy")}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTableModel(modelo);
    DBGrid1->setCellEditing(true);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, &RejillaArtprov::alCambiarCelda);

    navegador = new DbNavigator([this] { return m_artprov.get(); }, this);
    navegador->setObjectName(QStringLiteral("navegador"));
    bproveedor = new QToolButton(this);
    bproveedor->setObjectName(QStringLiteral("bproveedor"));
    bproveedor->setText(QStringLiteral("..."));
    bproveedor->setToolTip(QStringLiteral("Buscar proveedor"));
    bproveedor->setFocusPolicy(Qt::NoFocus);
    connect(bproveedor, &QToolButton::clicked, this, &RejillaArtprov::proveedorElipsisClick);
    nuevo1 = new QPushButton(QStringLiteral("Añadir"), this);
    nuevo1->setObjectName(QStringLiteral("nuevo1"));
    // Without this, Enter in a dialog could press the button instead of serving the grid.
    nuevo1->setAutoDefault(false);
    connect(nuevo1, &QPushButton::clicked, this, &RejillaArtprov::nuevo1Click);
    borrar = new QPushButton(QStringLiteral("Borrar Línea"), this);
    borrar->setObjectName(QStringLiteral("borrar"));
    borrar->setAutoDefault(false);
    connect(borrar, &QPushButton::clicked, this, &RejillaArtprov::borrarClick);

    auto* barra = new QHBoxLayout();
    barra->addWidget(navegador);
    barra->addWidget(bproveedor);
    barra->addStretch(1);
    barra->addWidget(nuevo1);
    barra->addWidget(borrar);
    auto* capas = new QVBoxLayout(this);
    capas->addWidget(DBGrid1, 1);
    capas->addLayout(barra);
}

RejillaArtprov::~RejillaArtprov()
{
    delete DBGrid1; // with its rows, which read the table
    // The handlers capture this, so they are cleared before the table is destroyed and can fire
    // none of them on a half-destroyed widget.
    m_artprov->events = {};
    m_fuente.setDataSet(nullptr);
}

bool RejillaArtprov::editando() const { return m_artprov->isEditing(); }

void RejillaArtprov::recalculaCoste()
{
    const double pventa = m_artprov->field(QStringLiteral("Pventa")).asFloat();
    const double dto = m_artprov->field(QStringLiteral("Dto")).asFloat();
    m_artprov->field(QStringLiteral("Pcoste")).setValue(costeNeto(pventa, dto));
}

void RejillaArtprov::llevaAColumna(int columna)
{
    // Read when the jump runs, not when it was queued, because the current row may have changed or
    // gone by then.
    const int fila = DBGrid1->tableModel()->currentRow();
    if (fila >= 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(fila, columna));
}

void RejillaArtprov::alSalirDeColumna(int columna)
{
    if (!editando())
        return;
    const bool conDescuento = m_artprov->field(QStringLiteral("Dto")).asFloat() != 0;
    // Leaving the price only refreshes the cost and keeps the row open. Leaving the discount posts
    // the row if it is not 0, and beforePost then works out the cost; with 0 the row stays open so
    // that the cost can be typed. Leaving the cost posts in either case.
    protegido([&] {
        switch (columna) {
        case ColPvp:
            if (conDescuento)
                recalculaCoste();
            break;
        case ColDto:
            if (conDescuento)
                m_artprov->post();
            break;
        case ColCoste:
            m_artprov->post();
            break;
        default:
            break;
        }
    });
}

int RejillaArtprov::destinoAlEntrar(int columna, int anterior)
{
    if (columna != ColProveedor && m_artprov->field(QStringLiteral("nompro")).asString().isEmpty())
        return ColProveedor;
    // The name is looked up, not typed, so the cursor passes over it in the direction of travel:
    // from column 0 it goes on to 2, from 2 or beyond back to 0. Coming from another row, anterior
    // is -1 and the cursor stays.
    if (columna == ColNombre) {
        if (anterior > ColNombre)
            return ColProveedor;
        if (anterior == ColProveedor)
            return ColRefp;
    }
    // A cost derived from a discount is not for typing: moving on from Dto, the cursor returns to
    // the supplier column.
    if (columna == ColCoste && m_artprov->field(QStringLiteral("Dto")).asFloat() != 0)
        return ColProveedor;
    return -1;
}

void RejillaArtprov::alCambiarCelda(const QModelIndex& actual, const QModelIndex& anterior)
{
    if (!actual.isValid())
        return;
    // The previous column counts only within one row. On a change of row alSalirDeColumna is not
    // run and destinoAlEntrar receives -1.
    const bool mismaFila = anterior.isValid() && anterior.row() == actual.row();
    if (mismaFila && anterior.column() != actual.column())
        alSalirDeColumna(anterior.column());
    if (mismaFila && anterior.column() == actual.column())
        return;
    if (m_artprov->isEmpty() && !editando())
        return;
    const int destino = destinoAlEntrar(actual.column(), mismaFila ? anterior.column() : -1);
    // Queued because moving the current cell inside its own change signal would re-enter the
    // selection. The jump calls this slot again, and it settles: from 0 to 1 sends the cursor to
    // 2, where a row with a known supplier gives -1.
    if (destino >= 0 && destino != actual.column())
        QMetaObject::invokeMethod(this, [this, destino] { llevaAColumna(destino); }, Qt::QueuedConnection);
}

bool RejillaArtprov::cierraFila()
{
    if (!editando())
        return true;
    const bool sinProveedor = m_artprov->field(QStringLiteral("nompro")).asString().isEmpty();
    // Only a new row is dropped. An existing row whose supplier was cleared goes to post() like
    // any other, so its changes are not lost silently.
    if (m_artprov->state() == engine::Cursor::State::Insert && sinProveedor)
        return protegido([this] { m_artprov->cancel(); });
    return protegido([this] { m_artprov->post(); });
}

void RejillaArtprov::nuevo1Click()
{
    DBGrid1->tableModel()->appendRow();
    DBGrid1->setFocus();
}

void RejillaArtprov::borrarClick()
{
    // A first row still being typed counts as something to delete even if the table reports itself
    // empty.
    if (m_artprov->isEmpty() && !editando())
        return;
    DBGrid1->tableModel()->deleteCurrentRow();
    DBGrid1->setFocus();
}

void RejillaArtprov::proveedorElipsisClick()
{
    const QVariant proveedor = eleccion::proveedor();
    if (!proveedor.isNull()) {
        protegido([&] {
            // A field can be set only on a row in edit or insert state, so a browsing table is
            // first given one: a new row if it has none, else the current one. A row already being
            // typed is used as it is.
            if (m_artprov->state() == engine::Cursor::State::Browse) {
                if (m_artprov->isEmpty())
                    m_artprov->append();
                else
                    m_artprov->edit();
            }
            m_artprov->field(QStringLiteral("Proveedor")).setValue(proveedor);
        });
    }
    DBGrid1->setFocus();
}
