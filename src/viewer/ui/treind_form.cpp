/*
 * Lets the user put together the definition of a new index and hands it to the owner's callback.
 * setTable() stores the table kind and structure, showing the dialog runs reset() to rebuild every
 * control from them, and okClick() turns the controls into a viewer::NewIndex. The kind splits the
 * form in two: dBase tables take one field from FieldEdit or an expression from ExprEdit, other
 * kinds collect a list of fields in IndexList. OKBtn's enabled state is what stands for "there is
 * something to index", so each handler that changes the fields or the expression mode also has to
 * keep it right.
 */
#include "viewer/ui/treind_form.h"

#include "viewer/help_topics.h"
#include "viewer/index_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and stored in its
// member in one expression.
template <typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Changes only the background colour. Whether the edit accepts input is set separately, so callers
// pair this with setEnabled().
void setGrey(QLineEdit *edit, bool grey)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, grey ? QColor(Qt::lightGray) : QColor(Qt::white));
    edit->setPalette(palette);
}

} // namespace

TReindForm::TReindForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReindForm"));
    TableFieldsLbl = named(new QLabel(this), "TableFieldsLbl");
    FieldsList = named(new QListWidget(this), "FieldsList");
    AddBtn = named(new QPushButton(QStringLiteral(">"), this), "AddBtn");
    RemoveBtn = named(new QPushButton(QStringLiteral("<"), this), "RemoveBtn");
    ClearBtn = named(new QPushButton(QStringLiteral("<<"), this), "ClearBtn");
    IndexFieldsLbl = named(new QLabel(this), "IndexFieldsLbl");
    IndexList = named(new QListWidget(this), "IndexList");
    FieldEdit = named(new QLineEdit(this), "FieldEdit");
    FieldEdit->setReadOnly(true);
    ExprLbl = named(new QLabel(this), "ExprLbl");
    ExprEdit = named(new QLineEdit(this), "ExprEdit");
    OptionsBox = named(new QGroupBox(this), "OptionsBox");
    PrimaryCheck = named(new QCheckBox(OptionsBox), "PrimaryCheck");
    UniqueCheck = named(new QCheckBox(OptionsBox), "UniqueCheck");
    DescCheck = named(new QCheckBox(OptionsBox), "DescCheck");
    CaseCheck = named(new QCheckBox(OptionsBox), "CaseCheck");
    ExprCheck = named(new QCheckBox(OptionsBox), "ExprCheck");
    OKBtn = named(new QPushButton(this), "OKBtn");
    CancelBtn = named(new QPushButton(this), "CancelBtn");
    HelpBtn = named(new QPushButton(this), "HelpBtn");
    // QDialog makes push buttons auto-default, and a focused one would then take Enter for itself.
    // With this off, Enter reaches keyPressEvent(), which presses OK.
    for (QPushButton *button : {AddBtn, RemoveBtn, ClearBtn, OKBtn, CancelBtn, HelpBtn})
        button->setAutoDefault(false);

    auto *options = new QVBoxLayout(OptionsBox);
    for (QCheckBox *box : {PrimaryCheck, UniqueCheck, DescCheck, CaseCheck, ExprCheck})
        options->addWidget(box);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton *button : {AddBtn, RemoveBtn, ClearBtn})
        moves->addWidget(button);
    moves->addStretch();
    auto *indexSide = new QVBoxLayout;
    indexSide->addWidget(IndexFieldsLbl);
    indexSide->addWidget(IndexList, 1);
    indexSide->addWidget(FieldEdit);
    indexSide->addWidget(ExprLbl);
    indexSide->addWidget(ExprEdit);
    indexSide->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(TableFieldsLbl, 0, 0);
    grid->addWidget(FieldsList, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addLayout(indexSide, 0, 2, 2, 1);
    grid->addWidget(OptionsBox, 0, 3, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {OKBtn, CancelBtn, HelpBtn})
        buttons->addWidget(button);
    grid->addLayout(buttons, 2, 0, 1, 4);

    connect(FieldsList, &QListWidget::currentItemChanged, this, [this] { tableFieldChosen(); });
    // For dBase a single selection already fills FieldEdit and IndexList is hidden, so a double
    // click adds nothing there.
    connect(FieldsList, &QListWidget::itemDoubleClicked, this, [this] {
        if (!isDbase())
            addField();
    });
    // Covers the list becoming empty too: the current item is then null and Remove goes grey.
    connect(IndexList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *item) { RemoveBtn->setEnabled(item != nullptr); });
    connect(AddBtn, &QPushButton::clicked, this, &TReindForm::addField);
    connect(RemoveBtn, &QPushButton::clicked, this, &TReindForm::removeField);
    connect(ClearBtn, &QPushButton::clicked, this, &TReindForm::clearFields);
    connect(ExprCheck, &QCheckBox::toggled, this, &TReindForm::expressionToggled);
    connect(PrimaryCheck, &QCheckBox::toggled, this, &TReindForm::primaryToggled);
    connect(UniqueCheck, &QCheckBox::toggled, this, &TReindForm::uniqueToggled);
    // textEdited fires for typing but not for setText(), so code that fills ExprEdit itself has to
    // enable OK on its own, as tableFieldChosen() does.
    connect(ExprEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!text.isEmpty())
            OKBtn->setEnabled(true);
    });
    connect(OKBtn, &QPushButton::clicked, this, &TReindForm::okClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (openHelp)
            openHelp(help_topic::Structure);
    });
    retranslate();
}

