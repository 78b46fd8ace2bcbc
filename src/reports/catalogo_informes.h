#pragma once

#include <QString>

#include <functional>

namespace engine {
class Database;
}

// The catalogue of templates, listados.DB of the shared folder: one row per template of "REPORT",
// its bare file name (`Informe`, the key) and the title of its header (`Titulo`).
namespace informes {

inline const QString kTablaListados = QStringLiteral("listados.DB");
inline constexpr int kLargoInforme = 100;
inline constexpr int kLargoTitulo = 50;

// Records the template just saved under the bare file name `archivo`: its row takes the file's
// title (cut to the field), a new row when the catalogue has none. Throws the engine's error, and
// std::invalid_argument for a name with a folder or longer than the field.
void anotaInforme(engine::Database& comun, const QString& archivo);

// Rebuilds the catalogue from the "*.qr2" files of "REPORT", in one transaction: every row is
// deleted and one is written per file (by file name) with its title cut to the field. A file whose
// name does not fit the field is left out.
// `porFichero` runs before each file. Any failure rolls everything back, so the old rows stay,
// and is thrown.
void procesaCarpeta(engine::Database& comun, const std::function<void()>& porFichero = {});

} // namespace informes
