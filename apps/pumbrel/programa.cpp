/*
 * Runs the management program from start to exit code on a QApplication the caller has already
 * made. It claims the single instance first, then works through one guarded sequence: paths,
 * pending restores, engine, data, printing pieces, window registrations, main window and shared
 * modules. An exception in that sequence ends the run with a message and code 1. Warnings gathered
 * on the way wait until the splash has gone, and the first-display step runs from inside the event
 * loop, where it can still end the program. The window is destroyed before the course and shared
 * modules are freed.
 */
#include "programa.h"

#include "academic/ui/impresion_notas.h"
#include "academic/ui/listados_academicos.h"
#include "academic/ui/registro_academico.h"
#include "backoffice/ui/listado_proveedores.h"
#include "backoffice/ui/registro_backoffice.h"
#include "core/message_service.h"
#include "data/calc_rules.h"
#include "data/modules.h"
#include "framework/aviso_espera.h"
#include "framework/iconos.h"
#include "framework/key_conventions.h"
#include "framework/qt_message_service.h"
#include "framework/spanish_language.h"
#include "framework/work_area.h"
#include "printing/diseno/disenador_de_ventana.h"
#include "printing/plantillas_por_defecto.h"
#include "receipts/ui/dibujo_recibo.h"
#include "receipts/ui/registro_cobros.h"
#include "reports/ui/dlginformes.h"
#include "reports/ui/combinarworddlg.h"
#include "reports/ui/dlgmail.h"
#include "reports/ui/fondo_greenbar.h"
#include "reports/ui/registro_bibliotecas.h"
#include "shell/arranque.h"
#include "shell/enlaces.h"
#include "shell/ui/dlgimp.h"
#include "shell/ui/dlgregen.h"
#include "shell/ui/main_window.h"
#include "shell/ui/primer_inicio.h"
#include "shell/ui/splash.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

int ejecutaPumbrel()
{
    installSpanishLanguage();
    keepWindowsInsideWorkArea();
    QApplication::setWindowIcon(iconoPropio(QStringLiteral("pumbrel")));
    instalaAvisoEsperaEscritura([](const QString& lugar) {
        return QStringLiteral("Otro puesto está grabando en %1. Esperando a que termine ...").arg(lugar);
    });
    // PUMBREL_MENSAJES_CONSOLA sends the messages to the console instead of message boxes (runs
    // without anybody at the screen, such as the program's own tests).
    QtMessageService messages;
    // Declared after messages, so it is destroyed first at every return and never outlives the
    // service it was given. Left empty when the variable is set, even to an empty value.
    std::optional<ScopedMessageService> cajas;
    if (!qEnvironmentVariableIsSet("PUMBREL_MENSAJES_CONSOLA"))
        cajas.emplace(messages);

    Arranque arranque;
    const Arranque::Instancia instancia = arranque.tomaInstancia();
    // Any result but Unica leaves here, before the paths, restores or data are touched.
    if (instancia != Arranque::Instancia::Unica) {
        mensajeError(Arranque::mensajeInstancia(instancia), QStringLiteral("Pumbrel"));
        return 1;
    }

    auto splash = std::make_unique<Tfcarga>();
    // The window and the restore warnings are declared outside the try block because the code
    // after it still uses them.
    std::unique_ptr<Twndprincipal> ventana;
    QStringList avisosRestauracion;
    try {
        arranque.preparaRutas(QCoreApplication::applicationDirPath());
        // Pending restores come after the paths are known and before the engine and the data are
        // prepared, so those two steps start on a folder that is already settled. The warnings are
        // kept for later.
        avisosRestauracion = arranque.terminaRestauraciones();
        arranque.preparaMotor();
        arranque.preparaDatos();
        printing::instalaPlantillasPorDefecto();
        instalaDibujosRecibo();
        instalaFondoListados();
        instalaDibujosNotas();
        arranque.cargaAjustesImpresion();
        registerCalcRules();
        registraVentanasAcademicas();
        registraVentanasCobros();
        registraVentanasBackoffice();
        registraDialogoCorreo();
        registraCombinarCorrespondencia();
        registraListadosPredefinidos();
        registraListadosAcademicos();
        registraListadoProveedores();
        registraBibliotecasInformes();
        registraDialogoImpresoras();
        registraVerificacionTablas();
        KeyConventions::install();
        ventana = std::make_unique<Twndprincipal>();
        // The callback stays registered after this function has destroyed the window. QPointer
        // turns null at that moment, so a late call does nothing instead of using a dead window.
        registraDisenadorInformes([principal = QPointer<Twndprincipal>(ventana.get())] {
            if (principal)
                principal->ayudaClick(paginaGenerador(principal->dirAplicacion));
        });
        createSharedModules();
    } catch (const std::exception& error) {
        splash.reset();
        mensajeError(QString::fromUtf8(error.what()));
        return 1;
    }
    splash.reset();
    for (const QString& aviso : std::as_const(avisosRestauracion))
        mensajeAviso(aviso);
    if (arranque.datosEnRed())
        mensajeAviso(Arranque::avisoRed());

    ventana->showMaximized();
    // The zero timer fires once exec is running, after the window has been shown.
    // QCoreApplication::exit has no effect before the loop starts, so a refused first display
    // could not end the program if called directly here. Capturing by reference works because this
    // function stays on the stack until exec returns.
    QTimer::singleShot(0, ventana.get(), [&] {
        if (!primeraVisualizacion(*ventana))
            QCoreApplication::exit(0);
    });
    const int result = QApplication::exec();
    // The window goes while the modules still exist; freeing them first would leave it alive over
    // freed modules.
    ventana.reset();
    freeCourseModule();
    freeSharedModules();
    return result;
}
