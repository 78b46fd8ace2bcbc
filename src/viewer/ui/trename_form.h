#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

// Rename Table: the old name shown read-only, the new name typed; OK only while renameAllowed()
// holds for them. Enter in the edit presses OK when it is enabled; Esc and Cancel close.
class TRenameForm : public QDialog {
    Q_OBJECT
public:
    explicit TRenameForm(QWidget* parent = nullptr);

    // Resets the dialog for a table; `listed` are the tables of the list (names taken).
    void setTable(const QString& oldName, const QStringList& listed);
    QString newName() const;

    QLineEdit* newNameEdit() const { return m_newName; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslate();
    void updateOk();

    QLabel* m_oldLabel;
    QLabel* m_newLabel;
    QLineEdit* m_oldName;
    QLineEdit* m_newName;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QStringList m_listed;
};
