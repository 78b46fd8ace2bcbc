/*
 * Turns a page layout into one line of text and back, and keeps that line in the settings under
 * the printer's name. guarda writes what texto builds, and lee gives the stored text to deTexto.
 * The two conversions must agree on the order of the parts, ";" between the five parts and ","
 * between the four margins.
 */
#include "shell/ui/pagina_impresora.h"

#include "core/ini_file.h"

#include <QPageSize>
#include <QSizeF>
#include <QStringList>

namespace {

const QString kSeccion = QStringLiteral("Paginas");

// QString::number writes a decimal point in every locale, so a value cannot bring in the "," that
// separates the margins: 215.9 gives "215.9".
QString numero(double valor) { return QString::number(valor, 'g', 10); }

} // namespace

namespace paginaImpresora {

QString texto(const QPageLayout& pagina)
{
    // The paper's size does not turn with the orientation: A4 gives 210 and 297 in landscape too,
    // and only the fourth part changes to 1.
    const QSizeF medida = pagina.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margenes = pagina.margins(QPageLayout::Millimeter);
    return QStringList{QString::number(static_cast<int>(pagina.pageSize().id())), numero(medida.width()),
                       numero(medida.height()),
                       QString::number(pagina.orientation() == QPageLayout::Landscape ? 1 : 0),
                       QStringList{numero(margenes.left()), numero(margenes.top()), numero(margenes.right()),
                                   numero(margenes.bottom())}
                           .join(QLatin1Char(','))}
        .join(QLatin1Char(';'));
}

std::optional<QPageLayout> deTexto(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char(';'));
    if (partes.size() != 5)
        return std::nullopt;
    bool bien = true;
    // A failed number clears bien for good, so several parts can be read in a row and checked
    // once.
    const auto leeNumero = [&bien](const QString& parte) {
        bool esNumero = false;
        const double valor = parte.toDouble(&esNumero);
        bien = bien && esNumero;
        return valor;
    };
    const int id = static_cast<int>(leeNumero(partes[0]));
    const QSizeF medida(leeNumero(partes[1]), leeNumero(partes[2]));
    const int orientacion = static_cast<int>(leeNumero(partes[3]));
    const QStringList margenes = partes[4].split(QLatin1Char(','));
    // The count of margins must be known before they are indexed below, and the id must be in
    // range before it becomes an enum value. isEmpty refuses a width or height of zero or less.
    if (margenes.size() != 4 || !bien || id < 0 || id > QPageSize::LastPageSize || medida.isEmpty())
        return std::nullopt;
    const QMarginsF m(leeNumero(margenes[0]), leeNumero(margenes[1]), leeNumero(margenes[2]), leeNumero(margenes[3]));
    // Second check, for the margins just read.
    if (!bien)
        return std::nullopt;
    const auto tipo = static_cast<QPageSize::PageSizeId>(id);
    // The stored measures count only for a custom paper; a standard id brings its own, though its
    // stored measures must still be valid. An orientation other than 1 reads as portrait.
    const QPageSize papel = tipo == QPageSize::Custom ? QPageSize(medida, QPageSize::Millimeter) : QPageSize(tipo);
    return QPageLayout(papel, orientacion == 1 ? QPageLayout::Landscape : QPageLayout::Portrait, m,
                       QPageLayout::Millimeter);
}

std::optional<QPageLayout> lee(const IniFile& ini, const QString& impresora)
{
    if (impresora.isEmpty())
        return std::nullopt;
    // An empty text splits into one part, not five, and so gives nothing.
    return deTexto(ini.readString(kSeccion, impresora));
}

void guarda(IniFile& ini, const QString& impresora, const QPageLayout& pagina)
{
    ini.writeString(kSeccion, impresora, texto(pagina));
}

} // namespace paginaImpresora
