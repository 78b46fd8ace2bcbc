/*
 * Builds a record dialog with a body above a bar of status and buttons, and leads Aceptar,
 * Cancelar and the title bar's close button through done(). There FormCloseQuery decides, by way
 * of cierraficha when a table is set, and QDialog finishes only if it agrees.
 */
#include "framework/record_dialog.h"

#include "framework/record_rules.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

TWndDatos::TWndDatos(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_body = new QVBoxLayout();
    layout->addLayout(m_body, 1);
    auto* panel = new QHBoxLayout();
    m_bar = panel;
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("aceptar"));
    // Keeps QDialog from making this the default button by itself.
    m_aceptar->setAutoDefault(false);
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    m_cancelar->setAutoDefault(false);
    panel->addWidget(m_status, 1);
    panel->addWidget(m_aceptar);
    panel->addWidget(m_cancelar);
    layout->addLayout(panel);
    connect(m_aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Inserts just before the status bar, so widgets added in turn keep their order from the left.
void TWndDatos::addBarWidget(QWidget* widget) { m_bar->insertWidget(m_bar->indexOf(m_status), widget); }

bool TWndDatos::FormCloseQuery(bool aceptado)
{
    return m_table ? cierraficha(aceptado, *m_table) : true;
}

void TWndDatos::done(int result)
{
    // A close requested while the query is still running is dropped, so queries never nest.
    if (m_closing)
        return;
    m_closing = true;
    const bool mayClose = FormCloseQuery(result == QDialog::Accepted);
    m_closing = false;
    // The dialog stays open. Only a refused accept moves the focus; a refused cancel leaves it in
    // place.
    if (!mayClose) {
        if (result == QDialog::Accepted)
            focusAfterRefusal();
        return;
    }
    QDialog::done(result);
}

void TWndDatos::closeEvent(QCloseEvent* event)
{
    // The title bar's close button: the same path as Cancelar.
    event->ignore();
    reject();
}

void TWndDatos::keyPressEvent(QKeyEvent* event)
{
    // Enter inside a grid of the dialog moves to the next column, wrapping to the first.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* grid = qobject_cast<QTableView*>(focusWidget())) {
            const QModelIndex current = grid->currentIndex();
            if (current.isValid() && grid->model()) {
                const int columns = grid->model()->columnCount();
                // In a grid of 4 columns, column 3 goes to (3 + 1) % 4 = 0. The max avoids a
                // division by zero.
                grid->setCurrentIndex(current.siblingAtColumn((current.column() + 1) % std::max(columns, 1)));
            }
            event->accept();
            return;
        }
        // Enter is swallowed elsewhere too, so QDialog does not press a default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
