// divivi: the backup tool. It archives and restores the data folder of the main program.

#include "backup/ajustes_copia.h"
#include "backup/carpetas_copia.h"
#include "backup/inicio_divivi.h"
#include "backup/ui/controlador_copia.h"
#include "backup/ui/controlador_restauracion.h"
#include "backup/ui/dlgbackup.h"
#include "backup/ui/error_inesperado.h"
#include "core/secreto_protegido.h"
#include "core/message_service.h"
#include "framework/qt_message_service.h"
#include "framework/spanish_language.h"

#include <QProcess>

#include <optional>

int main(int argc, char **argv) {
    AplicacionDivivi app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Divivi"));
    installSpanishLanguage();
    // PUMBREL_MENSAJES_CONSOLA sends the messages to the console (runs with nobody at the screen).
    QtMessageService mensajes;
    std::optional<ScopedMessageService> cajas;
    if (!qEnvironmentVariableIsSet("PUMBREL_MENSAJES_CONSOLA"))
        cajas.emplace(mensajes);

    const CarpetasCopia carpetas = CarpetasCopia::delPrograma(QCoreApplication::applicationDirPath());
    if (!carpetas.prepara())
        mensajeAviso(QStringLiteral("No se puede crear la carpeta de trabajo %1").arg(carpetas.trabajo));
    // A restore a killed run left half placed is finished or undone before anything else, and what
    // killed runs left behind goes.
    const InicioDivivi inicio(carpetas);
    for (const QString &aviso : inicio.avisos())
        mensajeAviso(aviso);
    Tdlgbackup ventana(carpetas);
    // The removable medium of the floppy route, as the configuration page saved it; with none, the
    // floppy route finds no medium.
    const AjustesCopia ajustes = AjustesCopia::lee(carpetas.ajustes, GuardaSecretos(carpetas.claveSecretos));
    MedioExtraible medio;
    medio.carpeta = ajustes.carpetaDisquete;
    medio.comandoFormato = QProcess::splitCommand(ajustes.formatoDisquete);
    ControladorCopia empezar(ventana, medio);
    ControladorRestauracion restaurar(ventana, medio.carpeta);
    ventana.show();
    return app.exec();
}
