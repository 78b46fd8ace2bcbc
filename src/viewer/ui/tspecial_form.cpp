/*
 * Browses configuration entries through the injected reader and lets the user pick an OEM and an
 * ANSI code page. Each showing refills the driver nodes; choosing a tree node turns it into a
 * configuration path, reads its entries and fills the name/value grid. Branch nodes and failed
 * reads hide the grid. The code pages are independent of the tree: the caller passes them in with
 * setCodePages and gets the selection back from codePages.
 */
#include "viewer/ui/tspecial_form.h"

#include "engine/errors.h"
#include "viewer/lang_message.h"
#include "viewer/status_texts.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Members are initialised in the order they are declared, so m_codePagesBox must stay declared
// before the labels and combo boxes that take it as parent.
TSpecialForm::TSpecialForm(EntryReader reader, QWidget* parent)
    : QDialog(parent), m_read(std::move(reader)), m_contentsLabel(new QLabel(this)), m_definitionLabel(new QLabel(this)),
      m_codePagesBox(new QGroupBox(this)), m_oemLabel(new QLabel(m_codePagesBox)),
      m_ansiLabel(new QLabel(m_codePagesBox)), m_oem(new QComboBox(m_codePagesBox)),
      m_ansi(new QComboBox(m_codePagesBox)), m_tree(new QTreeWidget(this)), m_grid(new QTableWidget(0, 2, this)),
      m_ok(new QPushButton(this))
{
    setObjectName(QStringLiteral("SpecialForm"));
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont bold = m_tree->font();
    bold.setBold(true);
    m_tree->setFont(bold);
    // The fixed nodes are kept as pointers because nodeChosen recognises them by identity, not by
    // text.
    m_drivers = new QTreeWidgetItem(m_tree, {QStringLiteral("Drivers")});
    m_system = new QTreeWidgetItem(m_tree, {QStringLiteral("SYSTEM")});
    m_init = new QTreeWidgetItem(m_system, {QStringLiteral("INIT")});
    m_formats = new QTreeWidgetItem(m_system, {QStringLiteral("FORMATS")});
    for (const char* format : {"DATE", "TIME", "NUMBER"})
        new QTreeWidgetItem(m_formats, {QString::fromLatin1(format)});

    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setColumnWidth(0, 190);
    m_grid->setColumnWidth(1, 190);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);

    auto* panes = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(m_contentsLabel);
    left->addWidget(m_tree, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(m_definitionLabel);
    right->addWidget(m_grid, 1);
    panes->addLayout(left, 1);
    panes->addLayout(right, 2);
    m_oem->setObjectName(QStringLiteral("OemCodePage"));
    m_ansi->setObjectName(QStringLiteral("AnsiCodePage"));
    // The number is stored as item data as well as text; setCodePages searches by that data and
    // codePages returns it.
    for (int page : viewer::oemCodePages())
        m_oem->addItem(QString::number(page), page);
    for (int page : viewer::ansiCodePages())
        m_ansi->addItem(QString::number(page), page);
    // The buddy makes the label's & shortcut move the focus to its combo box.
    m_oemLabel->setBuddy(m_oem);
    m_ansiLabel->setBuddy(m_ansi);
    auto* pages = new QHBoxLayout(m_codePagesBox);
    pages->addWidget(m_oemLabel);
    pages->addWidget(m_oem);
    pages->addSpacing(16);
    pages->addWidget(m_ansiLabel);
    pages->addWidget(m_ansi);
    pages->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addWidget(m_codePagesBox);
    layout->addLayout(buttons);
    resize(600, 380);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { nodeChosen(node); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    showDefinition(false);
    retranslate();
}

void TSpecialForm::showEvent(QShowEvent* event)
{
    retranslate();
    QFont bold = m_grid->font();
    bold.setBold(true);
    m_grid->setFont(bold);
    // Row height follows the bold font, the taller candidate for a row, plus 4 pixels of room.
    m_grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(bold).height() + 4);
    fillDrivers();
    QDialog::showEvent(event);
    update();
}

void TSpecialForm::fillDrivers()
{
    // Filled anew at every showing, each driver once.
    qDeleteAll(m_drivers->takeChildren());
    QStringList names;
    try {
        for (const QString& entry : m_read(QStringLiteral("\\Drivers"))) {
            // The part before the first '=' is the driver name, or the whole entry if there is
            // none. "ABC=1" followed by "abc=2" gives a single node, spelled "ABC".
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
        }
    } catch (const engine::DbError& error) {
        // The reader throws before the loop starts, so after a failure names is empty and the
        // Drivers node has no children.
        LangMessage(LangMessageKind::Error, error.error().displayText(),
                    viewer::engineFailureText(QStringLiteral("Не можу отримати параметри."), error.error().displayText(), true));
    }
    for (const QString& name : names)
        new QTreeWidgetItem(m_drivers, {name});
}

