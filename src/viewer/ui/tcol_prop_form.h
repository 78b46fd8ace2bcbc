#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace viewer {
class TRprt;
}

// "Column properties": the caption, visibility, wrapping, border, alignment and width of one report
// column, or, for every column at once, only what the user chooses.
class TColPropForm : public QDialog {
    Q_OBJECT
public:
    explicit TColPropForm(QWidget *parent = nullptr);

    // The column the next showing edits; an index of report.count() (the builder's last item,
    // "<All columns>") edits every column.
    void setTarget(viewer::TRprt *report, int column);
    // Forgets the report once the dialog has closed: the report goes with its table.
    void clearTarget();
    bool allColumns() const { return m_allColumns; }

    std::function<void(const QString &topic)> openHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void FormActivate();
    void OKBtnClick();
    void HelpBtnClick();
    static void fillChoices(QComboBox *list, const QStringList &items);
    static void choose(QComboBox *list, int item);

    viewer::TRprt *m_report = nullptr;
    int m_column = -1;
    bool m_allColumns = false; // kept apart from the report, which may be gone while hidden
    QLabel *FieldLabel;
    QLabel *FieldName;
    QLabel *CaptionLabel;
    QLineEdit *ColTitleEdit;
    QLabel *VisLabel;
    QComboBox *VisCombo;
    QLabel *WidthLabel;
    QLineEdit *WidthEdit;
    QLabel *WrapLabel;
    QComboBox *WrapCombo;
    QLabel *BorderLabel;
    QComboBox *BorderCombo;
    QLabel *AlignLabel;
    QComboBox *AlignCombo;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QPushButton *HelpBtn;
};
