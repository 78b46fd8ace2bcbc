/*
 * Ties one widget to one field, in both directions. Dataset events enter through dataEvent() and
 * end in refresh(), which updates the enabled state, the read-only state and then the value shown.
 * The user's changes go through writeValue(), which first has startEditing() put the dataset in
 * edit. Both raise m_writing, so a control must call refresh() itself when it wants the result of
 * its own write shown.
 */
#include "framework/db_data_control.h"

#include "core/message_service.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <QScopedValueRollback>
#include <QWidget>

DataControl::~DataControl() {
    if (m_source)
        m_source->removeLink(this);
}

void DataControl::setDataSource(engine::DataSource *source, const QString &fieldName) {
    // Moving to another field of the same source keeps the existing link, so the control is not
    // added twice.
    if (m_source != source) {
        if (m_source)
            m_source->removeLink(this);
        m_source = source;
        if (m_source)
            m_source->addLink(this);
    }
    m_fieldName = fieldName;
    refresh();
}

engine::Field *DataControl::field() const {
    if (!m_source || !m_source->dataSet() || !m_source->dataSet()->active())
        return nullptr;
    return m_source->dataSet()->findField(m_fieldName);
}

engine::Table *DataControl::table() const {
    // A dataset that is not a Table gives null here, and that is what makes canModify() refuse it.
    return m_source ? dynamic_cast<engine::Table *>(m_source->dataSet()) : nullptr;
}

void DataControl::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    refresh();
}

bool DataControl::canModify() const {
    const engine::Field *bound = field();
    return !m_readOnly && bound && bound->isStored() && table();
}

void DataControl::refresh() {
    const engine::Cursor *dataset = m_source ? m_source->dataSet() : nullptr;
    // Only the dataset opening or closing changes the enabled state, so a control its window
    // disabled stays disabled while the rows change.
    const int active = !m_source || (dataset && dataset->active()) ? 1 : 0;
    if (active != m_activeShown) {
        m_activeShown = active;
        m_widget->setEnabled(active == 1);
    }
    applyReadOnly(m_source ? !canModify() : m_readOnly);
    showField(field());
}

void DataControl::dataEvent(engine::Cursor &, engine::DataEvent event, int fieldIndex) {
    if (m_writing)
        return;
    // With the control on stored field 2, a write to field 5 is ignored and a write to field 2 is
    // shown. A negative index names no single field and goes on to the refresh.
    if (event == engine::DataEvent::FieldChanged && fieldIndex >= 0) {
        // Another field was written: only calculated and lookup fields follow it.
        const engine::Field *bound = field();
        if (bound && bound->index() != fieldIndex && bound->isStored())
            return;
    }
    refresh();
}

bool DataControl::startEditing() {
    if (!canModify())
        return false;
    engine::Table *dataset = table();
    if (dataset->isEditing())
        return true;
    const QScopedValueRollback writing(m_writing, true);
    try {
        dataset->edit();
    } catch (const engine::DbError &error) {
        mensajeError(error.error().displayText());
        return false;
    } catch (const engine::Abort &) {
        // An Abort stops the edit without a message, unlike a DbError.
        return false;
    }
    return dataset->isEditing();
}

bool DataControl::writeValue(const QVariant &value) {
    if (!startEditing())
        return false;
    const QScopedValueRollback writing(m_writing, true);
    try {
        // The field needs no null check: startEditing() gives true only after canModify() has
        // found it.
        field()->setValue(value);
    } catch (const engine::DbError &error) {
        mensajeError(error.error().displayText());
        return false;
    }
    return true;
}

void DataControl::sourceDestroyed(engine::DataSource &source) {
    if (m_source == &source) {
        // Cleared before the refresh, which then treats the control as unbound and does not touch
        // the source being destroyed.
        m_source = nullptr;
        refresh();
    }
}
