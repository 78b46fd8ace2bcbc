#pragma once

#include "data/data_module.h"

#include <QObject>

#include <memory>

// The course module: every course table of the selected course, with lookups, master links,
// calculated fields and engine-error events. It exists while a course is selected.
class Tdm1 : public DataModule {
public:
    Tdm1();   // declares and opens the datasets (the course alias must point at the course)
    ~Tdm1() override;

    // Calculated-field rules by dataset name; a dataset without a rule leaves its fields empty.
    static void setCalcRule(const QString& dataset, engine::CalcFieldsEvent rule);

private:
    void dm1Create();
};

// The course list.
class Tdm2 : public DataModule {
public:
    Tdm2();
};

// Users, options and rights.
class Tdm3 : public DataModule {
public:
    Tdm3();
};

// The program-wide modules; nullptr while not created.
Tdm1* dm1();
Tdm2* dm2();
Tdm3* dm3();

// Tells the windows that the course module is about to be freed, so that they close first.
class DataModuleEvents : public QObject {
    Q_OBJECT
public:
    static DataModuleEvents& instance();
Q_SIGNALS:
    void courseModuleClosing();
    void courseModuleCreated();
};

// Creates the course module over the course alias (freeing the previous one first).
Tdm1& createCourseModule();
void freeCourseModule();
// Creates the modules of the shared folder (course list, users and rights).
void createSharedModules();
void freeSharedModules();

// A dataset or a field by its program-wide name, without case: "alumnos" or "alumnos.cuota"
// (optionally "dm1.alumnos.cuota"); nullptr when the module or name is unknown.
engine::Table* resolveDataset(const QString& name);
engine::Field* resolveField(const QString& path);

// A cursor of its own over the table of a course dataset ("alumnos"), with the dataset's lookup and
// calculated fields but no master link, not yet open: a window orders and ranges it without moving
// the shared dataset or a browser over it. nullptr when the course module has no such dataset.
std::unique_ptr<engine::Table> copiaDataset(const QString& name);

// Every dataset name resolveDataset() knows, module by module in declaration order: the bare name,
// or "module.name" where an earlier module has a dataset of that name.
QStringList datasetNames();
