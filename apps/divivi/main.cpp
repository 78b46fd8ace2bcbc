// divivi: the backup tool. It archives and restores the data folder of the main program.

#include "backup/carpetas_copia.h"
#include "backup/ui/dlgbackup.h"
#include "backup/ui/error_inesperado.h"
#include "core/message_service.h"
#include "framework/qt_message_service.h"
#include "framework/spanish_language.h"

int main(int argc, char **argv) {
    AplicacionDivivi app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Divivi"));
    installSpanishLanguage();
    QtMessageService mensajes;
    const ScopedMessageService cajas(mensajes);

    const CarpetasCopia carpetas = CarpetasCopia::delPrograma(QCoreApplication::applicationDirPath());
    if (!carpetas.prepara())
        mensajeAviso(QStringLiteral("No se puede crear la carpeta de trabajo %1").arg(carpetas.trabajo));
    Tdlgbackup ventana(carpetas);
    ventana.show();
    return app.exec();
}
