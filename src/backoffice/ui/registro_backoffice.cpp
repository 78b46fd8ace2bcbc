#include "backoffice/ui/registro_backoffice.h"

#include "backoffice/ui/brwcaixa.h"
#include "framework/openers.h"
#include "framework/window_registry.h"

void registraVentanasBackoffice()
{
    ventanas::registra(QStringLiteral("Tbrwcaixa"), [] { abrirventana<Tbrwcaixa>(); });
}
