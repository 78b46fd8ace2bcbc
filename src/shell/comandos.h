#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The commands of the main window: what each menu item and toolbar button opens and which
// option's right "V" it checks first. A menu item and a toolbar button that open the same window
// are one command, so they check the same title.

// How the target opens.
enum class Apertura {
    Abrirbrowse,    // browse window with its option title (the opener checks "V" as well)
    Abrirbrowsestd, // browse window without title or rights (report libraries)
    Ventana,        // single-instance child window
    Modal,          // created, shown modally and freed
    Ficha,          // record dialog (abrirficha)
    Especial,       // a handler of the main window
};

struct Comando {
    QString menu;       // caption of the main-menu item, "" when only the toolbar has it
    QString boton;      // caption of the toolbar button, "" when only the menu has it
    int tag;            // the button's Tag, 0 when it has none
    QString opcion;     // option title whose "V" is checked, "" for none
    Apertura apertura;
    QString clase;      // the window class opened, or the main window's handler for Especial
    QString menuPrincipal; // the main menu holding the item
    QString grupo;      // the toolbar group holding the button
    bool claveBorrado = false; // the delete password is asked first
    bool separado = false;     // the menu item starts a new block (a separator before it)
};

// The toolbar's pages and, on each, its groups in order.
struct PaginaCinta {
    QString titulo;
    QStringList grupos;
};

const QVector<Comando>& comandos();
const QVector<PaginaCinta>& paginasCinta();
// The main menus in order ("Ventana" last: the window list).
const QStringList& menusPrincipales();

// The command of a toolbar Tag, a toolbar caption or a menu caption (without "&"); nullptr when none.
const Comando* comandoDeTag(int tag);
const Comando* comandoDeBoton(const QString& boton);
const Comando* comandoDeMenu(const QString& menuPrincipal, const QString& menu);
