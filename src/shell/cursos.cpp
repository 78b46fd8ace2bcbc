/*
 * Creates, deletes and activates courses, keeping the course list's row, the course folder and its
 * database (a file there, or a schema on the server) in step. Each operation first checks the
 * code, because a folder path is built from it, and then derives the connection parameters from
 * those of the shared database. The active course lives in g_cursoActivo, which activarempresa
 * sets and borraCurso clears along with the course module and alias. The desktop settings hold the
 * working course separately, so the two can differ.
 */
#include "shell/cursos.h"

#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/alias_datos.h"
#include "data/catalogue.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/database.h"
#include "engine/postgres_backend.h"
#include "engine/session.h"
#include "engine/sqlite_backend.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <exception>

namespace {

// Emptied before the course alias is repointed or after it is closed, and set again once the
// module has been created. A failure in between therefore leaves no active course.
QString g_cursoActivo;

// Matches by prefix, so companions that SQLite names after the database, such as "-wal" and
// "-journal", are left out of the copy too.
bool isDatabaseFile(const QString& name)
{
    const QString lower = name.toLower();
    return lower.startsWith(engine::SqliteBackend::databaseFileName()) ||
           lower.startsWith(engine::RecordLocks::fileName());
}

// The rows of every course template of the shared folder, into the new course's tables.
void copyTemplates(engine::Database& shared, engine::Database& course)
{
    for (const CatalogueEntry& entry : catalogue()) {
        if (entry.scope != TableScope::Course || engine::isDbaseFileName(entry.fileName) ||
            !shared.hasTable(entry.fileName))
            continue;
        engine::Table from(shared, entry.fileName);
        from.open();
        if (from.isEmpty())
            continue;
        engine::Table to(course, entry.fileName);
        to.open();
        for (from.first(); !from.eof(); from.next()) {
            to.append();
            // Fields are matched by name; one that the new table lacks or does not store is
            // skipped.
            for (int i = 0; i < from.fieldCount(); ++i)
                if (engine::Field* f = to.findField(from.field(i).name()); f && f->isStored())
                    f->setValue(from.field(i).value());
            to.post();
        }
    }
}

void copyOtherFiles(const QString& sharedFolder, const QString& courseFolder, const Progreso& progreso)
{
    QStringList files;
    for (const QString& name : QDir(sharedFolder).entryList(QDir::Files | QDir::NoDotAndDotDot))
        if (!isDatabaseFile(name))
            files << name;
    for (int i = 0; i < files.size(); ++i) {
        const QString target = QDir(courseFolder).filePath(files[i]);
        // QFile::copy does not overwrite, so a file left in an existing folder has to go first.
        QFile::remove(target);
        if (!QFile::copy(QDir(sharedFolder).filePath(files[i]), target))
            throw engine::DbError(engine::ErrorCode::General,
                                  QStringLiteral("No se puede copiar %1 al nuevo curso").arg(files[i]));
        // Counts from one: three files report 1/3, 2/3 and 3/3, and an empty list reports nothing.
        if (progreso)
            progreso(i + 1, static_cast<int>(files.size()));
    }
}

bool enServidor(const engine::Database& db)
{
    return db.backend().driverName() == engine::PostgresBackend::kDriverName;
}

// Whether the course's database is already there: its schema on the server, else its file.
bool existeBaseCurso(engine::Database& shared, const QStringList& parametros)
{
    if (enServidor(shared))
        return engine::PostgresBackend::schemaExists(shared, engine::PostgresBackend::schemaOf(parametros));
    return QDir(engine::aliasParam(parametros, QStringLiteral("PATH"))).exists(engine::SqliteBackend::databaseFileName());
}

// A stored code checked as creation checks it: the course's folder is made from it, and only such a
// code names a folder of its own under the data root ("db" alone is the shared folder, "db/.."
// the data root itself). `accion` is what is refused: "abrir", "borrar".
void compruebaCodigo(const QString& codigo, const QString& accion)
{
    if (!validaCodigoCurso(codigo).isEmpty())
        throw engine::DbError(engine::ErrorCode::General,
                              QStringLiteral("No se puede %1 el curso «%2»: su código no es válido").arg(accion, codigo));
}

// Drops a course's schema on the server; nothing for one desktop, where the folder holds it all.
void borraEsquemaCurso(const QStringList& parametros)
{
    if (engine::aliasParam(parametros, QStringLiteral("DRIVER")).compare(engine::PostgresBackend::kDriverName,
                                                                         Qt::CaseInsensitive) != 0)
        return;
    engine::Database course(QString(), parametros);
    engine::PostgresBackend::dropSchema(course);
}

} // namespace

QString validaCodigoCurso(const QString& codigo)
{
    // "A1" and "2024" pass; an empty code, "ABCDE" and "a/b" do not.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9]{1,4}$"));
    return valid.match(codigo).hasMatch() ? QString() : QStringLiteral("Codigo no válido");
}

