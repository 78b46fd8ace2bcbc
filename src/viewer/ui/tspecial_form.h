#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Options > Configuration: the engine's configuration, read-only. A tree ("Drivers" with the
// drivers, "SYSTEM" with "INIT" and "FORMATS" > "DATE", "TIME", "NUMBER") and, for a leaf with
// parameters, a name/value grid under "Definition".
class TSpecialForm : public QDialog {
    Q_OBJECT
public:
    // The entries "name=value" of a configuration path; throws a DbError when they cannot be read.
    using EntryReader = std::function<QStringList(const QString& path)>;
    explicit TSpecialForm(EntryReader reader, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QTableWidget* grid() const { return m_grid; }
    QTreeWidgetItem* driversNode() const { return m_drivers; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fillDrivers();
    void nodeChosen(QTreeWidgetItem* node);
    void showDefinition(bool shown);
    void fitColumns();

    EntryReader m_read;
    QLabel* m_contentsLabel;
    QLabel* m_definitionLabel;
    QTreeWidget* m_tree;
    QTableWidget* m_grid;
    QPushButton* m_ok;
    QTreeWidgetItem* m_drivers;
    QTreeWidgetItem* m_system;
    QTreeWidgetItem* m_init;
    QTreeWidgetItem* m_formats;
};
