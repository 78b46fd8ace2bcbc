// The main window's commands: the dispatch through rights and the delete password, and the
// commands the main window does itself.

#include "shell/ui/main_window.h"

#include "core/message_service.h"
#include "data/clave_borrado.h"
#include "data/derechos.h"
#include "data/globales.h"
#include "data/helpers_texto.h"
#include "data/modules.h"
#include "engine/errors.h"
#include "framework/openers.h"
#include "framework/wait_box.h"
#include "framework/window_registry.h"
#include "shell/calculo_iban.h"
#include "shell/comandos.h"
#include "shell/enlaces.h"
#include "shell/ui/acerca_de.h"
#include "shell/ui/area_fondo.h"
#include "shell/ui/cursos_ventanas.h"
#include "shell/ui/dlgacceso1.h"
#include "shell/ui/dlgcopiar.h"
#include "shell/ui/dlglicencia.h"
#include "shell/ui/dlgmcfg.h"
#include "shell/ui/empresadlg1.h"
#include "shell/ui/primer_inicio.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>

namespace {

// The table verification window, which frees the course module while it works.
const QString kVerificacion = QStringLiteral("Tdlgregen");
// The command that starts the backup tool.
const QString kDivivi = QStringLiteral("diviviClick");

} // namespace

// Fills the table of the commands the window does itself, keyed by the command's class. disponible
// counts a key found here as runnable and ejecuta calls its function, so a command added here
// needs no registered window.
void Twndprincipal::registraPropios()
{
    // The assignment replaces the whole table. The functions read dirAplicacion and abreDireccion
    // when the command runs, so a value set after this call still counts.
    m_propios = {
        {QStringLiteral("Tbrwemp"), [this] { cambiaCurso(); }},
        {QStringLiteral("Tempresadlg1"), [this] { parametrosClick(); }},
        {QStringLiteral("Tdlgmcfg"), [this] { abrirficha<Tdlgmcfg>(this); }},
        {QStringLiteral("Tdlgcopiar"), [this] { abrirficha<Tdlgcopiar>(this); }},
        {QStringLiteral("Tdlgacceso1"), [this] { abrirGestionUsuarios(this); }},
        {QStringLiteral("Finalizar2Click"), [this] { close(); }},
        {QStringLiteral("btibanClick"), [this] { btibanClick(); }},
        {kDivivi, [this] { diviviClick(); }},
        {QStringLiteral("ayudaClick"), [this] { ayudaClick(QUrl::fromLocalFile(ficheroAyuda(dirAplicacion))); }},
        {QStringLiteral("ayudaGeneradorClick"), [this] { ayudaClick(paginaGenerador(dirAplicacion)); }},
        {QStringLiteral("Tdlglicencia"),
         [this] {
             // Modal and on the stack: exec returns once the dialog is closed, and the dialog goes
             // with the end of the function.
             Tdlglicencia licencia(Tdlglicencia::ficheroLicencia(dirAplicacion), this);
             licencia.exec();
         }},
        {QStringLiteral("TAboutForm"),
         [this] {
             TAboutForm acerca(this);
             // The dialog opens addresses the way the window does, so a test's replacement reaches
             // it too.
             acerca.abreDireccion = abreDireccion;
             acerca.exec();
         }},
    };
}

// The backup tool has to be tested first: it is also a key of m_propios, and the general rule
// below would report it as available without its program. The disk is asked on each call, so a
// tool installed later counts from the next one.
bool Twndprincipal::disponible(const Comando& comando) const
{
    if (comando.clase == kDivivi) {
        const QFileInfo programa(programaDivivi());
        return programa.isFile() && programa.isExecutable();
    }
    return m_propios.contains(comando.clase) || ventanas::registrada(comando.clase);
}

// The gates go from cheap to intrusive: availability, the right, then the password. A refusal at
// any of them ends the command before its action starts.
void Twndprincipal::ejecuta(const Comando& comando)
{
    // Tested again here because aceClick and haceClick look a command up without asking whether
    // its button or menu item is enabled.
    if (!disponible(comando))
        return;
    if (!comando.opcion.isEmpty()) {
        // Set before the right is checked, so it stays at this option even when the user is
        // refused. A command without an option leaves the previous value and needs no right.
        sesion().opcionactual = comando.opcion;
        if (!tienederecho(sesion().usuarioactual, comando.opcion, QStringLiteral("V")))
            return;
    }
    // The password is asked only after the right was granted, and only of commands marked for it.
    if (comando.claveBorrado && !pideClaveBorrado())
        return;
    // The own actions come before the registry: a class present in both runs the function of
    // m_propios.
    if (const auto propio = m_propios.constFind(comando.clase); propio != m_propios.constEnd()) {
        (*propio)();
        return;
    }
    // Must be caught before the general opening below, which would start the verification with
    // child windows still open and would not create the course module again.
    if (comando.clase == kVerificacion) {
        reorganizaArchivos();
        return;
    }
    ventanas::abre(comando.clase);
}

// A tag without a command does nothing.
void Twndprincipal::aceClick(int tag)
{
    if (const Comando* comando = comandoDeTag(tag))
        ejecuta(*comando);
}

void Twndprincipal::haceClick(const QString& menuPrincipal, const QString& caption)
{
    // Menu captions carry the "&" of their shortcut letter, which the look-up must not see:
    // "&Cursos" is searched as "Cursos". The main menu's name is passed as it comes.
    QString sinMarca = caption;
    sinMarca.remove(QLatin1Char('&'));
    if (const Comando* comando = comandoDeMenu(menuPrincipal, sinMarca))
        ejecuta(*comando);
}

