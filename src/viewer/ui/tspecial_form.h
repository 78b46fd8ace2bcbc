#pragma once

#include "viewer/code_pages.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Options > Configuration: the engine's configuration, read-only. A tree ("Drivers" with the
// drivers, "SYSTEM" with "INIT" and "FORMATS" > "DATE", "TIME", "NUMBER") and, for a leaf with
// parameters, a name/value grid under "Definition". Below them, the one thing that is the user's
// to set: the DOS and Windows code pages of the tables that name none of their own.
class TSpecialForm : public QDialog {
    Q_OBJECT
public:
    // The entries "name=value" of a configuration path; throws a DbError when they cannot be read.
    using EntryReader = std::function<QStringList(const QString& path)>;
    explicit TSpecialForm(EntryReader reader, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QTableWidget* grid() const { return m_grid; }
    QTreeWidgetItem* driversNode() const { return m_drivers; }
    QComboBox* oemCodePage() const { return m_oem; }
    QComboBox* ansiCodePage() const { return m_ansi; }
    QPushButton* okButton() const { return m_ok; }

    // The pair shown when the dialog opens, and the pair chosen when it closed with OK.
    void setCodePages(const viewer::CodePagePair& pages);
    viewer::CodePagePair codePages() const;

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
    QGroupBox* m_codePagesBox;
    QLabel* m_oemLabel;
    QLabel* m_ansiLabel;
    QComboBox* m_oem;
    QComboBox* m_ansi;
    QTreeWidget* m_tree;
    QTableWidget* m_grid;
    QPushButton* m_ok;
    QTreeWidgetItem* m_drivers;
    QTreeWidgetItem* m_system;
    QTreeWidgetItem* m_init;
    QTreeWidgetItem* m_formats;
};
