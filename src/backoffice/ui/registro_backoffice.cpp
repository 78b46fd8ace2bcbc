/*
 * Ties window class names to the functions that open them, so that a command can open a window by
 * its name without knowing its type. No window is built here: the lambdas run later, when the name
 * is asked for. Each entry also fixes how its window opens, through abrirventana, abrirficha,
 * abrirventanamodal or registraBrowse. It has to run before the first window is opened by name.
 */
#include "backoffice/ui/registro_backoffice.h"

#include "backoffice/ui/brwalb.h"
#include "backoffice/ui/brwart.h"
#include "backoffice/ui/brwcaixa.h"
#include "backoffice/ui/brwcom.h"
#include "backoffice/ui/brwcongi.h"
#include "backoffice/ui/brwfam.h"
#include "backoffice/ui/brwfclidir.h"
#include "backoffice/ui/brwfrasprov.h"
#include "backoffice/ui/brwprov.h"
#include "backoffice/ui/dlgcajasaldo.h"
#include "backoffice/ui/dlgcierrecaj.h"
#include "backoffice/ui/dlgconta1.h"
#include "backoffice/ui/dlgparamconta.h"
#include "backoffice/ui/grupfrasdlg.h"
#include "backoffice/ui/provfras.h"
#include "framework/openers.h"
#include "framework/window_registry.h"

void registraVentanasBackoffice()
{
    ventanas::registra(QStringLiteral("Tbrwcaixa"), [] { abrirventana<Tbrwcaixa>(); });
    ventanas::registra(QStringLiteral("Tbrwcom"), [] { abrirventana<Tbrwcom>(); });
    ventanas::registra(QStringLiteral("Tdlgcierrecaj"), [] { abrirficha<Tdlgcierrecaj>(); });
    ventanas::registra(QStringLiteral("Tdlgcajasaldo"), [] { abrirficha<Tdlgcajasaldo>(); });
    ventanas::registra(QStringLiteral("Tdlgparamconta"), [] { abrirficha<Tdlgparamconta>(); });
    ventanas::registra(QStringLiteral("Tdlgconta1"), [] { abrirficha<Tdlgconta1>(); });
    // The string is a key used elsewhere: Tprovfras passes this same "Tbrwprov" to its base
    // dialog. Renaming the class must not change it unless those uses change too.
    registraBrowse<Tbrwprov>(QStringLiteral("Tbrwprov"));
    registraBrowse<Tbrwcongi>(QStringLiteral("Tbrwcongi"));
    ventanas::registra(QStringLiteral("Tbrwfrasprov"), [] { abrirventanamodal<Tbrwfrasprov>(false); });
    registraBrowse<Tbrwfam>(QStringLiteral("Tbrwfam"));
    registraBrowse<Tbrwart>(QStringLiteral("Tbrwart"));
    ventanas::registra(QStringLiteral("Tbrwalb"), [] { abrirventana<Tbrwalb>(); });
    ventanas::registra(QStringLiteral("Tbrwfclidir"), [] { abrirventana<Tbrwfclidir>(); });
    ventanas::registra(QStringLiteral("Tprovfras"), [] { abrirficha<Tprovfras>(); });
    ventanas::registra(QStringLiteral("Tgrupfrasdlg"), [] { abrirficha<Tgrupfrasdlg>(); });
}
