#pragma once

#include <QString>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QTreeView;
class QWidget;
class ListaZip;

// The fields every backup sub-page (floppy, e-mail, FTP, other medium) carries: the " General "
// group, the " Carpetas " folder list and the archive list.
struct PaginaCopia {
    QLineEdit *origen = nullptr;     // "Carpeta a copiar"
    QLineEdit *archivo = nullptr;    // "Nombre conjunto"
    QLineEdit *comentario = nullptr; // "Comentario"
    QLineEdit *clave = nullptr;      // "Contraseña"
    QCheckBox *seleccion = nullptr;  // "Seleccionar archivos"
    QTreeView *directorio = nullptr; // folder list: choosing a folder writes it into origen
    ListaZip *lista = nullptr;

    struct Nombres {
        const char *origen, *archivo, *comentario, *clave, *seleccion, *directorio, *lista;
    };
    // Builds the groups into pagina; extra goes between the general group and the folder list.
    static PaginaCopia crea(QWidget *pagina, const Nombres &nombres, QWidget *extra = nullptr);
};

// A text field of the window (at most 255 characters, as the paths it holds).
QLineEdit *campo(const char *nombre, QWidget *parent);

// The check box of a server group that says plainly the server has no encrypted connection, with
// the warning shown under it while it is checked (`nombre` + "aviso"); both added as rows of filas.
QCheckBox *casillaSinCifrado(const char *nombre, QWidget *grupo, QFormLayout *filas);

// A folder list over the file system; a chosen folder is written into destino.
QTreeView *creaListaCarpetas(const QString &nombre, QLineEdit *destino, QWidget *parent);

// Expands the folder list down to carpeta and selects it.
void muestraCarpeta(QTreeView *lista, const QString &carpeta);