void creaCurso(engine::Table& empresas, const Progreso& progreso)
{
    const QString codigo = empresas.field(QStringLiteral("CODIGO")).asString().trimmed();
    const QString error = validaCodigoCurso(codigo);
    if (!error.isEmpty())
        throw engine::DbError(engine::ErrorCode::General, error);
    engine::Database& shared = empresas.database();
    const QString folder = rutas().carpetaCurso(codigo);
    const QStringList parametros = parametrosCurso(shared.params(), codigo);
    // What already exists is noted before anything is made, so that the undo below removes just
    // what this call created.
    const bool folderExisted = QDir(folder).exists();
    const bool schemaExisted = enServidor(shared) && existeBaseCurso(shared, parametros);
    std::exception_ptr failure;
    {
        // Opened before the post, so the list's row is committed only after the database and files
        // are complete.
        engine::TransactionGuard guard(shared);
        empresas.post();
        try {
            if (!QDir().mkpath(folder))
                throw engine::DbError(engine::ErrorCode::General,
                                      QStringLiteral("No se puede crear la carpeta %1").arg(folder));
            {
                // This block closes the course's connection before the other files are copied, and
                // before the handler below can remove the folder that holds the database.
                engine::Database course(QString(), parametros);
                engine::TransactionGuard courseGuard(course);
                createCourseDatabase(course);
                copyTemplates(shared, course);
                courseGuard.commit();
            }
            copyOtherFiles(rutas().carpetaComun(), folder, progreso);
            guard.commit();
            return;
        } catch (...) {
            // Kept instead of rethrown here: leaving the outer block first lets `guard` roll back
            // the shared database, and the schema is dropped after that.
            failure = std::current_exception();
            if (!folderExisted)
                QDir(folder).removeRecursively();
        }
    }
    // Once the course list's transaction is undone: a schema made for the course does not stay.
    if (enServidor(shared) && !schemaExisted) {
        // A DbError while dropping the schema is swallowed so that the caller receives the failure
        // that started the undo.
        try {
            borraEsquemaCurso(parametros);
        } catch (const engine::DbError&) {
        }
    }
    std::rethrow_exception(failure);
}

void borraCurso(engine::Table& empresas, const Progreso& progreso)
{
    if (empresas.isEmpty())
        return;
    const QString codigo = empresas.field(QStringLiteral("CODIGO")).asString();
    compruebaCodigo(codigo, QStringLiteral("borrar"));
    const QString folder = rutas().carpetaCurso(codigo);
    engine::Database& shared = empresas.database();
    const QStringList parametros = parametrosCurso(shared.params(), codigo);
    const auto refuse = [] { throw engine::DbError(engine::ErrorCode::General, QStringLiteral("Error al borrar empresa")); };
    // This desktop lets go of the course before its database is deleted: the module is freed
    // first, then the connection it works on is closed. A refusal further down leaves no course
    // active.
    if (codigo == g_cursoActivo) {
        freeCourseModule();
        if (engine::Session* session = engine::Session::current())
            session->closeDatabase(kAliasCurso);
        g_cursoActivo.clear();
    }
    const bool databaseExists = existeBaseCurso(shared, parametros);
    if (databaseExists) {
        // Limited to this block so that the checking connection is closed before the schema is
        // dropped or the files are removed.
        engine::Database check(QString(), parametros);
        if (check.locks().otherLiveSessions() > 0)
            refuse();
    }
    // The row goes before the schema and the files, so if its deletion throws, the course's data
    // is still whole.
    empresas.deleteRecord();
    if (databaseExists) {
        try {
            borraEsquemaCurso(parametros);
        } catch (const engine::DbError&) {
            refuse();
        }
    }
    // Files are removed one by one to report progress. Single failures are ignored here, because
    // removeRecursively below takes whatever is left, subfolders included, and its result decides.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (int i = 0; i < files.size(); ++i) {
        QFile::remove(QDir(folder).filePath(files[i]));
        if (progreso)
            progreso(i + 1, static_cast<int>(files.size()));
    }
    if (QDir(folder).exists() && !QDir(folder).removeRecursively())
        refuse();
}

QStringList parametrosCursoExistente(const QStringList& parametrosComun, const QString& codigo)
{
    compruebaCodigo(codigo, QStringLiteral("abrir"));
    const QStringList parametros = parametrosCurso(parametrosComun, codigo);
    if (!engine::Database::exists(parametros))
        throw engine::DbError(engine::ErrorCode::General, QStringLiteral("No se puede abrir el curso %1: %2 no existe o está vacío")
                                                              .arg(codigo, engine::Database::location(parametros)));
    return parametros;
}

void activarempresa(const QString& codigo)
{
    engine::Session& session = engine::Session::require();
    const QStringList parametros = parametrosCursoExistente(session.aliasParams(kAliasComun), codigo);
    const QString folder = rutas().carpetaCurso(codigo);
    if (!QDir(folder).exists())
        throw engine::DbError(engine::ErrorCode::General, QStringLiteral("No existe la carpeta del curso %1").arg(folder));
    // Up to here nothing has changed, so a failed check leaves the active course in use. From here
    // on an exception leaves none active until the code is stored again below.
    freeCourseModule();
    g_cursoActivo.clear();
    session.setAlias(kAliasCurso, parametros, true);
    session.saveConfig();
    createCourseDatabase(session.database(kAliasCurso));
    createCourseModule();
    g_cursoActivo = codigo;
    // The result is not checked: the course stays active even if the settings file cannot be
    // written.
    fijaEmpresaDeTrabajo(codigo);
}

QString empresaDeTrabajo()
{
    return IniFile(ficheroIniEscritorio()).readString(QStringLiteral("General"), QStringLiteral("Empresa"));
}

bool fijaEmpresaDeTrabajo(const QString& codigo)
{
    IniFile ini(ficheroIniEscritorio());
    ini.writeString(QStringLiteral("General"), QStringLiteral("Empresa"), codigo);
    return ini.save();
}

// Needs the course module as well as the stored code, so a freed module means no active course.
QString cursoActivo() { return dm1() ? g_cursoActivo : QString(); }
