/*
 * Shows the sum and the average of a numeric field, taken from either the open table or the query
 * result. Each source has its own pair of lists, one for the sum and one for the average, and the
 * pairs share the same grid cells with one pair visible at a time. setSources() fills the lists,
 * showing the form picks the source through FormActivate() and showSource(), and choosing a field
 * runs compute(). The dataset pointers are borrowed, so setSources() must be called again when a
 * dataset is closed or replaced.
 */
#include "viewer/ui/field_op_form.h"

#include "engine/cursor.h"
#include "engine/errors.h"
#include "engine/field.h"
#include "viewer/field_operation.h"
#include "viewer/lang_message.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TFieldOpForm::TFieldOpForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FieldOpForm"));
    const auto list = [this](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        // Lets eventFilter() see the Delete key before the list does.
        box->installEventFilter(this);
        return box;
    };
    const auto label = [this](const char *name) {
        auto *text = new QLabel(this);
        text->setObjectName(QString::fromLatin1(name));
        return text;
    };
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    ComboBox1 = list("ComboBox1");
    ComboBox2 = list("ComboBox2");
    ComboBox3 = list("ComboBox3");
    ComboBox4 = list("ComboBox4");
    GroupBox1 = new QGroupBox(this);
    RadioButton1 = new QRadioButton(GroupBox1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(GroupBox1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto *sources = new QHBoxLayout(GroupBox1);
    sources->addWidget(RadioButton1);
    sources->addWidget(RadioButton2);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(ComboBox1, 1, 0);
    // The same cell as ComboBox1, as ComboBox4 shares one with ComboBox2; showSource() keeps one
    // of each two hidden.
    grid->addWidget(ComboBox3, 1, 0);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(Label3, 2, 0, 1, 2);
    grid->addWidget(ComboBox2, 3, 0);
    grid->addWidget(ComboBox4, 3, 0);
    grid->addWidget(Label4, 3, 1);
    grid->addWidget(GroupBox1, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    grid->addLayout(buttons, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // activated comes only from a choice by the user, so filling a list or resetting its index in
    // code starts no calculation.
    for (QComboBox *box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        connect(box, &QComboBox::activated, this, [this, box] { compute(box, resultOf(box)); });
    // clicked, unlike toggled, is not emitted by setChecked(), so showSource() can check the
    // button without calling itself again.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { showSource(false); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { showSource(true); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    retranslate();
    resize(420, 200);
}

void TFieldOpForm::retranslate() {
    setWindowTitle(tr("Numeric fields operations"));
    Label1->setText(tr("Summa on field:"));
    Label3->setText(tr("Average value of the field:"));
    GroupBox1->setTitle(tr("&Data source"));
    RadioButton1->setText(tr("&Table"));
    RadioButton2->setText(tr("&Query result set"));
    Button1->setText(tr("&Close"));
}

void TFieldOpForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

// Keeps a dataset only if it is active, so elsewhere a null pointer means "not available". The
// visible source and the old results stay as they are until the next showing runs FormActivate().
void TFieldOpForm::setSources(engine::Cursor *table, engine::Cursor *query, bool queryPage,
                              const QVector<TableModel::ShownField> &queryColumns) {
    m_table = table && table->active() ? table : nullptr;
    m_query = query && query->active() ? query : nullptr;
    m_queryPage = queryPage;
    fillList(ComboBox1, m_table);
    fillList(ComboBox2, m_table);
    fillList(ComboBox3, m_query, queryColumns);
    fillList(ComboBox4, m_query, queryColumns);
}

// Each item carries the field's index as its data, which compute() reads back, so titles may
// differ from field names. With numeric fields 1 and 3 and grid columns 3, 0, 1, the list offers 3
// and then 1. A null dataset leaves the list empty.
void TFieldOpForm::fillList(QComboBox *list, engine::Cursor *dataset, const QVector<TableModel::ShownField> &columns) {
    list->clear();
    if (dataset) {
        const QVector<int> numeric = viewer::numericFieldIndexes(*dataset);
        if (columns.isEmpty()) {
            for (int index : numeric)
                list->addItem(dataset->field(index).name(), index);
        } else {
            for (const TableModel::ShownField &column : columns)
                if (numeric.contains(column.index))
                    list->addItem(column.title, column.index);
        }
    }
    // Adding the first item to an empty combo box selects it; this returns the list to no choice.
    list->setCurrentIndex(-1);
}

// Empties only the results; the fields chosen in the lists stay selected.
void TFieldOpForm::clearResults() {
    Label2->clear();
    Label4->clear();
}

QString TFieldOpForm::sumText() const {
    return Label2->text();
}
QString TFieldOpForm::averageText() const {
    return Label4->text();
}

void TFieldOpForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormActivate();
}

// The query is chosen when it is open and either its page is in front or the table is closed. With
// neither open, the table's empty lists are shown and both buttons are disabled.
void TFieldOpForm::FormActivate() {
    RadioButton1->setEnabled(m_table != nullptr);
    RadioButton2->setEnabled(m_query != nullptr);
    const bool query = m_query && (m_queryPage || !m_table);
    showSource(query);
}

void TFieldOpForm::showSource(bool query) {
    (query ? RadioButton2 : RadioButton1)->setChecked(true);
    ComboBox1->setVisible(!query);
    ComboBox2->setVisible(!query);
    ComboBox3->setVisible(query);
    ComboBox4->setVisible(query);
    // All four lists lose their choice along with the results, so no field stands selected beside
    // an empty result after a switch.
    for (QComboBox *box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        box->setCurrentIndex(-1);
    clearResults();
}

// Together with datasetOf() this maps a list to its role: 1 and 3 give the sum, 2 and 4 the
// average, while 1 and 2 read the table, 3 and 4 the query.
QLabel *TFieldOpForm::resultOf(QComboBox *list) const {
    return list == ComboBox1 || list == ComboBox3 ? Label2 : Label4;
}

engine::Cursor *TFieldOpForm::datasetOf(QComboBox *list) const {
    return list == ComboBox1 || list == ComboBox2 ? m_table : m_query;
}

void TFieldOpForm::compute(QComboBox *list, QLabel *result) {
    engine::Cursor *dataset = datasetOf(list);
    // Nothing to do without a chosen field or an open dataset; the label keeps its text.
    if (list->currentIndex() < 0 || !dataset)
        return;
    result->setText(viewer::calculatingText());
    // Paints at once, because the calculation below holds up the event loop and a normal update
    // would come too late.
    result->repaint();
    // Only schedules a repaint, so the waiting text normally stays on screen during the
    // calculation, while a failure leaves the label empty.
    result->clear();
    try {
        const viewer::FieldOperationResult values =
            viewer::computeFieldOperation(*dataset, list->currentData().toInt());
        // The calculation delivers both values; the label decides which one is shown.
        result->setText(result == Label2 ? values.sum : values.average);
    } catch (const engine::Abort &) {
        // saving the record being edited failed, and the dataset's error event told it
    } catch (const engine::DbError &error) {
        LangMessage(LangMessageKind::Error, error.error().displayText(), error.error().displayText());
    }
}

// Delete in a list withdraws its choice and its result, leaving the other list alone. Returning
// true keeps the key from the list itself.
bool TFieldOpForm::eventFilter(QObject *watched, QEvent *event) {
    auto *list = qobject_cast<QComboBox *>(watched);
    if (list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        list->setCurrentIndex(-1);
        resultOf(list)->clear();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFieldOpForm::keyPressEvent(QKeyEvent *event) {
    // Without a help handler F1 goes on to the base class.
    if (event->key() == Qt::Key_F1 && openHelp) {
        openHelp(QStringLiteral("FieldOp"));
        return;
    }
    QDialog::keyPressEvent(event); // Esc closes
}
