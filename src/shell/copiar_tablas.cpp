/*
 * Replaces the rows of chosen tables in one course's database with those of another.
 * copiaEntreCursos turns each course code into a database through BaseCurso and hands both to
 * copia, which opens one transaction on the destination and runs copiaTabla for each name in the
 * list. The two callbacks run inside that transaction, so a table reported as finished is not yet
 * committed. mensajeFallo builds the text for a DbError the caller has caught.
 */
#include "shell/copiar_tablas.h"

#include "data/data_module.h"
#include "data/helpers_carpetas.h"
#include "data/rutas.h"
#include "engine/database.h"
#include "engine/session.h"
#include "shell/cursos.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// The session's open database on that folder (the working course), or nullptr.
engine::Database *baseAbierta(const QString &carpeta) {
    engine::Session *session = engine::Session::current();
    if (!session)
        return nullptr;
    const QString buscada = rutaComparable(carpeta);
    for (engine::Database *db : session->openDatabases())
        if (rutaComparable(db->folder()) == buscada)
            return db;
    return nullptr;
}

// A course's database for the length of the copy. A second connection to the working course
// would not see its running transaction, so the open one is used when it is that course.
class BaseCurso {
public:
    explicit BaseCurso(const QString &codigo) {
        const QString carpeta = rutas().carpetaCurso(codigo);
        m_db = baseAbierta(carpeta);
        if (m_db)
            return;
        engine::Session *session = engine::Session::current();
        // Without a session the shared parameters are an empty list. parametrosCursoExistente
        // throws for an invalid code or a missing database before any connection is made.
        const QStringList comun = session ? session->aliasParams(kAliasComun) : QStringList();
        m_propia = std::make_unique<engine::Database>(QString(), parametrosCursoExistente(comun, codigo));
        m_db = m_propia.get();
    }
    engine::Database &db() { return *m_db; }

private:
    // Set when the constructor opens its own connection, and m_db then points into it. It stays
    // null when the session's database is borrowed, so destroying this object leaves that one
    // open.
    std::unique_ptr<engine::Database> m_propia;
    engine::Database *m_db = nullptr;
};

} // namespace

const QVector<GrupoCopia> &gruposCopia() {
    static const QVector<GrupoCopia> grupos = {
        {QStringLiteral("lclientes"), QStringLiteral("Alumnos"), QStringLiteral("alumnos")},
        {QStringLiteral("lproveedores"), QStringLiteral("Proveedores"), QStringLiteral("proveedo")},
        {QStringLiteral("larticulos"), QStringLiteral("Articulos"), QStringLiteral("ARTICULO")},
        {QStringLiteral("lfamilias"), QStringLiteral("Familias"), QStringLiteral("Familias")},
        {QStringLiteral("lformas"), QStringLiteral("Formas de pago"), QStringLiteral("fpago")},
        {QStringLiteral("lparam"), QStringLiteral("Parametros"), QStringLiteral("PARAMS")},
        {QStringLiteral("lactividades"), QStringLiteral("Actividades"), QStringLiteral("actividades")},
        {QStringLiteral("lprofesores"), QStringLiteral("Profesores"), QStringLiteral("profeso")},
        {QStringLiteral("lprecacti"), QStringLiteral("Precios actividades"), QStringLiteral("precacti")},
    };
    return grupos;
}

void CopiaTablas::copia(engine::Database &origen, engine::Database &destino, const QStringList &tablas) {
    // An exception from copiaTabla or from a callback skips the commit and undoes the tables
    // already done: if the third of three fails, the first two get their old rows back as well.
    engine::TransactionGuard transaccion(destino);
    for (const QString &tabla : tablas) {
        if (alEmpezar)
            alEmpezar(tabla);
        copiaTabla(origen, destino, tabla);
        if (alTerminar)
            alTerminar(tabla);
    }
    transaccion.commit();
    // The inserts went through plain statements: cursors on the destination must read again.
    engine::Database::noteWrite();
}

void CopiaTablas::copiaEntreCursos(const QString &origen, const QString &destino, const QStringList &tablas) {
    BaseCurso desde(origen);
    BaseCurso hacia(destino);
    copia(desde.db(), hacia.db(), tablas);
}

QString CopiaTablas::mensajeFallo(const QString &destino, const engine::DbError &error) {
    // Both values go in with a single arg call, so a "%1" inside the error text is not taken for a
    // placeholder.
    return QStringLiteral("No se han podido copiar las tablas a la empresa %1:\n%2\n"
                          "La empresa destino queda como estaba.")
        .arg(destino, error.error().displayText());
}

void CopiaTablas::copiaTabla(engine::Database &origen, engine::Database &destino, const QString &tabla) {
    // Both databases are checked before emptyTable runs, so a missing table costs no rows.
    if (!origen.hasTable(tabla))
        throw engine::DbError(engine::ErrorCode::UnknownTable,
                              QStringLiteral("La empresa origen no tiene la tabla %1").arg(tabla));
    if (!destino.hasTable(tabla))
        throw engine::DbError(engine::ErrorCode::UnknownTable,
                              QStringLiteral("La empresa destino no tiene la tabla %1").arg(tabla));
    const engine::TableDef desde = origen.tableDef(tabla);
    const engine::TableDef hacia = destino.tableDef(tabla);

    // Parallel lists in the destination's field order: the same index is the same field in both.
    // With destination fields A, B, C and origin fields C, A, both hold A, C, and B is left out of
    // the INSERT. Each backend spells its own column names.
    QStringList leidas;
    QStringList escritas;
    for (const engine::FieldDef &campo : hacia.fields) {
        const int i = desde.fieldIndex(campo.name);
        if (i < 0)
            continue;
        leidas << origen.backend().columnName(desde.fields[i].name);
        escritas << destino.backend().columnName(campo.name);
    }

    destino.emptyTable(tabla);
    // With no field in common there is nothing to insert, and the table stays empty.
    if (escritas.isEmpty())
        return;
    const QString nombre = engine::quoteName(engine::tableKey(tabla));
    // One mark per written column: two columns give "VALUES (?,?)".
    QStringList marcas;
    marcas.fill(QStringLiteral("?"), escritas.size());
    const QString inserta = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(nombre, escritas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    // In the origin's stored order, so tables without a key keep their order.
    QSqlQuery filas =
        origen.run(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                       .arg(leidas.join(QLatin1Char(',')), nombre, origen.backend().rowIdColumn()));
    while (filas.next()) {
        QVariantList valores;
        valores.reserve(escritas.size());
        for (int i = 0; i < escritas.size(); ++i)
            valores << filas.value(i);
        // The statement text is the same for each row, so the cached one is reused; finish()
        // releases it before the next row binds its values.
        destino.runCached(inserta, valores).finish();
    }
}
