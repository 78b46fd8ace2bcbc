/*
 * Shows one named table in an editable grid and keeps it open only while it is needed. setTable
 * stores the database and name, the show event opens the table, and closing or destroying the
 * window releases it. Rows reach the grid from the table through m_source and m_model, so these
 * are connected after a successful open and cut off before the table is freed.
 */
#include "viewer/ui/tseparat_form.h"

#include "engine/errors.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "viewer/status_texts.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QVBoxLayout>

TSeparatForm::TSeparatForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_model(new TableModel(&m_source, this)),
      m_grid(new DataGrid(this))
{
    setObjectName(QStringLiteral("SeparatForm"));
    resize(435, 300);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: purple; }"));
    m_grid->setTableModel(m_model);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    retranslate();
}

// The grid and model are child objects, deleted by the base class after m_source and m_table are
// gone, so the link is cut here first.
TSeparatForm::~TSeparatForm() { closeTable(); }

void TSeparatForm::setTable(viewer::ViewerDatabase* database, const QString& table)
{
    closeTable();
    m_database = database;
    m_tableName = table;
    retranslate();
}

bool TSeparatForm::openTable()
{
    // Repeated show events keep the table that is already active.
    if (m_table && m_table->active())
        return true;
    if (!m_database || m_tableName.isEmpty())
        return false;
    try {
        m_table = m_database->openTable(m_tableName);
    } catch (const engine::DbError& error) {
        viewer::tellEngineFailure(QStringLiteral("Error occured while opening table."),
                                  QStringLiteral("Помилка відкриття таблиці."), error.error().displayText());
        close();
        return false;
    }
    m_model->setLayout({});
    m_source.setDataSet(m_table.get());
    // Model and grid get the same flag.
    const bool writable = !m_table->isReadOnly();
    m_model->setEditable(writable);
    m_grid->setCellEditing(writable);
    return true;
}

void TSeparatForm::closeTable()
{
    if (!m_table)
        return;
    // Editing ends first, then m_source drops its raw pointer, and only then is the table freed.
    m_grid->setCellEditing(false);
    m_source.setDataSet(nullptr);
    m_table.reset();
}

void TSeparatForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    update();
    openTable();
}

void TSeparatForm::closeEvent(QCloseEvent* event)
{
    closeTable();
    event->accept();
}

void TSeparatForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TSeparatForm::retranslate() { setWindowTitle(tr("Table: ") + m_tableName); }