void TSpecialForm::nodeChosen(QTreeWidgetItem* node)
{
    // A null node arrives when the tree loses its current item; the other three only group their
    // children and have no path to read.
    if (!node || node == m_drivers || node == m_system || node == m_formats) {
        showDefinition(false);
        return;
    }
    QString path;
    // With the branches ruled out, a node is INIT, a child of FORMATS, or else a driver. Choosing
    // DATE, for example, reads \SYSTEM\FORMATS\DATE.
    if (node == m_init)
        path = QStringLiteral("\\SYSTEM\\INIT");
    else if (node->parent() == m_formats)
        path = QStringLiteral("\\SYSTEM\\FORMATS\\") + node->text(0);
    else
        path = QStringLiteral("\\Drivers\\") + node->text(0);
    QStringList entries;
    try {
        entries = m_read(path);
    } catch (const engine::DbError& error) {
        // The grid is hidden before the message appears, so the previous node's entries do not
        // stand beside an error about this one.
        showDefinition(false);
        LangMessage(LangMessageKind::Error, error.error().displayText(),
                    viewer::engineFailureText(QStringLiteral("Не можу отримати параметри."), error.error().displayText(), true));
        return;
    }
    if (entries.isEmpty())
        return;
    // Whole "name=value" strings are sorted, by character code, so upper case comes before lower
    // case.
    std::sort(entries.begin(), entries.end());
    m_grid->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        // Only the first '=' separates: "A=b=c" gives the name "A" and the value "b=c". An entry
        // without '=' becomes a name with an empty value.
        const qsizetype equals = entries[row].indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? entries[row] : entries[row].left(equals);
        const QString value = equals < 0 ? QString() : entries[row].mid(equals + 1);
        auto* nameItem = new QTableWidgetItem(name);
        // Each item carries its own font because fitColumns measures the text with it; the value
        // must undo the bold that showEvent gives the grid.
        QFont bold = m_grid->font();
        bold.setBold(true);
        nameItem->setFont(bold);
        auto* valueItem = new QTableWidgetItem(value);
        QFont normal = m_grid->font();
        normal.setBold(false);
        valueItem->setFont(normal);
        m_grid->setItem(row, 0, nameItem);
        m_grid->setItem(row, 1, valueItem);
    }
    // The columns can be measured only once all items are in place.
    fitColumns();
    showDefinition(true);
}

// Makes each column as wide as its longest text plus 4 pixels: texts of 80 and 120 pixels give
// 124. With no rows the width is 4.
void TSpecialForm::fitColumns()
{
    for (int column = 0; column < 2; ++column) {
        int widest = 0;
        for (int row = 0; row < m_grid->rowCount(); ++row)
            if (const QTableWidgetItem* item = m_grid->item(row, column))
                widest = std::max(widest, QFontMetrics(item->font()).horizontalAdvance(item->text()));
        m_grid->setColumnWidth(column, widest + 4);
    }
}

void TSpecialForm::showDefinition(bool shown)
{
    m_grid->setVisible(shown);
    m_definitionLabel->setVisible(shown);
}

void TSpecialForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TSpecialForm::retranslate()
{
    setWindowTitle(tr("BDE configuration"));
    m_contentsLabel->setText(tr("Contents"));
    m_definitionLabel->setText(tr("Definition"));
    m_codePagesBox->setTitle(tr("Code pages of tables that name none"));
    m_oemLabel->setText(tr("&DOS (OEM):"));
    m_ansiLabel->setText(tr("&Windows (ANSI):"));
    m_ok->setText(tr("&OK"));
}

// Selects both pages, adding a page its list lacks so that a stored choice is not lost. With five
// pages listed, an unknown one is appended as the sixth and selected at index 5.
void TSpecialForm::setCodePages(const viewer::CodePagePair& pages)
{
    const auto choose = [](QComboBox* box, int page) {
        int at = box->findData(page);
        if (at < 0) {
            box->addItem(QString::number(page), page);
            at = box->count() - 1;
        }
        box->setCurrentIndex(at);
    };
    choose(m_oem, pages.oem);
    choose(m_ansi, pages.ansi);
}

viewer::CodePagePair TSpecialForm::codePages() const
{
    return {m_oem->currentData().toInt(), m_ansi->currentData().toInt()};
}
