/*
 * Runs the window frame that a concrete viewer fills with its own control. Activation asks the
 * main window which page it shows, picks the table or query source from the answer, and showSource
 * then swaps the lists, points the navigator at that source and ends in bind. A field picked by
 * hand or by chooseField also ends in bind, which records the name and hands it to the derived
 * class through bindField. The file choosers share one folder through m_dialogFolder and change it
 * after a file was accepted.
 */
#include "viewer/ui/field_viewer_form.h"

#include "engine/cursor.h"
#include "engine/data_source.h"
#include "printing/printer_provider.h"
#include "viewer/help_topics.h"
#include "viewer/ui/record_navigator.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

FieldViewerForm::FieldViewerForm(const QString& objectName, QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool)
{
    setObjectName(objectName);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // The buttons get a row of their own inside the top row, so a button that a derived class adds
    // later still lands left of the navigator.
    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(0, 0, 0, 0);
    m_buttons->setSpacing(1);
    top->addLayout(m_buttons);
    OpenBtn = addToolButton(QStringLiteral("OpenBtn"), style()->standardIcon(QStyle::SP_DialogOpenButton));
    SaveBtn = addToolButton(QStringLiteral("SaveBtn"), style()->standardIcon(QStyle::SP_DialogSaveButton));
    PrintBtn = addToolButton(QStringLiteral("PrintBtn"), style()->standardIcon(QStyle::SP_FileDialogContentsView));
    top->addSpacing(8);

    // Starts without a source; showSource supplies one.
    m_navigator = new RecordNavigator(nullptr, "Refresh", this);
    m_navigator->setObjectName(QStringLiteral("DBNavigator1"));
    // Hides the buttons from Insert up to the end of the enumeration; those numbered before Insert
    // stay visible.
    for (int button = RecordNavigator::Insert; button < RecordNavigator::ButtonCount; ++button)
        m_navigator->button(RecordNavigator::Button(button))->hide();
    m_navigator->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    top->addWidget(m_navigator);
    top->addSpacing(8);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    top->addWidget(Label1);
    top->addSpacing(8); // the lists start 8 pixels right of the label
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    for (QComboBox* list : {ComboBox1, ComboBox2}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Keeps a list usable while it is empty, when its contents give it no width.
        list->setMinimumContentsLength(12);
        top->addWidget(list);
    }
    // Matches the initial Source::None, for which showSource also leaves ComboBox1 in view.
    ComboBox2->hide();
    top->addStretch();

    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(2, 2, 2, 2);
    m_body->setSpacing(2);
    m_body->addLayout(top);

    connect(OpenBtn, &QToolButton::clicked, this, [this] { OpenBtnClick(); });
    connect(SaveBtn, &QToolButton::clicked, this, [this] { SaveBtnClick(); });
    connect(PrintBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling a
    // list or clearing a choice in code does not bind anything.
    connect(ComboBox1, &QComboBox::activated, this, &FieldViewerForm::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &FieldViewerForm::ComboBox2Change);
    // Virtual calls do not reach a derived class during construction. The derived captions are set
    // later, when FormActivate makes the virtual call.
    FieldViewerForm::SetCaptions();
}

FieldViewerForm::~FieldViewerForm() = default;

QToolButton* FieldViewerForm::addToolButton(const QString& objectName, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setIcon(icon);
    button->setAutoRaise(true);
    // A click on a button leaves the keyboard focus in the viewer's control.
    button->setFocusPolicy(Qt::NoFocus);
    m_buttons->addWidget(button);
    return button;
}

void FieldViewerForm::setFieldControl(QWidget* control)
{
    m_body->addWidget(control, 1);
}

void FieldViewerForm::SetCaptions()
{
    Label1->setText(tr("Field"));
    OpenBtn->setToolTip(tr("Load from file"));
    SaveBtn->setToolTip(tr("Save to file"));
    PrintBtn->setToolTip(tr("Print"));
    m_navigator->retranslate();
}

void FieldViewerForm::setDataSources(engine::DataSource* table, engine::DataSource* query)
{
    // Stores the pointers without rebinding; the navigator and the control pick them up at the
    // next showSource.
    m_tableSource = table;
    m_querySource = query;
}

namespace {

void fillList(QComboBox* list, const QStringList& fields)
{
    list->clear();
    list->addItems(fields);
    // Adding items to an empty combo box selects the first one, so the choice has to be cleared
    // afterwards.
    list->setCurrentIndex(-1);
}

QStringList itemsOf(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

bool isOpen(const engine::DataSource* source)
{
    return source && source->dataSet() && source->dataSet()->active();
}

} // namespace

void FieldViewerForm::setTableFields(const QStringList& fields)
{
    fillList(ComboBox1, fields);
}

void FieldViewerForm::setQueryFields(const QStringList& fields)
{
    fillList(ComboBox2, fields);
}

QStringList FieldViewerForm::tableFields() const
{
    return itemsOf(ComboBox1);
}

QStringList FieldViewerForm::queryFields() const
{
    return itemsOf(ComboBox2);
}

QComboBox* FieldViewerForm::listOf(Source source) const
{
    switch (source) {
    case Source::Table: return ComboBox1;
    case Source::Query: return ComboBox2;
    case Source::None: break;
    }
    return nullptr;
}

engine::DataSource* FieldViewerForm::currentDataSource() const
{
    switch (m_source) {
    case Source::Table: return m_tableSource;
    case Source::Query: return m_querySource;
    case Source::None: break;
    }
    return nullptr;
}

void FieldViewerForm::showSource(Source source)
{
    m_source = source;
    ComboBox1->setVisible(source != Source::Query);
    ComboBox2->setVisible(source == Source::Query);
    // For Source::None this passes null, which takes the navigator off its former records.
    m_navigator->setDataSource(currentDataSource());
    QComboBox* list = listOf(source);
    // With nothing chosen currentText is empty, and bind then unbinds the control.
    bind(list ? list->currentText() : QString());
}

void FieldViewerForm::followMainWindow()
{
    const bool queriesPage = queriesPageActive && queriesPageActive();
    Source source = Source::None;
    if (!queriesPage && isOpen(m_tableSource))
        source = Source::Table;
    else if (queriesPage && isOpen(m_querySource))
        source = Source::Query;
    // The page's data set is closed, so the viewer keeps what it showed before. An open table does
    // not stand in for a closed query while the Queries page is active.
    if (source == Source::None)
        return;
    QComboBox* list = listOf(source);
    // With two or more fields the earlier choice stands, even if that is no choice at all.
    if (list->count() == 1)
        list->setCurrentIndex(0);
    showSource(source);
}

bool FieldViewerForm::chooseField(Source source, const QString& name)
{
    QComboBox* list = listOf(source);
    const int item = list ? list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    // Neither the choice nor the binding has been touched at this point.
    if (item < 0)
        return false;
    list->setCurrentIndex(item);
    // A choice for the other source is just remembered in its list; showSource binds it when that
    // source comes into view.
    if (source == m_source)
        bind(name);
    return true;
}

QString FieldViewerForm::chosenField(Source source) const
{
    const QComboBox* list = listOf(source);
    return list ? list->currentText() : QString();
}

void FieldViewerForm::clearChoice(Source source)
{
    // Leaves the bound field in place, the reverse of dropField.
    if (QComboBox* list = listOf(source))
        list->setCurrentIndex(-1);
}

void FieldViewerForm::dropField()
{
    bind(QString());
}

void FieldViewerForm::bind(const QString& fieldName)
{
    engine::DataSource* source = currentDataSource();
    // Name and source are kept in step: without a source the name becomes empty, and an empty name
    // passes a null source. A call with "NOTES" and no source thus ends as bindField(nullptr, "").
    m_boundField = source ? fieldName : QString();
    bindField(m_boundField.isEmpty() ? nullptr : source, m_boundField);
}

void FieldViewerForm::ComboBox1Change()
{
    if (m_source == Source::Table)
        bind(ComboBox1->currentText());
}

void FieldViewerForm::ComboBox2Change()
{
    if (m_source == Source::Query)
        bind(ComboBox2->currentText());
}

void FieldViewerForm::showViewer()
{
    if (isVisible()) {
        // A visible window gets no show event from show(), so the activation steps are called
        // directly here.
        FormActivate();
        raise();
    } else {
        show(); // activates through showEvent
    }
    activateWindow();
}

void FieldViewerForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void FieldViewerForm::FormActivate()
{
    SetCaptions();
    PrintBtn->setEnabled(printerInstalled());
    followMainWindow();
    // Runs last so that the derived class sees the new binding and can overrule the print button's
    // state set above.
    afterActivation();
}

bool FieldViewerForm::printerInstalled()
{
    // A folder for PDF jobs counts as a printer and is checked first; the real printer is looked
    // up just when there is none.
    return !printing::PrinterProvider::pdfJobFolder().isEmpty() || !printing::PrinterProvider::jobPrinter().isNull();
}

void FieldViewerForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        SetCaptions();
    QWidget::changeEvent(event);
}

void FieldViewerForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && openHelp) {
        openHelp(help_topic::FieldOp);
        return;
    }
    QWidget::keyPressEvent(event);
}

QString FieldViewerForm::chooseOpenFile(QFileDialog& dialog)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!dialogFolder().isEmpty())
        dialog.setDirectory(dialogFolder());
    dialog.selectFile(QString());
    // The leading :: is needed because the member of the same name hides the free function. A
    // cancelled dialog returns before the shared folder is changed.
    if (!::runFileDialog(dialog, runFileDialog))
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    *m_dialogFolder = QFileInfo(file).absolutePath();
    return file;
}

QString FieldViewerForm::chooseSaveTarget(const SaveDialogSetUp& setUp)
{
    const auto prepare = [this, &setUp](QFileDialog& dialog) {
        // The folder is set before setUp runs, so setUp can still choose another one.
        if (!dialogFolder().isEmpty())
            dialog.setDirectory(dialogFolder());
        setUp(dialog);
    };
    const QString file = chooseSaveFile(this, prepare, openTableFile ? openTableFile() : QString(), runFileDialog);
    if (!file.isEmpty())
        *m_dialogFolder = QFileInfo(file).absolutePath();
    return file;
}
