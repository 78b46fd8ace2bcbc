/*
 * Prints invoices through a template, one or many, on paper or to PDF, and words the e-mail that
 * goes with them. The single print and the PDF export both go through imprimeFacturasDirectas,
 * which narrows the table to one invoice at a time and calls the given print function. That
 * function alone decides where the output goes.
 */
#include "backoffice/ui/impresion_documentos_venta.h"

#include "core/ini_file.h"
#include "engine/table.h"
#include "printing/report_template.h"

#include <QDir>

#include <optional>

printing::ImpresionPlantilla peticionDocumentoVenta(const QString& plantilla, engine::Cursor& lineas)
{
    printing::ImpresionPlantilla peticion;
    peticion.plantilla = plantilla;
    peticion.impresora = printing::ImpresoraInforme::Documentos;
    // Answers true for PIEPAGINA only once the lines are at their end, and for other bands at
    // once: with lines left for a second page, the first page's footer gets false. lineas is held
    // by reference and must outlive the request.
    peticion.antesDeBanda = [&lineas](printing::Band& banda) {
        return banda.name.compare(QLatin1String("PIEPAGINA"), Qt::CaseInsensitive) != 0 || lineas.eof();
    };
    return peticion;
}

QString plantillaFacturaCorreo(const IniFile& ini)
{
    const QString nombre = ini.readString(QStringLiteral("Plantillas"), QStringLiteral("Traducciones")).trimmed();
    return nombre.isEmpty() ? QStringLiteral("factura_b.qr2") : nombre;
}

namespace {
// Plain QString::number would turn 1234567 into 1.23457e+06; this gives 1234567.
QString numeroSinDecimales(double numero) { return QString::number(numero, 'f', 0); }
} // namespace

QString asuntoCorreoFactura(double numero) { return QStringLiteral("FRA Nº ") + numeroSinDecimales(numero); }

QString textoCorreoFactura(double numero, const QString& nombreEmpresa)
{
    return QStringLiteral("Apreciado Sres:\r\nEn el fichero adjunto les remitimos nuestra Factura nº ") +
           numeroSinDecimales(numero) + QStringLiteral("\r\n\r\nReciban un cordial saludo\r\n") + nombreEmpresa;
}

int imprimeFacturasDirectas(engine::Table& facturas, engine::Cursor& lineas, const QList<ClaveFactura>& claves,
                            const QString& plantilla, const ImprimeDocumento& imprime,
                            const std::function<void()>& antesDeCada)
{
    const QString indice = facturas.indexName();
    // Undoes both changes to the shared table, on the normal way out and after an exception.
    const auto restaura = [&] {
        facturas.cancelRange();
        facturas.setIndexName(indice);
    };
    facturas.setIndexName(QString());
    int impresas = 0;
    std::optional<ClaveFactura> ultima;
    try {
        for (const ClaveFactura& clave : claves) {
            // A key whose range fails is passed over: no callback, no count, and it does not
            // become ultima.
            if (!facturas.rangeToKey({clave.first, clave.second}))
                continue;
            // Called with the range already on this invoice, so the callback can read its row
            // before printing.
            if (antesDeCada)
                antesDeCada();
            if (imprime(peticionDocumentoVenta(plantilla, lineas)))
                ++impresas;
            // Set even when imprime returned false. If A/1 prints and A/2 does not, the result is
            // 1 and the table ends on A/2.
            ultima = clave;
        }
    } catch (...) {
        restaura();
        throw;
    }
    restaura();
    // Done after restaura, because a range still in force would limit the search to its own rows.
    if (ultima)
        facturas.locate({QStringLiteral("Serie"), QStringLiteral("Factura")}, {ultima->first, ultima->second});
    return impresas;
}

bool imprimeFacturaDirecta(engine::Table& facturas, engine::Cursor& lineas, const QString& serie, double numero,
                           const QString& plantilla, const ImprimeDocumento& imprime)
{
    // With a single key the count is 0 or 1; false means either no such invoice or a print that
    // did not succeed.
    return imprimeFacturasDirectas(facturas, lineas, {{serie, numero}}, plantilla, imprime) == 1;
}

QString exportaFacturaPdf(engine::Table& facturas, engine::Cursor& lineas, const QString& serie, double numero,
                          const QString& plantilla, const QString& carpetaExportar)
{
    if (!QDir().mkpath(carpetaExportar))
        return {};
    // Number 1234 gives 1234.pdf; the series takes no part in the name.
    const QString fichero = QDir(carpetaExportar).filePath(numeroSinDecimales(numero) + QStringLiteral(".pdf"));
    const bool hecho = imprimeFacturaDirecta(facturas, lineas, serie, numero, plantilla,
                                             [&fichero](const printing::ImpresionPlantilla& peticion) {
                                                 return printing::exportaPlantillaPdf(peticion, fichero);
                                             });
    // An empty result stands for a folder that could not be made, an invoice not found or a failed
    // export.
    return hecho ? fichero : QString();
}
