#include "backoffice/ui/registro_backoffice.h"

#include "backoffice/ui/brwcaixa.h"
#include "backoffice/ui/brwcom.h"
#include "backoffice/ui/dlgcajasaldo.h"
#include "backoffice/ui/dlgcierrecaj.h"
#include "backoffice/ui/dlgconta1.h"
#include "backoffice/ui/dlgparamconta.h"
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
}
