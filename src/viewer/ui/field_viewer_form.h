#pragma once

#include "viewer/ui/save_file_choice.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QFileDialog;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;
class RecordNavigator;

namespace engine {
class DataSource;
}

// What the memo and picture viewers share: a tool window kept above the main window that shows one
// field of the current record of the main window's table or query result. A toolbar of flat buttons
// (OpenBtn, SaveBtn, PrintBtn, more from the viewer), a navigator over the records, the label
// "Field" and the two field lists at the same place: ComboBox1 (the table's fields) and ComboBox2
// (the query's), one visible at a time. The main window fills the lists and says which page it
// shows; the viewer binds its own control to the field chosen.
class FieldViewerForm : public QWidget {
    Q_OBJECT
public:
    enum class Source { None, Table, Query };

    ~FieldViewerForm() override;

    // The main window's data sources of the table and of the query result; they outlive the viewer.
    void setDataSources(engine::DataSource* table, engine::DataSource* query);
    // Asked on activation: whether the main window shows its Queries page.
    std::function<bool()> queriesPageActive;

    // The fields the viewer can show; a new list leaves nothing chosen in it.
    void setTableFields(const QStringList& fields);
    void setQueryFields(const QStringList& fields);
    QStringList tableFields() const;
    QStringList queryFields() const;

    // The source shown (whose list is visible and whose records the navigator walks).
    Source source() const { return m_source; }
    // Shows that source's list and binds the field chosen in it (none: the control shows nothing).
    void showSource(Source source);
    // The activation's choice of source: the table unless the Queries page is active, the query
    // result there; a list of exactly one field binds that field.
    void followMainWindow();
    // Chooses a field of the list shown and binds it; false when the list has no such field (names
    // compare exactly).
    bool chooseField(const QString& name) { return chooseField(m_source, name); }
    // Chooses a field of a source's list; bound when that source is shown.
    bool chooseField(Source source, const QString& name);
    // The field chosen in a list; empty when none.
    QString chosenField(Source source) const;
    void clearChoice(Source source);
    // Unbinds the control; the choices stay.
    void dropField();
    // The field the control shows; empty when unbound.
    const QString& boundField() const { return m_boundField; }

    // Shows the window, or raises it when shown, and runs the activation steps.
    void showViewer();

    // Window caption, label and hints in the current language.
    virtual void SetCaptions();

    // The folder the open and save dialogs start in, shared with the other viewers (null: the
    // viewer keeps its own).
    void shareDialogFolder(QString* folder) { m_dialogFolder = folder ? folder : &m_ownFolder; }
    const QString& dialogFolder() const { return *m_dialogFolder; }
    // The open table's file name, refused as a save target; set by the main window.
    std::function<QString()> openTableFile;
    // The open and save dialogs are shown through this when set (tests answer them).
    FileDialogRunner runFileDialog;
    // Opens help at a topic; set by the owner.
    std::function<void(const QString& topic)> openHelp;

    QToolButton* openButton() const { return OpenBtn; }
    QToolButton* saveButton() const { return SaveBtn; }
    QToolButton* printButton() const { return PrintBtn; }
    RecordNavigator* navigator() const { return m_navigator; }
    QComboBox* tableList() const { return ComboBox1; }
    QComboBox* queryList() const { return ComboBox2; }

    // Whether a print job has a printer to go to.
    static bool printerInstalled();

protected:
    FieldViewerForm(const QString& objectName, QWidget* mainWindow);

    // Binds the viewer's control to `fieldName` of `source`; an empty name or a null source
    // unbinds it.
    virtual void bindField(engine::DataSource* source, const QString& fieldName) = 0;
    virtual void OpenBtnClick() = 0;
    virtual void SaveBtnClick() = 0;
    virtual void PrintBtnClick() = 0;
    // After activation, for the viewer's own steps (the buttons' states).
    virtual void afterActivation() {}

    // A flat toolbar button added after the ones there.
    QToolButton* addToolButton(const QString& objectName, const QIcon& icon);
    // The viewer's control below the toolbar, filling the window.
    void setFieldControl(QWidget* control);
    // The data source shown; null when none.
    engine::DataSource* currentDataSource() const;

    // An open dialog in the shared folder with no name proposed; the chosen file, or empty. The
    // chosen file's folder becomes the shared folder.
    QString chooseOpenFile(QFileDialog& dialog);
    // The save loop (save_file_choice.h), each dialog prepared by `setUp` and started in the
    // shared folder; the accepted file, or empty. Its folder becomes the shared folder.
    QString chooseSaveTarget(const SaveDialogSetUp& setUp);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    QToolButton* OpenBtn;
    QToolButton* SaveBtn;
    QToolButton* PrintBtn;
    QLabel* Label1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;

private:
    void FormActivate();
    void ComboBox1Change();
    void ComboBox2Change();
    void bind(const QString& fieldName);
    QComboBox* listOf(Source source) const;

    QHBoxLayout* m_buttons;
    QVBoxLayout* m_body;
    RecordNavigator* m_navigator;
    engine::DataSource* m_tableSource = nullptr;
    engine::DataSource* m_querySource = nullptr;
    Source m_source = Source::None;
    QString m_boundField;
    QString m_ownFolder;
    QString* m_dialogFolder = &m_ownFolder;
};
