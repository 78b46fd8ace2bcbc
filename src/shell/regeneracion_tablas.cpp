/*
 * Lists, describes, checks and rebuilds the tables of one data folder through a database opened
 * under a private alias. The constructor works out the folder's connection parameters, closes the
 * program's own datasets on it and points the alias there; the destructor closes the alias and
 * brings the shared modules back if they were freed. In between, verifica and reconstruye first
 * pass through compruebaExclusiva, then hand the work to the engine and translate its result into
 * the structs the window shows. A null m_base stands for a folder without a database throughout.
 */
#include "shell/regeneracion_tablas.h"

#include "data/alias_datos.h"
#include "data/catalogue.h"
#include "data/data_module.h"
#include "data/helpers_carpetas.h"
#include "data/modules.h"
#include "engine/backend.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/session.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

engine::Session& sesion() { return engine::Session::require(); }

QString carpetaDeAlias(const QString& alias)
{
    return engine::aliasParam(sesion().aliasParams(alias), QStringLiteral("PATH"));
}

bool esCarpetaDeAlias(const QString& carpeta, const QString& alias)
{
    const QString suya = carpetaDeAlias(alias);
    // An alias without a path matches no folder. Both sides go through rutaComparable so that two
    // spellings of one path can compare equal.
    return !suya.isEmpty() && rutaComparable(suya) == rutaComparable(carpeta);
}

// The alias parameters of a folder: those of the program's alias on it, else a course folder of
// the shared alias's server ("db" + code), else the folder alone.
QStringList parametrosCarpeta(const QString& carpeta)
{
    for (const QString& alias : {kAliasComun, kAliasCurso})
        if (esCarpetaDeAlias(carpeta, alias))
            return sesion().aliasParams(alias);
    const QStringList comun = sesion().aliasParams(kAliasComun);
    const QString nombre = QFileInfo(carpeta).fileName();
    // A course folder needs something after the prefix: "db2014" gives the code "2014", while
    // plain "db" falls through to the last return.
    if (!ajustesServidor(comun).isEmpty() && nombre.startsWith(QStringLiteral("db"), Qt::CaseInsensitive) &&
        nombre.size() > 2) {
        QStringList parametros = parametrosCurso(comun, nombre.mid(2));
        // Overwrites the first parameter, so this depends on parametrosCurso putting the path at
        // index 0. The folder given wins over the path derived from the code.
        parametros[0] = QStringLiteral("PATH=") + carpeta;
        return parametros;
    }
    return parametrosAlias(carpeta, ajustesServidor(comun));
}

// The bytes a field takes in a row of the desktop engine's tables.
int longitudCampo(const engine::FieldDef& campo)
{
    using engine::FieldKind;
    switch (campo.kind) {
    case FieldKind::Alpha:
        return campo.size;
    case FieldKind::Short:
        return 2;
    case FieldKind::LongInt:
    case FieldKind::AutoInc:
    case FieldKind::Date:
    case FieldKind::Time:
        return 4;
    case FieldKind::Logical:
        return 1;
    case FieldKind::Memo:
    case FieldKind::Blob:
        return 10;
    case FieldKind::Number:
    case FieldKind::Money:
    case FieldKind::Timestamp:
        return 8;
    }
    return 0;
}

// The definition a table is made again with: the catalogue's, keeping the fields and indexes the
// stored one has beyond it, so that no column of the rows is left behind.
engine::TableDef definicionReconstruida(const engine::TableDef& guardada, TableScope ambito)
{
    const CatalogueEntry* entrada = catalogueEntry(guardada.name, ambito);
    // A table the catalogue does not know is made again exactly as it is stored.
    if (!entrada)
        return guardada;
    engine::TableDef def = entrada->def;
    def.name = guardada.name;
    // Where both definitions have a field of the same name the catalogue's wins; the stored extras
    // go after the catalogue's fields.
    for (const engine::FieldDef& campo : guardada.fields)
        if (def.fieldIndex(campo.name) < 0)
            def.fields << campo;
    for (const engine::IndexDef& indice : guardada.indexes)
        if (!def.findIndex(indice.name))
            def.indexes << indice;
    return def;
}

} // namespace

