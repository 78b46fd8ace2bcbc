#include "printing/plantillas_por_defecto.h"

#include "data/rutas.h"
#include "printing/imprime_plantilla.h"
#include "printing/template_title.h"
#include "printing/template_xml.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace printing {

namespace {

struct DefaultTemplate {
    const char* file;      // as installed in "REPORT"
    const char* resource;  // under plantillas/
    const char* parameter; // the company parameter it is the default of, or ""
};

const DefaultTemplate kDefaults[] = {
    {"recibo.qr2", "recibo.xml", "Precibo"},
    {"recibo_diario.qr2", "recibo_diario.xml", "Precibo1"},
    {"carne.qr2", "carne.xml", "Palmacen"},
    {"contrato.qr2", "contrato.xml", "PfacturaB"},
    {"albaran.qr2", "albaran.xml", "Palbaran"},
    {"factura_a.qr2", "factura_a.xml", "PfacturaA"},
    {"factura_b.qr2", "factura_b.xml", ""},
    {"grupos.qr2", "grupos.xml", ""},
    {"recibos rejilla a4.qr2", "recibos_rejilla_a4.xml", ""},
    {"recibo_actividades_diarias.qr2", "recibo_actividades_diarias.xml", ""},
    {"recibo system a4 remesa.qr2", "recibo_system_a4_remesa.xml", ""},
    {"CARTADEVOL.QR2", "cartadevol.xml", ""},
    {"notas_mensuales_grupo.qr2", "notas_mensuales_grupo.xml", ""},
    {"remesa.qr2", "remesa.xml", ""},
};

const DefaultTemplate* findDefault(const QString& file)
{
    for (const DefaultTemplate& d : kDefaults)
        if (file.compare(QLatin1String(d.file), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

} // namespace

QStringList plantillasPorDefecto()
{
    QStringList files;
    for (const DefaultTemplate& d : kDefaults)
        files << QString::fromLatin1(d.file);
    return files;
}

QString plantillaPorDefecto(const QString& parametro)
{
    for (const DefaultTemplate& d : kDefaults)
        if (*d.parameter && parametro.compare(QLatin1String(d.parameter), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(d.file);
    return {};
}

QByteArray contenidoPlantillaPorDefecto(const QString& fichero)
{
    const DefaultTemplate* d = findDefault(fichero);
    if (!d)
        return {};
    QFile resource(QStringLiteral(":/plantillas/") + QLatin1String(d->resource));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    const QByteArray xml = resource.readAll();
    const std::optional<ReportTemplate> report = templateFromXml(xml);
    if (!report)
        return {};
    return titleHeader(report->title) + xml;
}

void instalaPlantillasPorDefecto()
{
    const QDir carpeta(rutas().dirinformes);
    carpeta.mkpath(QStringLiteral("."));
    for (const DefaultTemplate& d : kDefaults) {
        const QString file = QString::fromLatin1(d.file);
        if (!ficheroPlantilla(file).isEmpty())
            continue;
        const QByteArray bytes = contenidoPlantillaPorDefecto(file);
        QSaveFile out(carpeta.filePath(file));
        if (!bytes.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size())
            out.commit();
    }
}

} // namespace printing
