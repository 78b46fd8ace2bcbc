#pragma once

#include "viewer/field_types.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "New index": the fields (or a dBase field or expression) and the options of an index to add. The
// owner tells it the table before each showing; it is reset as it shows. OK asks for the name
// (none for a ".db" primary key) and hands the index to `addIndex`, which adds it or tells why not
// (the dialog then stays open).
class TReindForm : public QDialog {
    Q_OBJECT
public:
    explicit TReindForm(QWidget *parent = nullptr);

    // The table kind (index_rules.h: ".db", ".dbf", "Access", ...) and its structure.
    void setTable(const QString &kind, const viewer::TableStructure &structure);

    // Asks for the index name; nullopt when cancelled. Set by the owner.
    std::function<std::optional<QString>()> askName;
    // Adds the index: true when done. Set by the owner.
    std::function<bool(const viewer::NewIndex &)> addIndex;
    std::function<void(const QString &topic)> openHelp;

    // The index OK built last (tests).
    const viewer::NewIndex &lastIndex() const { return m_last; }

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslate();
    void reset();
    bool isDbase() const;
    void tableFieldChosen();
    void addField();
    void removeField();
    void clearFields();
    void expressionToggled(bool on);
    void primaryToggled(bool on);
    void uniqueToggled(bool on);
    void okClick();

    QString m_kind;
    viewer::TableStructure m_structure;
    viewer::NewIndex m_last;
    QLabel *TableFieldsLbl;
    QListWidget *FieldsList;
    QPushButton *AddBtn;
    QPushButton *RemoveBtn;
    QPushButton *ClearBtn;
    QLabel *IndexFieldsLbl;
    QListWidget *IndexList;
    QLineEdit *FieldEdit;
    QLabel *ExprLbl;
    QLineEdit *ExprEdit;
    QGroupBox *OptionsBox;
    QCheckBox *PrimaryCheck;
    QCheckBox *UniqueCheck;
    QCheckBox *DescCheck;
    QCheckBox *CaseCheck;
    QCheckBox *ExprCheck;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QPushButton *HelpBtn;
};
