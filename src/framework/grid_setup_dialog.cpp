/*
 * Edits its own copy of a grid layout, which the caller reads back through layout(). Row n of the
 * list stands for entry n of m_layout, and the handlers depend on that match. Selecting a row
 * fills the title and width editors, editing them writes straight to the entry, and the move
 * buttons swap neighbours in both places. Cancelar does not undo m_layout, so the dialog result
 * tells whether the edits count.
 */
#include "framework/grid_setup_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

GridSetupDialog::GridSetupDialog(const GridLayout& layout, QWidget* parent) : QDialog(parent), m_layout(layout)
{
    setWindowTitle(QStringLiteral("Personalizar rejilla"));
    m_list = new QListWidget(this);
    for (const GridColumn& column : m_layout) {
        auto* item = new QListWidgetItem(column.title, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column.visible ? Qt::Checked : Qt::Unchecked);
    }
    m_title = new QLineEdit(this);
    m_width = new QSpinBox(this);
    // setValue clamps to this range: a stored width of 5 shows as 10, and the next edit of either
    // field stores 10.
    m_width->setRange(10, 2000);
    auto* up = new QPushButton(QStringLiteral("Subir"), this);
    auto* down = new QPushButton(QStringLiteral("Bajar"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);

    auto* form = new QFormLayout();
    form->addRow(QStringLiteral("Título"), m_title);
    form->addRow(QStringLiteral("Ancho"), m_width);
    auto* moves = new QHBoxLayout();
    moves->addWidget(up);
    moves->addWidget(down);
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(m_list, 1);
    layoutBox->addLayout(form);
    layoutBox->addLayout(moves);
    layoutBox->addWidget(buttons);

    // Connected only after the list is filled, so adding the items above does not run these
    // handlers.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showCurrent(); });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        if (row >= 0 && row < m_layout.size())
            m_layout[row].visible = item->checkState() == Qt::Checked;
    });
    // textEdited fires for typing only, not for setText.
    connect(m_title, &QLineEdit::textEdited, this, [this] { storeCurrent(); });
    connect(m_width, &QSpinBox::valueChanged, this, [this] { storeCurrent(); });
    connect(up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Comes after the connections, so that this first selection runs showCurrent and fills the
    // editors.
    if (!m_layout.isEmpty())
        m_list->setCurrentRow(0);
}

void GridSetupDialog::showCurrent()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_layout.size())
        return;
    const QSignalBlocker blockTitle(m_title);
    // Without this, setValue would emit valueChanged and run storeCurrent just because another row
    // was selected.
    const QSignalBlocker blockWidth(m_width);
    m_title->setText(m_layout[row].title);
    m_width->setValue(m_layout[row].width);
}

void GridSetupDialog::storeCurrent()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_layout.size())
        return;
    m_layout[row].title = m_title->text();
    m_layout[row].width = m_width->value();
    // This also emits itemChanged, whose handler merely stores the same check state again.
    m_list->item(row)->setText(m_title->text());
}

void GridSetupDialog::moveCurrent(int step)
{
    const int row = m_list->currentRow();
    const int target = row + step;
    // Moves past either end are ignored: with 3 columns, row 2 and step 1 give target 3.
    if (row < 0 || target < 0 || target >= m_layout.size())
        return;
    // Swapped before the list changes, so that showCurrent, run by the selection changes below,
    // reads the new order. A swap equals taking and inserting only between neighbours, hence steps
    // of 1 or -1.
    m_layout.swapItemsAt(row, target);
    QListWidgetItem* item = m_list->takeItem(row);
    m_list->insertItem(target, item);
    m_list->setCurrentRow(target);
}
