/*
 * Keeps a row of buttons in step with the dataset behind a data source. The navigator links itself
 * to the source as an observer, and each dataset event recomputes which buttons are enabled. A
 * click goes to press(), which runs the operation, deals with engine errors, recomputes the
 * buttons and then emits clicked().
 */
#include "viewer/ui/record_navigator.h"

#include "engine/data_source.h"
#include "engine/errors.h"
#include "engine/table.h"

#include "core/message_service.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

// Indexed by the Button value, as are the names below and the hints in retranslate(). A new button
// needs an entry at the same position in all three: Insert is 4, so it takes the fifth of each.
constexpr QStyle::StandardPixmap icons[] = {
    QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward, QStyle::SP_MediaSeekForward,
    QStyle::SP_MediaSkipForward,  QStyle::SP_FileDialogNewFolder, QStyle::SP_TrashIcon,
    QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogApplyButton, QStyle::SP_DialogCancelButton,
    QStyle::SP_BrowserReload,
};

constexpr const char* names[] = {"first", "prior", "next", "last", "insert", "delete", "edit", "post", "cancel", "refresh"};

} // namespace

RecordNavigator::RecordNavigator(engine::DataSource* source, const char* refreshHint, QWidget* parent)
    : QWidget(parent), m_source(source), m_refreshHint(refreshHint)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setIcon(style()->standardIcon(icons[i]));
        // A click leaves the keyboard focus where it was, for instance in the grid.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, i] { press(static_cast<Button>(i)); });
        row->addWidget(button);
        m_buttons[i] = button;
    }
    row->addStretch();
    // Linked only once the buttons exist, because dataEvent() goes through all of them.
    if (m_source)
        m_source->addLink(this);
    retranslate();
    updateButtons();
}

RecordNavigator::~RecordNavigator()
{
    // Otherwise the source would keep a pointer to a destroyed observer.
    if (m_source)
        m_source->removeLink(this);
}

void RecordNavigator::setDataSource(engine::DataSource* source)
{
    // Setting the same source again would otherwise unlink and relink it for nothing.
    if (source == m_source)
        return;
    if (m_source)
        m_source->removeLink(this);
    m_source = source;
    if (m_source)
        m_source->addLink(this);
    updateButtons();
}

void RecordNavigator::setWritable(bool writable)
{
    m_writable = writable;
    updateButtons();
}

void RecordNavigator::retranslate()
{
    // The refresh hint is translated anew on each call from the pointer kept by the constructor,
    // so the caller's text must outlive the navigator. A string literal does.
    const QString hints[] = {tr("First record"), tr("Previous record"), tr("Next record"), tr("Last record"),
                             tr("Add record"),   tr("Delete record"),   tr("Edit"),        tr("Post"),
                             tr("Cancel"),       tr(m_refreshHint)};
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[i]->setToolTip(hints[i]);
}

void RecordNavigator::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void RecordNavigator::updateButtons()
{
    engine::Cursor* cursor = m_source ? m_source->dataSet() : nullptr;
    const bool active = cursor && cursor->active();
    const bool editing = active && cursor->isEditing();
    // An active dataset is either browsing or editing. Moving, inserting and deleting need the
    // first, posting and cancelling the second.
    const bool browsing = active && !editing;
    // A cursor that is not a Table, such as a query result, gets no writing buttons even when
    // m_writable is true.
    const bool writable = active && m_writable && dynamic_cast<engine::Table*>(cursor);
    const bool empty = active && !editing && cursor->isEmpty();
    // Example: a writable table with records, browsing with bof() true and eof() false, has First,
    // Prior, Post and Cancel disabled and the other six enabled.
    m_buttons[First]->setEnabled(browsing && !cursor->bof());
    m_buttons[Prior]->setEnabled(browsing && !cursor->bof());
    m_buttons[Next]->setEnabled(browsing && !cursor->eof());
    m_buttons[Last]->setEnabled(browsing && !cursor->eof());
    m_buttons[Insert]->setEnabled(writable && browsing);
    m_buttons[Delete]->setEnabled(writable && browsing && !empty);
    m_buttons[Edit]->setEnabled(writable && browsing && !empty);
    m_buttons[Post]->setEnabled(writable && editing);
    m_buttons[Cancel]->setEnabled(writable && editing);
    m_buttons[Refresh]->setEnabled(active);
}

void RecordNavigator::press(Button which)
{
    // Tested again here, so a press without an active dataset does nothing and emits no clicked().
    engine::Cursor* cursor = m_source ? m_source->dataSet() : nullptr;
    if (!cursor || !cursor->active())
        return;
    // Null for a cursor that is not a table; the writing cases then do nothing.
    auto* table = dynamic_cast<engine::Table*>(cursor);
    try {
        switch (which) {
        case First: cursor->first(); break;
        case Prior: cursor->prior(); break;
        case Next: cursor->next(); break;
        case Last: cursor->last(); break;
        case Refresh: cursor->refresh(); break;
        case Insert: if (table) table->insert(); break;
        case Edit: if (table) table->edit(); break;
        case Post: if (table) table->post(); break;
        case Cancel: if (table) table->cancel(); break;
        case Delete:
            // With no confirm function set, the record is deleted without a question.
            if (table && (!m_confirmDelete || m_confirmDelete()))
                table->deleteRecord();
            break;
        case ButtonCount: break;
        }
    } catch (const engine::Abort&) {
        // The dataset's error event told the user already.
    } catch (const engine::DbError& error) {
        // The reporter also learns which button failed; without one the engine's own text is
        // shown.
        if (m_report)
            m_report(which, error);
        else
            mensajeError(error.error().displayText());
    }
    // Reached after success and after a caught error alike, so the buttons match whatever state
    // the dataset was left in.
    updateButtons();
    Q_EMIT clicked(which);
}

void RecordNavigator::dataEvent(engine::Cursor&, engine::DataEvent, int)
{
    updateButtons();
}

void RecordNavigator::sourceDestroyed(engine::DataSource&)
{
    // Only the pointer is dropped, with no removeLink(), since the source is already going. The
    // destructor then finds null and does not touch it.
    m_source = nullptr;
    updateButtons();
}
