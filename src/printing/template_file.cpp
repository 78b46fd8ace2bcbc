/*
 * Turns a template into file bytes and back: a fixed-size title header followed by XML. Loading
 * reads the whole file and checks the bytes in steps before the XML parser sees them, and a failed
 * step returns nothing with its reason.
 */
#include "printing/template_file.h"

#include "printing/designer_stream.h"
#include "printing/template_title.h"
#include "printing/template_xml.h"

#include <QFile>
#include <QSaveFile>

namespace printing {

namespace {

std::optional<ReportTemplate> failure(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

QByteArray templateFileBytes(const ReportTemplate& report) { return titleHeader(report.title) + templateToXml(report); }

bool saveTemplate(const ReportTemplate& report, const QString& file)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(templateFileBytes(report));
    // QSaveFile writes to a temporary file and replaces the target on commit. A failed write makes
    // commit return false and leaves the old file as it was, so the result of write needs no
    // check.
    return out.commit();
}

std::optional<ReportTemplate> templateFromFileBytes(const QByteArray& bytes, QString* error)
{
    if (isDesignerStream(bytes))
        return failure(error, QStringLiteral("plantilla del diseñador original"));
    // The first four bytes of a header hold the two marker words and do not depend on the title,
    // so a header built for any title serves for the comparison.
    if (bytes.size() < kTitleHeaderSize || !bytes.startsWith(titleHeader(QString()).left(4)))
        return failure(error, QStringLiteral("el fichero no es una plantilla de informe"));
    const QByteArray body = bytes.mid(kTitleHeaderSize);
    if (!body.trimmed().startsWith('<'))
        return failure(error, QStringLiteral("plantilla del diseñador original"));
    return templateFromXml(body, error);
}

std::optional<ReportTemplate> loadTemplate(const QString& file, QString* error)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return failure(error, QStringLiteral("no se puede abrir %1").arg(file));
    return templateFromFileBytes(in.readAll(), error);
}

} // namespace printing