bool Twndprincipal::pideClaveBorrado()
{
    return pideclaveborrado(QStringLiteral("Clave de Acceso"), QStringLiteral("Introduzca la clave"));
}

bool Twndprincipal::cierraVentanas()
{
    // subWindowList returns its own list, so closing windows does not disturb the loop. Those
    // closed before a refusal stay closed; with no windows the result is true.
    for (QMdiSubWindow* ventana : m_area->subWindowList())
        if (!ventana->close())
            return false;
    return true;
}

void Twndprincipal::cambiaCurso()
{
    // The windows work over the course module, which the selector frees.
    if (!cierraVentanas())
        return;
    // The selector's result is not used: the caption is rebuilt from the course active afterwards,
    // whether or not the user chose another.
    Tbrwemp selector;
    selector.exec();
    actualizaCaption(*this);
}

// Without an open course there is no row to edit and nothing happens.
void Twndprincipal::parametrosClick()
{
    Tdm1* curso = dm1();
    if (!curso)
        return;
    try {
        // Edit comes before the window: if the row cannot be taken, the error is shown and the
        // window does not open.
        curso->dataset(QStringLiteral("params")).edit();
    } catch (const engine::DbError& e) {
        mensajeError(e.error().displayText()); // the row is being edited on another desktop
        return;
    }
    abrirficha<Tempresadlg1>(this);
}

// Runs the table verification with no child window open, then restores the course module if there
// was one. A window that refuses to close stops it before the verification.
void Twndprincipal::reorganizaArchivos()
{
    if (!cierraVentanas())
        return;
    // Noted beforehand, because the verification frees the module and dm1() could no longer tell
    // afterwards.
    const bool conCurso = dm1() != nullptr;
    // Stops the window from repainting while the course module may be missing.
    setUpdatesEnabled(false);
    ventanas::abre(kVerificacion);
    try {
        // Without a course at the start none is created. A failure is caught here, so painting is
        // switched on again below.
        if (conCurso)
            createCourseModule();
    } catch (const engine::DbError& e) {
        mensajeError(e.error().displayText());
    }
    setUpdatesEnabled(true);
}

void Twndprincipal::btibanClick()
{
    Tdm1* curso = dm1();
    if (!curso)
        return;
    QStringList cuentasErroneas;
    try {
        // Lives only inside the try block, so the wait cursor's object is destroyed before any of
        // the messages below opens.
        CursorEspera espera;
        cuentasErroneas = calculaIbanAlumnos(curso->dataset(QStringLiteral("alumnos")));
    } catch (const engine::DbError& e) {
        mensajeError(e.error().displayText());
        return;
    }
    // Wrong accounts are a warning, not a failure: the closing message follows either way. Both
    // texts go into a single arg call, so a "%1" inside a student's data is not taken for a
    // placeholder.
    if (!cuentasErroneas.isEmpty())
        mensajeAviso(QStringLiteral("No se han calculado los dígitos IBAN de %1, porque sus datos bancarios no son "
                                    "correctos:\n%2")
                         .arg(cantidad(cuentasErroneas.size(), QStringLiteral("alumno"), QStringLiteral("alumnos")),
                              cuentasErroneas.join(QLatin1Char('\n'))));
    mensajeInformacion(QStringLiteral(" Proceso finalizado "));
}

// Both disponible and diviviClick take the path from here, so the file tested is the file started.
// A folder "/opt/x" gives "/opt/x/divivi".
QString Twndprincipal::programaDivivi() const { return dirAplicacion + QStringLiteral("/divivi"); }

void Twndprincipal::diviviClick()
{
    const QString programa = programaDivivi();
    if (!iniciaPrograma(programa, {}))
        mensajeError(QStringLiteral("No se ha podido iniciar Divivi de seguridad (%1).").arg(programa));
}

bool Twndprincipal::abreEnNavegador(const QUrl& direccion)
{
    // xdg-open is tried only when the first way reports failure; the result is false when both
    // fail.
    return abreDireccion(direccion) || iniciaPrograma(QStringLiteral("xdg-open"), {direccion.toString()});
}

void Twndprincipal::ayudaClick(const QUrl& pagina)
{
    // Works for local pages only: another kind of address gives an empty path, which counts as not
    // found.
    const QString fichero = pagina.toLocalFile();
    // Checked first so that a missing file is reported here and not by the browser.
    if (!QFileInfo::exists(fichero)) {
        mensajeError(QStringLiteral("No se encuentra el archivo de ayuda %1.").arg(fichero));
        return;
    }
    if (!abreEnNavegador(pagina))
        mensajeError(QStringLiteral("No se ha podido abrir la ayuda (%1).").arg(fichero));
}

void Twndprincipal::PopupURL(const QUrl& direccion)
{
    if (abreEnNavegador(direccion))
        return;
    // Built by hand for its own title; the text holds the address so that the user can type it.
    MessageService::instance().show(MessageRequest{
        QStringLiteral("Ha ocurrido un error cargando su navegador. Deberá acceder a ") + direccion.toString() +
            QStringLiteral(" de forma manual."),
        QStringLiteral("Error cargando navegador..."), MessageIcon::Error, MessageButton::Ok, MessageButton::Ok});
}
