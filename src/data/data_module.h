#pragma once

#include "data/self_refresh.h"
#include "engine/data_source.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

// Aliases of the data modules: the selected course, the shared folder, the user's work tables.
inline const QString kAliasCurso = QStringLiteral("pumbrel");
inline const QString kAliasComun = QStringLiteral("pumbrel_ini");
inline const QString kAliasTrabajo = QStringLiteral("pumbrel_trabajo");

// A data module: named datasets, each with its data source "ds" + name, found by name without
// case. Stored report templates reach datasets and fields through these names.
class DataModule {
public:
    enum class Kind { SelfRefreshing, Plain };

    virtual ~DataModule();
    DataModule(const DataModule&) = delete;
    DataModule& operator=(const DataModule&) = delete;

    const QString& name() const { return m_name; }
    // The dataset of that name; DbError when there is none.
    engine::Table& dataset(const QString& name) const;
    engine::Table* findDataset(const QString& name) const;
    engine::DataSource* dataSource(const QString& name) const; // "dsalumnos"
    QStringList datasetNames() const;                          // in declaration order

protected:
    explicit DataModule(const QString& name) : m_name(name) {}

    engine::Table& declare(const QString& name, Kind kind, const QString& alias, const QString& fileName);
    // Opens every declared dataset except those listed as closed.
    void openAll(const QStringList& closed);
    void closeAll();

private:
    struct Entry {
        QString name;
        std::unique_ptr<engine::Table> table;
        std::unique_ptr<engine::DataSource> source;
    };
    QString m_name;
    std::vector<Entry> m_entries;
};
