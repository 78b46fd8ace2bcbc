/*
 * Shows the current user's rights as a grid of check boxes and sets them all at once with two
 * buttons. The user's fields and the grid are bound to datasets of the same module, so the dialog
 * holds no copy of the rights. Both buttons go through marca, which changes the dataset and cleans
 * up after a failure. The model resets when rows are read again, and two handlers carry the user's
 * grid position across that reset.
 */
#include "shell/ui/dlgderechos.h"

#include "core/message_service.h"
#include "data/modules.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "shell/derechos_usuario.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One grid column: the dataset field, its title and its width in characters. Titles are decoded as
// UTF-8 because of letters such as the ñ, while the field names are plain ASCII.
struct ColumnaDerechos {
    const char* campo;
    const char* titulo;
    int caracteres;
};

// Titles exactly as the users know them, spaces included; widths in characters.
const ColumnaDerechos kColumnas[] = {
    {"Opcion", "Opcion", 6},         {"TITULO", "Titulo", 30},   {"V", "Ver rejila", 8},
    {"M", "Modificar-Añadir", 12},   {"B", " Suprimir ", 7},     {"F", "Ver ficha ", 11},
    {"E", "Especiales", 8},          {"I", "Imprimir", 5},
};

} // namespace

Tdlgderechos::Tdlgderechos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Derechos de usuarios"));
    engine::DataSource* dsusuarios = dm3()->dataSource(QStringLiteral("dsusuarios"));
    vcodigo = new DbEdit(dsusuarios, QStringLiteral("Codigo"), this);
    vcodigo->setObjectName(QStringLiteral("vcodigo"));
    vcodigo->setReadOnly(true);
    vnombre = new DbEdit(dsusuarios, QStringLiteral("Usuario"), this);
    vnombre->setObjectName(QStringLiteral("vnombre"));
    vnombre->setReadOnly(true);
    auto* usuario = new QFormLayout();
    usuario->addRow(QStringLiteral("Código:"), vcodigo);
    usuario->addRow(QStringLiteral("Usuario:"), vnombre);

    // Widths follow the dialog's font. With an average character of 7 pixels, a column of 6
    // characters gets 6 * 7 + 12 = 54 pixels.
    const int ancho = fontMetrics().averageCharWidth();
    GridLayout columnas;
    for (const ColumnaDerechos& c : kColumnas)
        columnas << GridColumn{QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.caracteres * ancho + 12, true, {}};
    m_modelo = new TableModel(dm3()->dataSource(QStringLiteral("dsderechos")), this);
    m_modelo->setLayout(columnas);
    // Each letter in kLetrasDerecho must also be the field name of a column in kColumnas to appear
    // as a check box.
    for (const QString& letra : kLetrasDerecho)
        m_modelo->setCheckColumn(letra);
    m_modelo->setEditable(true);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Cells are selected rather than rows, so the current column means something and can be
    // restored after a reset.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setTableModel(m_modelo);
    // Every written check box reads the rows again; the grid keeps the column the user was in.
    connect(m_modelo, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_columna = std::max(DBGrid1->currentIndex().column(), 0); });
    // The row comes from the model after the reset and the column from before it. A negative row
    // means there is none to select.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        const int fila = m_modelo->currentRow();
        if (fila >= 0)
            DBGrid1->setCurrentIndex(m_modelo->index(fila, m_columna));
    });

    activar = new QPushButton(QStringLiteral("&Activar "), this);
    activar->setObjectName(QStringLiteral("activar"));
    // Keeps Enter from pressing a button that changes every row.
    activar->setAutoDefault(false);
    desactivar = new QPushButton(QStringLiteral("&Desactivar"), this);
    desactivar->setObjectName(QStringLiteral("desactivar"));
    desactivar->setAutoDefault(false);
    auto* botones = new QHBoxLayout();
    botones->addWidget(activar);
    botones->addWidget(desactivar);
    botones->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(usuario);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botones);
    // The minimum width is the sum of the columns plus 40 pixels. At 7 pixels per character the 87
    // characters and eight margins of 12 make 705, so 745 in all.
    int anchoRejilla = 40;
    for (const GridColumn& c : columnas)
        anchoRejilla += c.width;
    setMinimumSize(anchoRejilla, 360);

    connect(activar, &QPushButton::clicked, this, &Tdlgderechos::activarClick);
    connect(desactivar, &QPushButton::clicked, this, &Tdlgderechos::desactivarClick);
}

void Tdlgderechos::activarClick() { marca(QStringLiteral("S")); }

void Tdlgderechos::desactivarClick() { marca(QStringLiteral("N")); }

// Writes "S" or "N" through marcaDerechos. On either exception the pending edit is cancelled, so
// the dataset is not left in edit state; only a DbError is also shown, after the cancel.
void Tdlgderechos::marca(const QString& valor)
{
    engine::Table& derechos = dm3()->dataset(QStringLiteral("derechos"));
    try {
        marcaDerechos(derechos, valor);
    } catch (const engine::Abort&) {
        derechos.cancel();
    } catch (const engine::DbError& error) {
        derechos.cancel();
        mensajeError(error.error().displayText());
    }
}
