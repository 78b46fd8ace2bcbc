#pragma once

#include "printing/report_template.h"

#include <QString>
#include <QStringList>

namespace printing::diseno {

// The datasets a template may read, by the names it stores: the template's own queries, then the
// data modules' datasets in alphabetical order.
QStringList datasetsDisponibles(const ReportTemplate& plantilla);

// The fields of one of those datasets, or why they cannot be listed. A query of the template is
// found before a data module's dataset, as a report finds it; its columns are those of a test run.
struct CamposDataset {
    QStringList campos;
    QString error;
};
CamposDataset camposDe(const ReportTemplate& plantilla, const QString& dataset);

} // namespace printing::diseno
