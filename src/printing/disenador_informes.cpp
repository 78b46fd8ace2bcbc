/*
 * Keeps the one registered designer in a function-local static, built on first use; registering
 * another destroys the one held before.
 */
#include "printing/disenador_informes.h"

namespace printing::disenador {

namespace {
std::unique_ptr<DisenadorInformes>& registrado()
{
    static std::unique_ptr<DisenadorInformes> unico;
    return unico;
}
} // namespace

DisenadorInformes* actual() { return registrado().get(); }

void registra(std::unique_ptr<DisenadorInformes> disenador) { registrado() = std::move(disenador); }

} // namespace printing::disenador
