#pragma once

#include "printing/report_template.h"

#include <QString>

#include <optional>

namespace printing {

// A ".qr2" file: the title header, then the template as XML.
QByteArray templateFileBytes(const ReportTemplate& report);
bool saveTemplate(const ReportTemplate& report, const QString& file);

// Nothing (the reason in *error) for a missing or unreadable file, a file of the original
// designer, or contents this program does not understand.
std::optional<ReportTemplate> loadTemplate(const QString& file, QString* error = nullptr);
std::optional<ReportTemplate> templateFromFileBytes(const QByteArray& bytes, QString* error = nullptr);

} // namespace printing
