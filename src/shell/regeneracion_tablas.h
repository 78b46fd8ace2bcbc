#pragma once

#include "engine/table_repair.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include <functional>

namespace engine {
class Database;
} // namespace engine

// The data shown of a table under "Información de la Tabla".
struct PropiedadesTabla {
    int campos = 0;
    int longRegistro = 0; // bytes of a row as the desktop engine laid it out
    int indices = 0;
    int validaciones = 0;
    int referencias = 0;
    qint64 versionEstructura = 0;
    int auxPasswords = 0;
    QString codigoPagina;
    int longBloque = 0;
    int nivelTabla = 0;
};

// One row of the error viewer.
struct ErrorVerificacion {
    QString mensaje;
    int codigo = 0;
    int nivel = 0;
    QString unidad;
    QString directorio;
    QString tabla;
    QString extension;
    QDate fecha;
    QTime hora;
};

// The outcome of a verification, with the numbers the window tells apart: 0 no errors, 1 errors
// found (listed), 2 the verification could not finish.
struct Verificacion {
    int resultado = 0;
    QVector<ErrorVerificacion> errores;
};

struct Reconstruccion {
    engine::RebuildCounts filas;
    QString backup;
    QString keyviol;
    QString problem;
};

// The four stages whose bars the window moves.
enum class Etapa { Cabecera, Indices, Datos, Creacion };

// Verification and rebuild of the tables of one data folder (the shared folder "db" or a course
// folder "db" + code), opened under the alias "dbregen", which the session keeps in memory only.
// While it exists the program's own datasets of that folder are closed: the course module always,
// the course list and the users' modules too for the shared folder, which are made again when it
// ends (the main window makes the course module again). Verifying or rebuilding is refused while
// another desktop has the folder's database open.
class RegeneracionTablas {
public:
    using Progreso = std::function<void(Etapa etapa, int porcentaje)>;

    static inline const QString kAlias = QStringLiteral("dbregen");

    // Throws DbError when the folder does not exist or its database cannot be opened. A folder
    // without a database has no tables; none is made in it.
    explicit RegeneracionTablas(const QString& carpeta);
    ~RegeneracionTablas();
    RegeneracionTablas(const RegeneracionTablas&) = delete;
    RegeneracionTablas& operator=(const RegeneracionTablas&) = delete;

    const QString& carpeta() const { return m_carpeta; }
    // The folder's tables by file name ("alumnos.db"), sorted.
    QStringList tablas() const;
    QString ubicacion(const QString& tabla) const;
    PropiedadesTabla propiedades(const QString& tabla);
    // Throws DbError when the check itself fails, or when another desktop has the folder open.
    Verificacion verifica(const QString& tabla, const Progreso& progreso = {});
    // Makes the table again from the catalogue in one transaction, keeping its rows (the work
    // tables Backup_, KEYVIOL_ and PROBLEM_ + the table's name, beside it), and checks it again
    // before it commits. Throws DbError when it fails, leaving the table as it was.
    Reconstruccion reconstruye(const QString& tabla, const Progreso& progreso = {});

    // The work tables of a table.
    static engine::RebuildTables tablasTrabajo(const QString& tabla);

private:
    void compruebaExclusiva();
    QString nombreCarpeta() const;

    QString m_carpeta;
    engine::Database* m_base = nullptr; // nullptr: the folder has no database
    bool m_esComun = false;
    bool m_modulosComunesCerrados = false;
};
