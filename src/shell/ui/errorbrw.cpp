/*
 * Shows a list of verification errors in a read-only table, one row per error, inside a dialog
 * with four navigation buttons and a close button. The constructor copies the errors into table
 * items as text, so the dialog does not need the vector afterwards. The buttons work out a target
 * row and hand it to one method, which keeps it within the table.
 */
#include "shell/ui/errorbrw.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The order must match the list of values built for each row in the constructor: a column added or
// moved here needs the same change there. The size of this list also sets the table's column
// count.
QStringList Terrorbrw::columnas()
{
    return {QStringLiteral("Error Message"), QStringLiteral("Error Code"), QStringLiteral("Error Level"),
            QStringLiteral("Drive"),         QStringLiteral("Directory"),  QStringLiteral("Table Name"),
            QStringLiteral("Extension"),     QStringLiteral("Date"),       QStringLiteral("Time")};
}

Terrorbrw::Terrorbrw(const QVector<ErrorVerificacion>& errores, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Visualizador de errores"));
    DBGrid1 = new QTableWidget(static_cast<int>(errores.size()), static_cast<int>(columnas().size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(columnas());
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    for (int fila = 0; fila < errores.size(); ++fila) {
        const ErrorVerificacion& e = errores[fila];
        // Qt turns an invalid date or time into an empty string, so an error without them shows
        // blank cells.
        const QStringList valores = {e.mensaje,   QString::number(e.codigo), QString::number(e.nivel),
                                     e.unidad,    e.directorio,              e.tabla,
                                     e.extension, e.fecha.toString(QStringLiteral("dd/MM/yyyy")),
                                     e.hora.toString(QStringLiteral("HH:mm:ss"))};
        for (int columna = 0; columna < valores.size(); ++columna)
            DBGrid1->setItem(fila, columna, new QTableWidgetItem(valores[columna]));
    }
    DBGrid1->resizeColumnsToContents();

    const auto boton = [this](const QString& nombre, Qt::ArrowType flecha, const QString& ayuda) {
        auto* b = new QToolButton(this);
        b->setObjectName(nombre);
        b->setArrowType(flecha);
        b->setToolTip(ayuda);
        return b;
    };
    primero = boton(QStringLiteral("primero"), Qt::UpArrow, QStringLiteral("Primero"));
    anterior = boton(QStringLiteral("anterior"), Qt::LeftArrow, QStringLiteral("Anterior"));
    siguiente = boton(QStringLiteral("siguiente"), Qt::RightArrow, QStringLiteral("Siguiente"));
    ultimo = boton(QStringLiteral("ultimo"), Qt::DownArrow, QStringLiteral("Último"));
    Cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    // The targets may fall outside the table, such as -1 from "anterior" on the first row; vaA
    // brings them back into range.
    connect(primero, &QToolButton::clicked, this, [this] { vaA(0); });
    connect(anterior, &QToolButton::clicked, this, [this] { vaA(DBGrid1->currentRow() - 1); });
    connect(siguiente, &QToolButton::clicked, this, [this] { vaA(DBGrid1->currentRow() + 1); });
    connect(ultimo, &QToolButton::clicked, this, [this] { vaA(DBGrid1->rowCount() - 1); });
    connect(Cerrar, &QPushButton::clicked, this, &QDialog::accept);

    auto* barra = new QHBoxLayout;
    for (QToolButton* b : {primero, anterior, siguiente, ultimo})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(Cerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(barra);
    // Selects the first row, which needs the rows to be in place already.
    vaA(0);
    resize(760, 360);
    // Must follow resize, since rect() supplies the window's size. On an available area of 1920 x
    // 1040 at the origin the centres are (959, 519) and (379, 179), so the window goes to (580,
    // 340).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Moves to the given row, clamped to the table: with 3 rows, 3 becomes 2 and -1 becomes 0. An
// empty table has to leave early, because its upper bound would be -1, below the lower one.
void Terrorbrw::vaA(int fila)
{
    if (DBGrid1->rowCount() == 0)
        return;
    // The current column is kept while moving; it is -1 when no cell is current yet, and then
    // column 0 is used.
    DBGrid1->setCurrentCell(qBound(0, fila, DBGrid1->rowCount() - 1), DBGrid1->currentColumn() < 0 ? 0 : DBGrid1->currentColumn());
}