// Only stores the values. The controls follow when the dialog is next shown and reset() runs, so
// call this before showing.
void TReindForm::setTable(const QString &kind, const viewer::TableStructure &structure)
{
    m_kind = kind;
    m_structure = structure;
}

bool TReindForm::isDbase() const
{
    return viewer::isDbaseKind(m_kind);
}

void TReindForm::retranslate()
{
    setWindowTitle(tr("New index"));
    OptionsBox->setTitle(tr("O&ptions"));
    OKBtn->setText(tr("&OK"));
    CancelBtn->setText(tr("&Cancel"));
    HelpBtn->setText(tr("&Help"));
    TableFieldsLbl->setText(tr("Table fields:"));
    // This label depends on the table kind as well as on the language, which is why reset() calls
    // retranslate() again for each showing.
    IndexFieldsLbl->setText(isDbase() ? tr("Index field:") : tr("Index fields:"));
    ExprLbl->setText(tr("Expression Index:"));
    PrimaryCheck->setText(tr("&Primary"));
    UniqueCheck->setText(tr("&Unique"));
    DescCheck->setText(tr("&Descending"));
    CaseCheck->setText(tr("Case &sensitive"));
    ExprCheck->setText(tr("&Expression"));
}

void TReindForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TReindForm::showEvent(QShowEvent *event)
{
    reset();
    QDialog::showEvent(event);
}

