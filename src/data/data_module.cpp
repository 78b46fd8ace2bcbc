/*
 * Owns the datasets of a module and their data sources, and finds either by name. Derived classes
 * declare masters before their details, since opening follows that order and closing and
 * destruction reverse it.
 */
#include "data/data_module.h"

DataModule::~DataModule()
{
    // Every table is closed before the first is destroyed, so no detail is left open on a master
    // that has gone.
    closeAll();
    // Details go before their masters: the reverse of declaration order.
    while (!m_entries.empty())
        m_entries.pop_back();
}

engine::Table& DataModule::declare(const QString& name, Kind kind, const QString& alias, const QString& fileName)
{
    Entry entry;
    entry.name = name;
    if (kind == Kind::SelfRefreshing)
        entry.table = std::make_unique<TSelfRefreshTable>(alias, fileName);
    else
        entry.table = std::make_unique<engine::Table>(alias, fileName);
    // The source keeps a plain pointer to the table. Both live on the heap, so that pointer and
    // the reference returned here stay valid when the vector grows and moves its entries.
    entry.source = std::make_unique<engine::DataSource>(QStringLiteral("ds") + name, entry.table.get());
    m_entries.push_back(std::move(entry));
    return *m_entries.back().table;
}

engine::Table* DataModule::findDataset(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.table.get();
    return nullptr;
}

engine::Table& DataModule::dataset(const QString& name) const
{
    if (engine::Table* t = findDataset(name))
        return *t;
    throw engine::DbError(engine::ErrorCode::General,
                          QStringLiteral("El módulo %1 no tiene el conjunto de datos %2").arg(m_name, name));
}

engine::DataSource* DataModule::dataSource(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.source->name().compare(name, Qt::CaseInsensitive) == 0)
            return e.source.get();
    return nullptr;
}

QStringList DataModule::datasetNames() const
{
    QStringList names;
    for (const Entry& e : m_entries)
        names << e.name;
    return names;
}

void DataModule::openAll(const QStringList& closed)
{
    try {
        // If one table fails to open, those already open are closed and the error goes on to the
        // caller: the module is never left half open.
        for (Entry& e : m_entries)
            if (!closed.contains(e.name, Qt::CaseInsensitive))
                e.table->open();
    } catch (...) {
        closeAll();
        throw;
    }
}

void DataModule::closeAll()
{
    // Details first: the reverse of declaration order.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        if (it->table->isOpen())
            it->table->close();
}
