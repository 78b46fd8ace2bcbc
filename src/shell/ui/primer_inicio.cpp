/*
 * Carries the start from the login to a working course, then loads the settings that depend on the
 * desktop. The steps of primeraVisualizacion are ordered, and a false stops before the later ones.
 * actualizaCaption reads the active course from the shared modules, so it must run after the
 * course is set.
 */
#include "shell/ui/primer_inicio.h"

#include "core/ini_file.h"
#include "core/message_service.h"
#include "data/ajustes_impresion.h"
#include "data/modules.h"
#include "shell/cursos.h"
#include "shell/impresora_ticket.h"
#include "shell/ui/cursos_ventanas.h"
#include "shell/ui/dispodlg.h"
#include "shell/ui/dlgacceso.h"
#include "shell/ui/main_window.h"

void actualizaCaption(Twndprincipal& ventana)
{
    const QString code = cursoActivo();
    // Without a course or without the module that holds the courses' names, the base caption is
    // shown.
    if (code.isEmpty() || !dm2()) {
        ventana.ponCaption({}, {});
        return;
    }
    engine::Table& empresas = dm2()->dataset(QStringLiteral("empresas"));
    const QVariant name = empresas.lookup({QStringLiteral("CODIGO")}, {code}, QStringLiteral("NOMBRE"));
    ventana.ponCaption(code, engine::variantToText(name));
}

bool primeraVisualizacion(Twndprincipal& ventana)
{
    if (abrirControlAcceso(&ventana) != Tdlgacceso::Resultado::Aceptado)
        return false;

    const QString stored = empresaDeTrabajo();
    engine::Table& empresas = dm2()->dataset(QStringLiteral("empresas"));
    bool active = false;
    // A stored course that is no longer in the table leads to the selector.
    if (!stored.isEmpty() && empresas.locate(QStringLiteral("CODIGO"), stored)) {
        try {
            activarempresa(stored);
            // Reached only if the activation did not throw; after an error the selector still
            // offers a choice.
            active = true;
        } catch (const engine::DbError& e) {
            mensajeError(e.error().displayText());
        }
    }
    if (!active) {
        Tbrwemp selector;
        if (selector.exec() == Tbrwemp::Salir)
            return false;
    }
    actualizaCaption(ventana);
    const IniFile ajustes(ficheroIniEscritorio());
    ajustesimpresion() = AjustesImpresion::lee(ajustes);
    ventana.dispodlg().aplicaImpresoraTicket(ImpresoraTicket::lee(ajustes));
    return true;
}
