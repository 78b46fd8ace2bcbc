#pragma once

#include <QString>

// The program's folders, set once at start. The data root (the original "program folder") holds
// "db" (shared tables), "db" + course code (one per course), "fotos", "word", "remesas",
// "REPORT" and "exportar". Paths have no trailing separator.
struct Rutas {
    QString dirprograma; // the data root
    QString dirfotos;
    QString dirword;
    QString dirremesas;
    QString dirinformes; // "REPORT": report templates
    QString direxportar;
    QString dirappdata;  // the user's own folder for this program
    QString dirtemporal; // the user's work folder ("tmp_pumbrel")
    QString dirbase;     // the data root as other desktops reach it (the same folder here)

    QString carpetaComun() const;                      // "db"
    QString carpetaCurso(const QString& codigo) const; // "db" + code
};

Rutas& rutas();

// The data root: $PUMBREL_DIR when set; else the program's own folder when it holds "db" (a
// portable install); else ~/.local/share/pumbrel. The backup tool resolves it the same way.
QString raizDatos(const QString& carpetaPrograma);

// Sets every path from the data root and the user's folders ($PUMBREL_TEMP_DIR, when set, is the
// user's folder instead of ~/.cache/pumbrel, for tests).
void inicializarrutas(const QString& raiz);
// Creates the data root's folders and the user's work folder; throws std::runtime_error with
// "Error creando directorio temporal de la aplicación" when the work folder cannot be made.
void preparardirectorios();
