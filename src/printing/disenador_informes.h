#pragma once

#include "printing/informe.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The template designer as the template windows use it: four operations on a template of the
// "REPORT" folder named by its bare file name, and the hooks of the windows that call them.
// The program registers its own designer at start; tests register a fake.
namespace printing {

class DisenadorInformes {
public:
    virtual ~DisenadorInformes() = default;

    // The designer, modally, on an empty template that is saved as `nombre` (a bare file name in
    // "REPORT"; empty: the designer asks for one on the first save).
    virtual void nuevo(const QString& nombre, QWidget* padre) = 0;

    // The designer, modally, on the template `nombre`. An empty name or a missing file opens a new
    // template instead (true); a file that cannot be loaded opens nothing and gives false.
    virtual bool edita(const QString& nombre, QWidget* padre) = 0;

    // Loads `nombre` (then `alCargar`) and shows its preview, or prints it (then `antesDeImprimir`
    // chooses the printer). A file that cannot be loaded shows or prints nothing, silently.
    virtual void vistaPrevia(const QString& nombre) = 0;
    virtual void imprime(const QString& nombre) = 0;

    // Hooks: after a template was loaded; before it prints; after the designer saved it (the bare
    // file name it was saved under).
    std::function<void(Informe&)> alCargar;
    std::function<void(Informe&)> antesDeImprimir;
    std::function<void(const QString& nombre)> alGuardar;
};

namespace disenador {
// The registered designer; nullptr when none is (the template windows then do nothing).
DisenadorInformes* actual();
// Registers the designer every template window uses from now on (nullptr: none).
void registra(std::unique_ptr<DisenadorInformes> disenador);
} // namespace disenador

} // namespace printing