RegeneracionTablas::RegeneracionTablas(const QString& carpeta) : m_carpeta(QDir::cleanPath(carpeta))
{
    // Tested before anything is closed, so a wrong folder throws while the program's datasets are
    // still open.
    if (m_carpeta.isEmpty() || !QDir(m_carpeta).exists())
        throw engine::DbError(engine::ErrorCode::UnknownAlias,
                              QStringLiteral("No existe la carpeta %1").arg(QDir::toNativeSeparators(m_carpeta)));
    const QStringList parametros = parametrosCarpeta(m_carpeta);
    m_esComun = esCarpetaDeAlias(m_carpeta, kAliasComun);
    // The program's own datasets of the folder close, so that its tables can be made again.
    freeCourseModule();
    if (esCarpetaDeAlias(m_carpeta, kAliasCurso))
        sesion().closeDatabase(kAliasCurso);
    if (m_esComun) {
        freeSharedModules();
        // Tells the destructor that the shared modules have to be created again.
        m_modulosComunesCerrados = true;
        sesion().closeDatabase(kAliasComun);
    }
    // The alias is closed before its parameters change, so that no database opened for another
    // folder stays behind it.
    sesion().closeDatabase(kAlias);
    sesion().setAlias(kAlias, parametros, false);
    if (engine::Database::exists(parametros))
        m_base = &sesion().database(kAlias);
}

RegeneracionTablas::~RegeneracionTablas()
{
    // Uses current() and not require(), because the session may already be gone when this object
    // is destroyed.
    if (engine::Session* actual = engine::Session::current())
        actual->closeDatabase(kAlias);
    if (m_modulosComunesCerrados) {
        // An exception leaving a destructor would end the program, so a failure to open the
        // modules stops here.
        try {
            createSharedModules();
        } catch (const engine::DbError&) {
            // The main window tells the user when it finds the modules missing.
        }
    }
}

QString RegeneracionTablas::nombreCarpeta() const
{
    if (m_esComun)
        return QStringLiteral("de la carpeta común");
    const QString nombre = QFileInfo(m_carpeta).fileName();
    // The folder "db2014" reads as "del curso 2014" in messages.
    if (nombre.startsWith(QStringLiteral("db"), Qt::CaseInsensitive) && nombre.size() > 2)
        return QStringLiteral("del curso %1").arg(nombre.mid(2));
    return QStringLiteral("de la carpeta %1").arg(QDir::toNativeSeparators(m_carpeta));
}

QStringList RegeneracionTablas::tablas() const
{
    if (!m_base)
        return {};
    const TableScope ambito = m_esComun ? TableScope::Shared : TableScope::Course;
    QStringList nombres;
    for (const QString& tabla : m_base->tableNames()) {
        const CatalogueEntry* entrada = catalogueEntry(tabla, ambito);
        // The catalogue's file name is preferred; a table it does not list appears under the name
        // the database gives.
        nombres << (entrada ? entrada->fileName : tabla);
    }
    nombres.sort(Qt::CaseInsensitive);
    return nombres;
}

QString RegeneracionTablas::ubicacion(const QString& tabla) const { return QDir(m_carpeta).filePath(tabla); }

PropiedadesTabla RegeneracionTablas::propiedades(const QString& tabla)
{
    if (!m_base)
        throw engine::DbError(engine::ErrorCode::UnknownTable, QStringLiteral("La tabla %1 no existe").arg(tabla));
    const engine::TableDef& def = m_base->tableDef(tabla);
    PropiedadesTabla propiedades;
    propiedades.campos = static_cast<int>(def.fields.size());
    // Adds up the widths of the fields: an Alpha of 30, a LongInt and a Logical make 30 + 4 + 1 =
    // 35 bytes.
    for (const engine::FieldDef& campo : def.fields)
        propiedades.longRegistro += longitudCampo(campo);
    // The primary key is held apart from def.indexes and counts as one more: two indexes and a key
    // give 3.
    propiedades.indices = static_cast<int>(def.indexes.size()) + (def.primaryKey.isEmpty() ? 0 : 1);
    const engine::StorageProperties almacen = m_base->storageProperties();
    propiedades.versionEstructura = almacen.structureVersion;
    propiedades.codigoPagina = almacen.encoding;
    propiedades.longBloque = almacen.pageSize;
    return propiedades;
}

