#include "shell/cursos.h"

#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/catalogue.h"
#include "data/database_setup.h"
#include "data/modules.h"
#include "data/rutas.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/sqlite_backend.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

QString g_cursoActivo;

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
        QFile::remove(target);
        if (!QFile::copy(QDir(sharedFolder).filePath(files[i]), target))
            throw engine::DbError(engine::ErrorCode::General,
                                  QStringLiteral("No se puede copiar %1 al nuevo curso").arg(files[i]));
        if (progreso)
            progreso(i + 1, static_cast<int>(files.size()));
    }
}

} // namespace

QString validaCodigoCurso(const QString& codigo)
{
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
    const bool folderExisted = QDir(folder).exists();
    engine::TransactionGuard guard(shared);
    empresas.post();
    try {
        if (!QDir().mkpath(folder))
            throw engine::DbError(engine::ErrorCode::General, QStringLiteral("No se puede crear la carpeta %1").arg(folder));
        {
            auto course = engine::Database::openFolder(folder);
            engine::TransactionGuard courseGuard(*course);
            createCourseDatabase(*course);
            copyTemplates(shared, *course);
            courseGuard.commit();
        }
        copyOtherFiles(rutas().carpetaComun(), folder, progreso);
        guard.commit();
    } catch (...) {
        if (!folderExisted)
            QDir(folder).removeRecursively();
        throw;
    }
}

void borraCurso(engine::Table& empresas, const Progreso& progreso)
{
    if (empresas.isEmpty())
        return;
    const QString codigo = empresas.field(QStringLiteral("CODIGO")).asString();
    const QString folder = rutas().carpetaCurso(codigo);
    const auto refuse = [] { throw engine::DbError(engine::ErrorCode::General, QStringLiteral("Error al borrar empresa")); };
    if (codigo == g_cursoActivo) {
        freeCourseModule();
        if (engine::Session* session = engine::Session::current())
            session->closeDatabase(kAliasCurso);
        g_cursoActivo.clear();
    }
    if (QDir(folder).exists(engine::SqliteBackend::databaseFileName())) {
        auto check = engine::Database::openFolder(folder);
        if (check->locks().otherLiveSessions() > 0)
            refuse();
    }
    empresas.deleteRecord();
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (int i = 0; i < files.size(); ++i) {
        QFile::remove(QDir(folder).filePath(files[i]));
        if (progreso)
            progreso(i + 1, static_cast<int>(files.size()));
    }
    if (QDir(folder).exists() && !QDir(folder).removeRecursively())
        refuse();
}

void activarempresa(const QString& codigo)
{
    engine::Session& session = engine::Session::require();
    const QString folder = rutas().carpetaCurso(codigo);
    if (!QDir(folder).exists())
        throw engine::DbError(engine::ErrorCode::General, QStringLiteral("No existe la carpeta del curso %1").arg(folder));
    freeCourseModule();
    g_cursoActivo.clear();
    session.setAlias(kAliasCurso, {QStringLiteral("PATH=") + folder}, true);
    session.saveConfig();
    createCourseDatabase(session.database(kAliasCurso));
    createCourseModule();
    g_cursoActivo = codigo;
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

QString cursoActivo() { return dm1() ? g_cursoActivo : QString(); }
