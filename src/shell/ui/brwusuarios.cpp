/*
 * Lists the users of the dm3 users dataset and adds three toolbar actions to the base window: copy
 * a user, set a user's rights and refresh the options. The handlers that work on a row call
 * ajustafinal and then stop on an empty table before they read a field. The three click handlers
 * run their work inside ejecuta. Editing a user and setting rights both open their dialog through
 * abrirficha.
 */
#include "shell/ui/brwusuarios.h"

#include "core/message_service.h"
#include "data/helpers_dialogos.h"
#include "data/modules.h"
#include "framework/openers.h"
#include "framework/record_rules.h"
#include "shell/acceso_usuarios.h"
#include "shell/derechos_usuario.h"
#include "shell/gestion_usuarios.h"
#include "shell/ui/dlgderechos.h"
#include "shell/ui/dlgusuarios.h"

#include <QAction>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>

Tbrwusuarios::Tbrwusuarios(const OpcionesVentana& opciones, QWidget* parent) : Twndbrowers(opciones, parent)
{
    setWindowTitle(QStringLiteral("Gestión de usuarios"));
    // Each action goes in just before salir, so the order of the calls below is the order on the
    // toolbar and salir stays after them. The toolbar is the parent and owns the actions.
    const auto boton = [this](const char* nombre, const QString& pista, QStyle::StandardPixmap icono) {
        QAction* accion = new QAction(style()->standardIcon(icono), pista, tbopciones);
        accion->setObjectName(QString::fromLatin1(nombre));
        accion->setToolTip(pista);
        tbopciones->insertAction(salir, accion);
        return accion;
    };
    copiar = boton("copiar", QStringLiteral("Copiar usuario"), QStyle::SP_FileDialogNewFolder);
    definir = boton("definir", QStringLiteral("Definir derechos"), QStyle::SP_FileDialogContentsView);
    bactualizar = boton("bactualizar", QStringLiteral("Actualizar opciones"), QStyle::SP_BrowserReload);
    connect(copiar, &QAction::triggered, this, &Tbrwusuarios::copiarClick);
    connect(definir, &QAction::triggered, this, &Tbrwusuarios::definirClick);
    connect(bactualizar, &QAction::triggered, this, &Tbrwusuarios::bactualizarClick);

    configura(dm3()->dataSource(QStringLiteral("dsusuarios")),
              {{QStringLiteral("Codigo"), QStringLiteral("Código"), 60, true, {}},
               {QStringLiteral("Usuario"), QStringLiteral("Usuario"), 160, true, {}}},
              {{QStringLiteral("Código"), QString(), true, QStringLiteral("Codigo")},
               {QStringLiteral("Usuario"), QStringLiteral("nom"), false, QStringLiteral("Usuario")}});
    preparaApertura();
    ejecuta([this] { table()->first(); });
}

void Tbrwusuarios::haceNuevo()
{
    // An active range is lifted before the base class starts the new record, so that the record is
    // not held to the range's limits.
    if (table()->hasRange())
        table()->cancelRange();
    Twndbrowers::haceNuevo();
}

void Tbrwusuarios::haceBorrar()
{
    engine::Table& usuarios = *table();
    ajustafinal(usuarios);
    if (usuarios.isEmpty())
        return;
    // Tested before the question, so the administrator's row never reaches borraUsuario.
    if (usuarios.field(QStringLiteral("Usuario")).asString() == kUsuarioAdministrador) {
        mensajeAviso(QStringLiteral("ADMIN no se puede borrar"));
        return;
    }
    if (confirmaborrado())
        borraUsuario(usuarios);
}

void Tbrwusuarios::abreFicha() { abrirficha<Tdlgusuarios>(); }

void Tbrwusuarios::copiarClick()
{
    ejecuta([this] {
        engine::Table& usuarios = *table();
        ajustafinal(usuarios);
        if (usuarios.isEmpty())
            return;
        // Read before the prompt opens, so the copy is made from the user that was current at the
        // click.
        const int origen = static_cast<int>(usuarios.field(QStringLiteral("Codigo")).asInteger());
        const PromptAnswer nombre = pideTexto(QStringLiteral("Copia de usuario"), QStringLiteral("Nuevo nombre de usuario"));
        // A second user of the same name would make the login ambiguous: refused, and said so.
        if (nombre.accepted && copiaUsuario(origen, nombre.text) == ResultadoCopia::YaExiste)
            mensajeAviso(QStringLiteral("Ese usuario ya existe"));
    });
}

void Tbrwusuarios::definirClick()
{
    ejecuta([this] {
        engine::Table& usuarios = *table();
        ajustafinal(usuarios);
        if (usuarios.isEmpty())
            return;
        const qlonglong codigo = usuarios.field(QStringLiteral("Codigo")).asInteger();
        engine::Table& derechos = dm3()->dataset(QStringLiteral("derechos"));
        derechos.setIndexName(QString());
        // Equal limits leave just the rights of this user: code 7 gives the range 7 to 7. The
        // index is chosen first because a range applies to the fields of the active index.
        derechos.setRange({codigo}, {codigo});
        // dm3 shares this dataset, so the range must not outlive the handler; the guard lifts it
        // on an exception too.
        const auto sinRango = qScopeGuard([&derechos] { derechos.cancelRange(); });
        abrirficha<Tdlgderechos>();
    });
}

void Tbrwusuarios::bactualizarClick()
{
    // Works on no particular row, so an empty list needs no check here.
    ejecuta([] { actualizaOpciones(); });
}