void RegeneracionTablas::compruebaExclusiva()
{
    if (!m_base)
        throw engine::DbError(engine::ErrorCode::UnknownTable,
                              QStringLiteral("La carpeta %1 no tiene tablas").arg(QDir::toNativeSeparators(m_carpeta)));
    // Checking or rebuilding needs the database to itself, so one other live session is enough to
    // refuse. The test runs at the start of each operation, since another desktop may have opened
    // the folder after this object was made.
    if (m_base->locks().otherLiveSessions() > 0)
        throw engine::DbError(engine::ErrorCode::General,
                              QStringLiteral("La base de datos %1 está abierta en otro puesto: ciérrela allí antes "
                                             "de verificar o reconstruir sus tablas")
                                  .arg(nombreCarpeta()));
}

Verificacion RegeneracionTablas::verifica(const QString& tabla, const Progreso& progreso)
{
    // The callback is optional, and calling an empty std::function would throw.
    const auto avanza = [&progreso](Etapa etapa, int porcentaje) {
        if (progreso)
            progreso(etapa, porcentaje);
    };
    compruebaExclusiva();
    const engine::TableDef def = m_base->tableDef(tabla);
    avanza(Etapa::Cabecera, 100);
    // One engine call covers both indexes and rows, so their two bars are filled together once it
    // returns.
    const engine::TableCheck revision = m_base->checkTable(def.name);
    avanza(Etapa::Indices, 100);
    avanza(Etapa::Datos, 100);
    Verificacion verificacion;
    // The engine's outcome is passed on as a number, so its enum values must keep matching the 0,
    // 1 and 2 documented for Verificacion.
    verificacion.resultado = static_cast<int>(revision.outcome);
    const QDateTime ahora = QDateTime::currentDateTime();
    const QFileInfo fichero(ubicacion(tabla));
    for (const QString& problema : revision.problems) {
        ErrorVerificacion error;
        error.mensaje = problema;
        // The engine reports problems as text alone, so every row carries the overall outcome as
        // both its code and its level, and they share one date and time.
        error.codigo = verificacion.resultado;
        error.nivel = verificacion.resultado;
        error.directorio = QDir::toNativeSeparators(m_carpeta);
        error.tabla = fichero.completeBaseName();
        // "alumnos.db" is split into "alumnos" and ".db"; a name without a suffix gets an empty
        // extension, not a lone dot.
        error.extension = fichero.suffix().isEmpty() ? QString() : QLatin1Char('.') + fichero.suffix();
        error.fecha = ahora.date();
        error.hora = ahora.time();
        verificacion.errores << error;
    }
    return verificacion;
}

engine::RebuildTables RegeneracionTablas::tablasTrabajo(const QString& tabla)
{
    // Reduces a file name, as tablas() returns it, to the table's name before the prefixes go on.
    const QString nombre = engine::tableNameFromFile(tabla);
    return {QStringLiteral("Backup_") + nombre, QStringLiteral("KEYVIOL_") + nombre, QStringLiteral("PROBLEM_") + nombre};
}

Reconstruccion RegeneracionTablas::reconstruye(const QString& tabla, const Progreso& progreso)
{
    compruebaExclusiva();
    const TableScope ambito = m_esComun ? TableScope::Shared : TableScope::Course;
    // The merged definition keeps the stored table's name, and the work tables are named from it
    // too.
    const engine::TableDef def = definicionReconstruida(m_base->tableDef(tabla), ambito);
    const engine::RebuildTables trabajo = tablasTrabajo(def.name);
    Reconstruccion reconstruccion;
    reconstruccion.backup = trabajo.backup;
    reconstruccion.keyviol = trabajo.keyViolations;
    reconstruccion.problem = trabajo.problems;
    // The work table names are copied to the result beforehand, so the caller can tell the user
    // where the set-aside rows went. Progress arrives as a percentage and is reported under the
    // Creacion stage alone.
    reconstruccion.filas = m_base->rebuildTable(def, trabajo, [&progreso](int porcentaje) {
        if (progreso)
            progreso(Etapa::Creacion, porcentaje);
    });
    return reconstruccion;
}
