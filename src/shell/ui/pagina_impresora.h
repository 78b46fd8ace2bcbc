#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

class IniFile;

// The page a printer's set-up chose (paper, orientation, margins), kept per printer name under
// [Paginas] of the desktop's settings file as "size id;width;height;orientation;left,top,right,bottom"
// in millimetres, so that the next set-up of that printer starts from it.
namespace paginaImpresora {

QString texto(const QPageLayout& pagina);
// Nothing for a text that is not such a page.
std::optional<QPageLayout> deTexto(const QString& texto);

std::optional<QPageLayout> lee(const IniFile& ini, const QString& impresora);
void guarda(IniFile& ini, const QString& impresora, const QPageLayout& pagina);

} // namespace paginaImpresora
