#pragma once

#include "printing/disenador_informes.h"

#include <functional>

namespace printing::diseno {

// The template designer the program uses: `DisenadorPlantillas` for new and edit, the engine for
// preview and print, on templates of "REPORT" named by their bare file name.
class DisenadorDeVentana : public DisenadorInformes {
public:
    explicit DisenadorDeVentana(std::function<void()> ayuda = {}) : m_ayuda(std::move(ayuda)) {}

    void nuevo(const QString& nombre, QWidget* padre) override;
    bool edita(const QString& nombre, QWidget* padre) override;
    void vistaPrevia(const QString& nombre) override;
    void imprime(const QString& nombre) override;

private:
    bool carga(const QString& nombre, Informe& informe);

    std::function<void()> m_ayuda;
};

} // namespace printing::diseno

// Registers the designer every template window uses; `ayuda` opens the help page of the report
// generator.
void registraDisenadorInformes(std::function<void()> ayuda = {});
