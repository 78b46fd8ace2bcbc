// divivi: the backup tool. It archives and restores the data folder of the main program.

#include "backup/carpetas_copia.h"
#include "backup/ui/controlador_copia.h"
#include "backup/ui/controlador_restauracion.h"
#include "backup/ui/dlgbackup.h"
#include "backup/ui/error_inesperado.h"
#include "core/ini_file.h"
#include "core/message_service.h"
#include "framework/qt_message_service.h"
#include "framework/spanish_language.h"

#include <QProcess>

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
    // The removable medium of the floppy route: its mount point and an optional format program,
    // set by the administrator in "backup.ini"; with none, the floppy route finds no medium.
    const IniFile ini(carpetas.ajustes);
    MedioExtraible medio;
    medio.carpeta = ini.readString(QStringLiteral("Disquete"), QStringLiteral("Carpeta"));
    medio.comandoFormato = QProcess::splitCommand(ini.readString(QStringLiteral("Disquete"), QStringLiteral("Formatear")));
    ControladorCopia empezar(ventana, medio);
    ControladorRestauracion restaurar(ventana, medio.carpeta);
    ventana.show();
    return app.exec();
}
