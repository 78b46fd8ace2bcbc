/*
 * Searches articles by two fragments of text and hands back the reference of the row picked. A
 * search reads the VAT rates, prepares m_art1 from the controls and opens it; the grid shows the
 * rows through ResultadoBusqueda, which works out the price with VAT whenever a cell is asked for.
 * The result travels in sesion().articuloseleccionado, which is cleared each time the dialog
 * shows, so closing without a choice leaves it empty.
 */
#include "backoffice/ui/dlgart1.h"

#include "backoffice/articulos.h"
#include "data/calc_rules.h"
#include "data/globales.h"
#include "data/modules.h"
#include "data/totales_documento.h"
#include "framework/data_grid.h"
#include "framework/display_format.h"
#include "framework/record_rules.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

// The result rows with their price with VAT, worked out from each row's class and tariff-1 price.
class ResultadoBusqueda : public TableModel {
public:
    // Must match the place of "priva" in the layout set by the dialog: ref 0, nombre 1, stock 2,
    // pventa 3, priva 4.
    static constexpr int kColumnaPrecioIva = 4;

    using TableModel::TableModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() != kColumnaPrecioIva)
            return TableModel::data(index, role);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        engine::Cursor* filas = dataset();
        // The view may ask while no query is open, or for a row beyond the last one.
        if (!filas || !filas->active() || index.row() >= rowCount())
            return {};
        // The class and price come from the row of the index, not from the current record, because
        // the view paints every visible row.
        const std::optional<double> precio =
            precioConIva(engine::variantToText(filas->valueAt(index.row(), filas->field(QStringLiteral("iva")).index())),
                         engine::variantToDouble(filas->valueAt(index.row(), filas->field(QStringLiteral("pventa")).index())),
                         m_tipos);
        // A row without a computed price shows a blank cell, not 0,00.
        return precio ? formatValue(*precio, engine::FieldKind::Money, QStringLiteral("#,0.00")) : QString();
    }

    // The rates are kept for the whole result, so painting a cell does not read them again.
    void leeTipos() { m_tipos = tiposIvaEmpresa(); }

private:
    TiposIva m_tipos;
};

// m_fuente takes the address of m_art1, so the query must stay declared before it.
Tdlgart1::Tdlgart1(QWidget* parent) : TWndDatos(parent), m_art1(kAliasCurso), m_fuente(QStringLiteral("dsart1"), &m_art1)
{
    setWindowTitle(QStringLiteral("Buscar arituclos que contengan ..."));
    aceptar()->hide();
    statusBar()->hide();
    cancelar()->setText(QStringLiteral("Cerrar"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    mstock = new QCheckBox(QStringLiteral("Solo artículos en stock"), this);
    mstock->setObjectName(QStringLiteral("mstock"));
    bbuscar = new QPushButton(QStringLiteral("Buscar"), this);
    bbuscar->setObjectName(QStringLiteral("bbuscar"));
    bbuscar->setAutoDefault(false);
    connect(bbuscar, &QPushButton::clicked, this, &Tdlgart1::bbuscarClick);

    m_resultado = new ResultadoBusqueda(&m_fuente, this);
    m_resultado->setLayout({{QStringLiteral("ref"), QStringLiteral("ref"), 100, true, {}},
                       {QStringLiteral("nombre"), QStringLiteral("nombre"), 260, true, {}},
                       {QStringLiteral("stock"), QStringLiteral("stock"), 60, true, {}},
                       {QStringLiteral("pventa"), QStringLiteral("Pvp"), 70, true, QStringLiteral("#,0.00")},
                       {QStringLiteral("priva"), QStringLiteral("Pvp Iva"), 70, true, QStringLiteral("#,0.00")}});
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTableModel(m_resultado);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1, &DataGrid::openRequested, this, &Tdlgart1::DBGrid1DblClick);

    auto* campos = new QGridLayout();
    campos->addWidget(Edit1, 0, 0);
    campos->addWidget(Edit2, 0, 1);
    campos->addWidget(bbuscar, 0, 2);
    campos->addWidget(mstock, 1, 0, 1, 2);
    body()->addLayout(campos);
    body()->addWidget(DBGrid1, 1);
    resize(620, 420);
}

Tdlgart1::~Tdlgart1()
{
    // The grid and its rows read the query, which goes before the dialog's children.
    delete DBGrid1;
    // The model goes after the grid that displays it.
    delete m_resultado;
    m_fuente.setDataSet(nullptr);
}

void Tdlgart1::showEvent(QShowEvent* event)
{
    TWndDatos::showEvent(event);
    sesion().articuloseleccionado.clear();
    Edit1->clear();
    Edit2->clear();
    Edit1->setFocus();
}

void Tdlgart1::bbuscarClick()
{
    // The first fragment is required; the second alone does not start a search.
    if (Edit1->text().isEmpty())
        return;
    protegido([this] {
        // The rates come before the query opens, as the grid may ask for prices as soon as there
        // are rows.
        m_resultado->leeTipos();
        preparaBusquedaArticulos(m_art1, Edit1->text(), Edit2->text(), mstock->isChecked());
        m_art1.open();
    });
}

void Tdlgart1::DBGrid1DblClick()
{
    if (!m_art1.active() || m_art1.isEmpty())
        return;
    // Stored before closing, so the caller finds the reference as soon as the dialog returns.
    sesion().articuloseleccionado = m_art1.field(QStringLiteral("ref")).asString();
    accept();
}
