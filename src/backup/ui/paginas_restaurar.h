#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeView;

// The archive choice of the restore sub-pages, installed above their destination and archive
// list. Choosing an archive asks for it to be opened (`archivoElegido`).

// " Disquete ": the drive box "Origen" stands for the removable medium folder set in "backup.ini";
// "Seleccionar archivo" opens a zip archive there; "Nombre conjunto" shows it; "Contraseña".
class PaginaRestaurarDisco : public QWidget {
    Q_OBJECT
public:
    PaginaRestaurarDisco(const QString &carpetaMedio, QWidget *parent = nullptr);

    QString contrasena() const;
    void ButtonParcourirSourceClick();
    // The open dialog, replaceable by tests: the archive chosen starting in `carpeta`, or empty.
    std::function<QString(const QString &carpeta)> eligeArchivo;

signals:
    void archivoElegido(const QString &ruta);

private:
    QString m_carpetaMedio;
    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_clave = nullptr;
};

// " Otro medio ": a drive box tied to a folder list tied to the list of its archives; "Seleccionar
// archivo" or a double click opens the archive chosen; "Nombre conjunto" shows its name.
class PaginaRestaurarOtroMedio : public QWidget {
    Q_OBJECT
public:
    PaginaRestaurarOtroMedio(const QString &carpetaInicial, QWidget *parent = nullptr);

    QString contrasena() const;
    // The folder whose archives the file list shows.
    void muestraCarpeta(const QString &carpeta);
    // Lists the folder's archives again (a backup may have written one there), keeping the one chosen.
    void refresca();
    void ButtonParcourirSource1Click();
    void listaarchivosDblClick();

signals:
    void archivoElegido(const QString &ruta);

private:
    void eligeSeleccionado();

    QComboBox *m_unidad = nullptr;
    QTreeView *m_carpetas = nullptr;
    QLineEdit *m_carpeta = nullptr;
    QListWidget *m_archivos = nullptr;
    QLineEdit *m_nombre = nullptr;
    QLineEdit *m_clave = nullptr;
};