void TReindForm::reset()
{
    retranslate();
    for (QPushButton *button : {OKBtn, AddBtn, RemoveBtn, ClearBtn})
        button->setEnabled(false);
    FieldsList->clear();
    FieldsList->addItems(viewer::indexableFields(m_structure));
    // With no current item, the first click on any field, the top one included, counts as a change
    // and reaches tableFieldChosen().
    FieldsList->setCurrentItem(nullptr);
    for (QCheckBox *box : {PrimaryCheck, UniqueCheck, DescCheck, CaseCheck, ExprCheck}) {
        // Unticking must not run the toggled handlers. expressionToggled(false), for one, would
        // move the focus and enable OK from the text FieldEdit still holds from the last showing.
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    ExprEdit->clear();
    ExprEdit->setEnabled(false);
    setGrey(ExprEdit, true);
    FieldEdit->clear();
    IndexList->clear();
    // A primary index ticked for a ".db" table may have left this box disabled, and the blocked
    // signals above did not undo that.
    DescCheck->setEnabled(true);
    UniqueCheck->setEnabled(true);
    const bool dbase = isDbase();
    // Primary is offered only where the kind is not dBase and the structure has no primary index
    // yet.
    PrimaryCheck->setEnabled(!dbase && !viewer::hasPrimaryIndex(m_structure));
    CaseCheck->setEnabled(!dbase);
    ExprCheck->setEnabled(dbase);
    IndexList->setVisible(!dbase);
    FieldEdit->setVisible(dbase);
    ExprLbl->setVisible(dbase);
    ExprEdit->setVisible(dbase);
    // These three lines restore the labels and edit to the state expressionToggled(false) gives,
    // as that handler was kept from running.
    IndexFieldsLbl->setEnabled(true);
    FieldEdit->setEnabled(true);
    ExprLbl->setEnabled(false);
}

// Selecting a field means three things: for non-dBase kinds it only arms Add, in expression mode
// it extends the expression, and otherwise it replaces the single dBase field. The last two
// complete a choice, so they enable OK as well.
void TReindForm::tableFieldChosen()
{
    QListWidgetItem *item = FieldsList->currentItem();
    if (!item)
        return;
    if (!isDbase()) {
        AddBtn->setEnabled(true);
        return;
    }
    if (ExprCheck->isChecked()) {
        // The name goes at the end whatever the cursor position: with "UPPER(" typed, choosing
        // NAME gives "UPPER(NAME". Focus and cursor then move to the end so that typing can go on
        // from there.
        ExprEdit->setText(ExprEdit->text() + item->text());
        ExprEdit->setFocus();
        ExprEdit->setCursorPosition(int(ExprEdit->text().size()));
    } else {
        FieldEdit->setText(item->text());
    }
    OKBtn->setEnabled(true);
}

void TReindForm::addField()
{
    QListWidgetItem *item = FieldsList->currentItem();
    if (!item)
        return;
    // A field can stand in the index once; a second attempt beeps and leaves the list as it was.
    if (!IndexList->findItems(item->text(), Qt::MatchExactly).isEmpty()) {
        QApplication::beep();
        return;
    }
    IndexList->addItem(item->text());
    ClearBtn->setEnabled(true);
    OKBtn->setEnabled(true);
}

void TReindForm::removeField()
{
    // Deleting a QListWidgetItem also takes it out of its list, and deleting null does nothing. If
    // items remain, the list may have a new current one, so Remove is set from that.
    delete IndexList->currentItem();
    RemoveBtn->setEnabled(IndexList->currentItem() != nullptr);
    if (IndexList->count() == 0) {
        ClearBtn->setEnabled(false);
        OKBtn->setEnabled(false);
    }
}

void TReindForm::clearFields()
{
    IndexList->clear();
    for (QPushButton *button : {RemoveBtn, ClearBtn, OKBtn})
        button->setEnabled(false);
}

// Switches between field and expression input. Neither edit is cleared, so OK is worked out afresh
// from the text of the one now in use.
void TReindForm::expressionToggled(bool on)
{
    IndexFieldsLbl->setEnabled(!on);
    FieldEdit->setEnabled(!on);
    ExprLbl->setEnabled(on);
    ExprEdit->setEnabled(on);
    setGrey(ExprEdit, !on);
    if (on) {
        ExprEdit->setFocus();
        OKBtn->setEnabled(!ExprEdit->text().isEmpty());
    } else {
        FieldsList->setFocus();
        OKBtn->setEnabled(!FieldEdit->text().isEmpty());
    }
}

// Applies the rules of a primary index for ".db" and "Access"; other kinds have none here. Ticking
// it forces Unique, and for ".db" also unticks and locks Descending and Case sensitive. Unticking
// unlocks those two but does not bring back their earlier ticks, and Unique stays ticked.
void TReindForm::primaryToggled(bool on)
{
    const bool paradox = m_kind == QLatin1String(".db");
    if (!paradox && m_kind != QLatin1String("Access"))
        return;
    if (on)
        UniqueCheck->setChecked(true);
    if (paradox) {
        if (on) {
            DescCheck->setChecked(false);
            CaseCheck->setChecked(false);
        }
        DescCheck->setEnabled(!on);
        CaseCheck->setEnabled(!on);
    }
}

void TReindForm::uniqueToggled(bool on)
{
    const bool ruled = m_kind == QLatin1String(".db") || m_kind == QLatin1String("Access");
    if (ruled && !on && PrimaryCheck->isChecked()) {
        // Puts the tick back while Primary is on. The blocker keeps this correction from calling
        // the handler again.
        const QSignalBlocker quiet(UniqueCheck);
        UniqueCheck->setChecked(true);
    }
}

void TReindForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (OKBtn->isEnabled() && !HelpBtn->hasFocus() && !CancelBtn->hasFocus())
            OKBtn->click();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_F1:
        if (openHelp)
            openHelp(help_topic::Structure);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TReindForm::okClick()
{
    // The values are positional, so they must stay in the order IndexChoice declares.
    const viewer::IndexChoice choice{PrimaryCheck->isChecked(), UniqueCheck->isChecked(), DescCheck->isChecked(),
                                     CaseCheck->isChecked(), ExprCheck->isChecked()};
    viewer::NewIndex index;
    if (viewer::asksIndexName(choice, m_kind)) {
        // An unset askName counts as a cancelled question. Either way the method returns before
        // m_last changes, and the dialog stays open with its input.
        const std::optional<QString> name = askName ? askName() : std::nullopt;
        if (!name)
            return;
        index.name = *name;
    }
    index.options = viewer::indexOptions(choice, m_kind);
    if (!isDbase()) {
        QStringList fields;
        for (int row = 0; row < IndexList->count(); ++row)
            fields << IndexList->item(row)->text();
        // Fields keep their order in the list: rows CITY and NAME become "CITY;NAME".
        index.fields = fields.join(QLatin1Char(';'));
    } else {
        index.fields = choice.expression ? ExprEdit->text() : FieldEdit->text();
    }
    // Stored before addIndex runs, so lastIndex() also shows an index that was refused.
    m_last = index;
    if (addIndex && addIndex(index))
        accept();
}
