#pragma once

#include "engine/cursor.h"

#include <vector>

namespace engine {

// The link between a dataset and the controls bound to it ("ds" + the dataset's name): it relays
// the dataset's state and data changes to every control, and can be switched off.
class DataSource : public DataObserver {
public:
    explicit DataSource(const QString& name = {}, Cursor* dataset = nullptr);
    ~DataSource() override;
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    const QString& name() const { return m_name; }
    Cursor* dataSet() const { return m_dataset; }
    void setDataSet(Cursor* dataset);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    void addLink(DataObserver* link);
    void removeLink(DataObserver* link);

    void dataEvent(Cursor& cursor, DataEvent event, int field) override;

private:
    QString m_name;
    Cursor* m_dataset = nullptr;
    bool m_enabled = true;
    std::vector<DataObserver*> m_links;
};

} // namespace engine
