/*
 * Turns the stages of a write wait into a box that opens, stays painted and closes, all within the
 * waiting thread.
 */
#include "framework/aviso_espera.h"

#include "engine/write_wait.h"
#include "framework/wait_box.h"

#include <QApplication>

#include <memory>

void instalaAvisoEsperaEscritura(std::function<QString(const QString& lugar)> texto)
{
    // The box lives in the listener between calls. std::function needs a copyable callable, hence
    // shared_ptr; mutable lets the stages replace it.
    engine::setWriteWaitListener([texto = std::move(texto), caja = std::shared_ptr<Tmsgaviso>()](
                                     engine::WaitStage etapa, const QString& lugar) mutable {
        switch (etapa) {
        case engine::WaitStage::Started:
            caja = std::make_shared<Tmsgaviso>(texto(lugar), QApplication::activeWindow());
            break;
        case engine::WaitStage::Waiting:
            // Repaints only: nothing the user does starts in the middle of the wait.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            break;
        case engine::WaitStage::Ended:
            caja.reset();
            break;
        }
    });
}
