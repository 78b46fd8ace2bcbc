#pragma once

#include "printing/report_template.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

// The report designer's modal dialogs over the template model. Each one changes what it is given
// only when the user accepts it; a cancelled dialog leaves everything as it was.
namespace printing::diseno {

// Title, paper (A4, Letter, custom in mm), orientation, margins, printer (empty: the default
// printer) and "print if empty". True when accepted (the template changed).
bool editaPagina(ReportTemplate& plantilla, QWidget* padre);

// The template's queries: add, rename, delete, their SQL text and parameters (name, expression).
// "Probar" runs a query read-only on the course database and lists its columns and first rows.
// `renombres`, when given, gets the queries renamed: (name before, name after).
bool editaConsultas(std::vector<QuerySpec>& consultas, QWidget* padre,
                    std::vector<std::pair<QString, QString>>* renombres = nullptr);

// A dataset: the data modules' datasets and the template's queries. Nothing when cancelled.
std::optional<QString> eligeDataset(const ReportTemplate& plantilla, QWidget* padre);

// A field, as "dataset.field", of `dataset` (empty: of any dataset). Nothing when cancelled.
std::optional<QString> eligeCampo(const ReportTemplate& plantilla, const QString& dataset, QWidget* padre);

// The expression, edited; fields, functions and operators are inserted by buttons, "Comprobar"
// checks it. Only a valid expression is accepted. Nothing when cancelled.
std::optional<QString> editaExpresion(const QString& expresion, const ReportTemplate& plantilla, QWidget* padre);

} // namespace printing::diseno
