/*
 * Stands between one cursor and a list of links, passing the cursor's events on while enabled.
 * Changing the cursor or switching back on sends DataChanged through the same dataEvent path, so
 * the links are told without a separate call.
 */
#include "engine/data_source.h"

#include <algorithm>

namespace engine {

DataSource::DataSource(const QString& name, Cursor* dataset) : m_name(name) { setDataSet(dataset); }

DataSource::~DataSource()
{
    if (m_dataset)
        m_dataset->removeObserver(this);
    // Walks a copy, since a link that forgets this source may call removeLink during the loop.
    for (DataObserver* link : std::vector<DataObserver*>(m_links))
        link->sourceDestroyed(*this);
}

void DataSource::setDataSet(Cursor* dataset)
{
    if (m_dataset == dataset)
        return;
    if (m_dataset)
        m_dataset->removeObserver(this);
    Cursor* previous = m_dataset;
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->addObserver(this);
    // Without a new dataset the event carries the previous cursor, as dataEvent needs a reference.
    if (m_enabled && (m_dataset || previous))
        dataEvent(m_dataset ? *m_dataset : *previous, DataEvent::DataChanged, -1);
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_enabled && m_dataset)
        dataEvent(*m_dataset, DataEvent::DataChanged, -1);
}

void DataSource::addLink(DataObserver* link)
{
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void DataSource::removeLink(DataObserver* link)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void DataSource::dataEvent(Cursor& cursor, DataEvent event, int field)
{
    if (!m_enabled)
        return;
    for (DataObserver* link : std::vector<DataObserver*>(m_links))
        link->dataEvent(cursor, event, field);
}

} // namespace engine
