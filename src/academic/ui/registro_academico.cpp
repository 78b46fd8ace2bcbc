/*
 * Ties each window's class name to the code that opens it, so that a caller needs the name and not
 * the class. Six browsers go through registraBrowse, while the other three windows give their own
 * lambda, which runs at each opening and not during registration.
 */
#include "academic/ui/registro_academico.h"

#include "academic/ui/brwacti.h"
#include "academic/ui/brwalum.h"
#include "academic/ui/brwgrupos.h"
#include "academic/ui/brwhorasprof.h"
#include "academic/ui/brwprec.h"
#include "academic/ui/brwpresen.h"
#include "academic/ui/brwprof.h"
#include "academic/ui/brwxnotas.h"
#include "academic/ui/dlgcambiocuota.h"
#include "data/derechos.h"
#include "data/globales.h"
#include "framework/openers.h"
#include "framework/window_registry.h"

void registraVentanasAcademicas()
{
    registraBrowse<Tbrwprof>(QStringLiteral("Tbrwprof"));
    registraBrowse<Tbrwalum>(QStringLiteral("Tbrwalum"));
    registraBrowse<Tbrwacti>(QStringLiteral("Tbrwacti"));
    registraBrowse<Tbrwprec>(QStringLiteral("Tbrwprec"));
    registraBrowse<Tbrwgrupos>(QStringLiteral("Tbrwgrupos"));
    registraBrowse<Tbrwxnotas>(QStringLiteral("Tbrwxnotas"));
    ventanas::registra(QStringLiteral("Tbrwhorasprof"), [] { abrirventanamodal<Tbrwhorasprof>(false); });
    ventanas::registra(QStringLiteral("Tbrwpresen"), [] { abrirventana<Tbrwpresen>(); });
    // It rewrites every active student: only for who may edit them.
    ventanas::registra(QStringLiteral("Tdlgcambiocuota"), [] {
        // Checked inside the lambda because the current user counts at the moment of opening, not
        // at registration. Without the right, the command does nothing.
        if (tienederecho(sesion().usuarioactual, Tbrwalum::tituloOpcion(), QStringLiteral("F")))
            abrirficha<Tdlgcambiocuota>();
    });
}
