#pragma once

#include <QDialog>

class QPushButton;
class QStatusBar;
class QHBoxLayout;
class QVBoxLayout;

namespace engine {
class Table;
}

// The base of every record dialog: a body for the edits, and a bottom panel with a status bar,
// "Aceptar" (OK) and "Cancelar" (Cancel, also Esc). Closing runs the close rule once, whichever
// way the dialog is closed: over a table, cierraficha.
class TWndDatos : public QDialog {
    Q_OBJECT
public:
    explicit TWndDatos(QWidget* parent = nullptr);

    QVBoxLayout* body() const { return m_body; }
    QPushButton* aceptar() const { return m_aceptar; }
    QPushButton* cancelar() const { return m_cancelar; }
    QStatusBar* statusBar() const { return m_status; }
    // A button of the dialog's own on the bottom bar, before the status bar.
    void addBarWidget(QWidget* widget);

    // The table the dialog edits; its close rule is cierraficha.
    void setTable(engine::Table* table) { m_table = table; }
    engine::Table* table() const { return m_table; }

    void done(int result) override;

protected:
    // Whether the dialog may close with this result; the default is cierraficha over the table.
    virtual bool FormCloseQuery(bool aceptado);
    // After a refused OK: where the focus goes.
    virtual void focusAfterRefusal() {}
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVBoxLayout* m_body;
    QHBoxLayout* m_bar;
    QPushButton* m_aceptar;
    QPushButton* m_cancelar;
    QStatusBar* m_status;
    engine::Table* m_table = nullptr;
    bool m_closing = false;
};
