#pragma once

#include "framework/table_model.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace engine {
class Cursor;
}

// "Numeric fields operations": the sum and the average of a numeric field of the open table or of
// the query result. The main window tells it its datasets before showing it, and clears its
// results when the table's filtering changes.
class TFieldOpForm : public QDialog {
    Q_OBJECT
public:
    explicit TFieldOpForm(QWidget *parent = nullptr);

    // The datasets the two sources walk (null when closed), and whether the query source is the
    // one chosen at activation (the Queries page shows an open result, or the table is closed).
    // `queryColumns`: the fields of `query` its grid shows, in column order and under their
    // titles (empty: every field).
    void setSources(engine::Cursor *table, engine::Cursor *query, bool queryPage,
                    const QVector<TableModel::ShownField> &queryColumns = {});
    void clearResults();

    QString sumText() const;
    QString averageText() const;
    // Opens help at a topic; set by the owner.
    std::function<void(const QString &topic)> openHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void retranslate();
    void FormActivate();
    void showSource(bool query);
    void compute(QComboBox *list, QLabel *result);
    static void fillList(QComboBox *list, engine::Cursor *dataset, const QVector<TableModel::ShownField> &columns = {});
    QLabel *resultOf(QComboBox *list) const;
    engine::Cursor *datasetOf(QComboBox *list) const;

    engine::Cursor *m_table = nullptr;
    engine::Cursor *m_query = nullptr;
    bool m_queryPage = false;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QComboBox *ComboBox3;
    QComboBox *ComboBox4;
    QGroupBox *GroupBox1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QPushButton *Button1;
};
