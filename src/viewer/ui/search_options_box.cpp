/*
 * Edits a set of search options with radio buttons, a check box and a field list. The controls
 * themselves hold the state: load() sets them, and options() and chosenField() read them back.
 * Changes to the field choice emit changed(), after which complete() tells whether the choice is
 * usable; direction, origin and case do not emit it.
 */
#include "viewer/ui/search_options_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Radio buttons under one parent exclude each other, so the parent decides the group. Each pair
// therefore gets its own group box.
QRadioButton *radio(QWidget *parent, const char *name) {
    auto *button = new QRadioButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

SearchOptionsBox::SearchOptionsBox(QWidget *parent) : QWidget(parent) {
    m_fieldsGroup = new QGroupBox(this);
    m_allFields = radio(m_fieldsGroup, "AllFields");
    m_selectedField = radio(m_fieldsGroup, "SelectedField");
    m_fieldList = new QComboBox(m_fieldsGroup);
    m_fieldList->setObjectName(QStringLiteral("FieldList"));
    auto *fields = new QVBoxLayout(m_fieldsGroup);
    fields->addWidget(m_allFields);
    fields->addWidget(m_selectedField);
    fields->addWidget(m_fieldList);

    m_caseSensitive = new QCheckBox(this);
    m_caseSensitive->setObjectName(QStringLiteral("CaseSensitive"));

    m_directionGroup = new QGroupBox(this);
    m_forward = radio(m_directionGroup, "Forward");
    m_backward = radio(m_directionGroup, "Backward");
    auto *direction = new QVBoxLayout(m_directionGroup);
    direction->addWidget(m_forward);
    direction->addWidget(m_backward);

    m_originGroup = new QGroupBox(this);
    m_fromCursor = radio(m_originGroup, "FromCursor");
    m_entireScope = radio(m_originGroup, "EntireScope");
    auto *origin = new QVBoxLayout(m_originGroup);
    origin->addWidget(m_fromCursor);
    origin->addWidget(m_entireScope);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_fieldsGroup, 0, 0, 2, 1);
    grid->addWidget(m_directionGroup, 0, 1);
    grid->addWidget(m_originGroup, 1, 1);
    grid->addWidget(m_caseSensitive, 2, 0, 1, 2);

    // Watching one button of the pair is enough, since it toggles whichever of the two is chosen.
    connect(m_allFields, &QRadioButton::toggled, this, &SearchOptionsBox::fieldsOptionChanged);
    connect(m_fieldList, &QComboBox::currentIndexChanged, this, &SearchOptionsBox::changed);
    retranslate();
}

void SearchOptionsBox::load(const QStringList &fieldNames, const viewer::SearchOptions &options) {
    m_fieldList->clear();
    m_fieldList->addItems(fieldNames);
    // Adding items to an empty list selects the first; this undoes it, so the user has to pick a
    // field.
    m_fieldList->setCurrentIndex(-1);
    // Both buttons of a pair are set because Qt ignores unchecking the checked one of an exclusive
    // group. If "All" is on and allFields is false, this line changes nothing and the next one
    // switches the pair.
    m_allFields->setChecked(options.allFields);
    m_selectedField->setChecked(!options.allFields);
    m_caseSensitive->setChecked(options.caseSensitive);
    m_forward->setChecked(options.forward);
    m_backward->setChecked(!options.forward);
    m_entireScope->setChecked(options.entireScope);
    m_fromCursor->setChecked(!options.entireScope);
    // Called directly because toggled is not emitted when the button already had the wanted state,
    // yet the list must still be enabled and shaded. Listeners can get changed() several times
    // during a load, some before all the controls are set.
    fieldsOptionChanged();
}

viewer::SearchOptions SearchOptionsBox::options() const {
    viewer::SearchOptions options;
    options.allFields = m_allFields->isChecked();
    options.caseSensitive = m_caseSensitive->isChecked();
    options.entireScope = m_entireScope->isChecked();
    options.forward = m_forward->isChecked();
    return options;
}

QString SearchOptionsBox::chosenField() const {
    // Index -1 means no field is chosen and gives an empty string.
    return m_fieldList->currentIndex() >= 0 ? m_fieldList->currentText() : QString();
}

bool SearchOptionsBox::complete() const {
    // Example: with "Only selected field" on and index -1 this is false; picking a field named
    // "NAME" makes it true.
    return m_allFields->isChecked() || !chosenField().isEmpty();
}

void SearchOptionsBox::fieldsOptionChanged() {
    const bool all = m_allFields->isChecked();
    // Choosing all fields drops the picked one, so going back to a single field asks for a new
    // pick. If a field was picked, this already emits changed() once through the list's signal.
    if (all)
        m_fieldList->setCurrentIndex(-1);
    m_fieldList->setEnabled(!all);
    QPalette palette = m_fieldList->palette();
    const QColor shade = all ? QColor(Qt::lightGray) : QColor(Qt::white);
    // Styles differ in which of these two roles they paint a combo box with, so both get the
    // shade.
    palette.setColor(QPalette::Base, shade);
    palette.setColor(QPalette::Button, shade);
    m_fieldList->setPalette(palette);
    // Emitted even if the index stayed the same, because complete() also depends on the radio
    // button.
    emit changed();
}

// Touches only the fixed captions; the field names in the list are data and stay as loaded.
void SearchOptionsBox::retranslate() {
    m_fieldsGroup->setTitle(tr("&Fields"));
    m_allFields->setText(tr("&All"));
    m_selectedField->setText(tr("Only &selected field:"));
    m_caseSensitive->setText(tr("&Case sensitive"));
    m_directionGroup->setTitle(tr("&Direction"));
    m_forward->setText(tr("&Forward"));
    m_backward->setText(tr("&Backward"));
    m_originGroup->setTitle(tr("&Origin"));
    m_fromCursor->setText(tr("&From cursor"));
    m_entireScope->setText(tr("&Entire scope"));
}

void SearchOptionsBox::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
