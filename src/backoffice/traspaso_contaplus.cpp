/*
 * Exports the rows not yet posted to two accounting files and marks them as exported. Pasos reads
 * four tables in turn into one Lectura holding the entry lines, the sub-accounts and the rows to
 * mark; ejecuta then checks the accounts and writes both files under temporary names. One
 * transaction covers the marks and the change of file names, with the commit last. The replaced
 * files are kept aside until the result of that commit is known, so that marks and files go
 * forward or back together.
 */
#include "backoffice/traspaso_contaplus.h"

#include "backoffice/cuenta_caja.h"
#include "backoffice/ficheros_contaplus.h"
#include "backoffice/sustitucion_ficheros.h"
#include "core/a_disco.h"
#include "data/alumnos_por_codigo.h"
#include "data/helpers_cuentas.h"
#include "engine/database.h"
#include "engine/errors.h"
#include "engine/query.h"
#include "engine/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <optional>


namespace {

const QString kExportado = QStringLiteral("S");

// Fixed format without decimals: 1234567 stays "1234567", where the default format would give
// "1.23457e+06".
QString numeroEntero(double numero) { return QString::number(numero, 'f', 0); }

// The rows of one table that the export marks as exported.
struct Marcas {
    QString tabla;
    QString campo;
    std::vector<engine::RowId> filas;
};

// What the four steps read: the lines and sub-accounts to write, and the rows to mark.
struct Lectura {
    std::vector<ApunteDiario> apuntes;
    std::vector<SubcuentaContable> subcuentas;
    std::vector<Marcas> marcas;
    // The last entry number used. It is raised before each use, so the first entry is 1 and the
    // numbering runs on through all the steps.
    int asiento = 0;
};

// A cursor on the rows of a table not yet exported (flag other than "S") and dated up to the day
// (or with no date), in the order of the index.
class Pendientes {
public:
    Pendientes(engine::Database& curso, const QString& tabla, const QString& indice, const QString& marca,
               const QString& campoFecha, const QDate& hasta)
        : m_tabla(curso, tabla), m_marca(marca)
    {
        m_tabla.setIndexName(indice);
        m_tabla.open();
        // The filter captures its values by copy because it goes on running after the
        // constructor's arguments are gone.
        m_tabla.setFilter([marca, campoFecha, hasta](const engine::RowView& fila) {
            const QDate fecha = fila.asDate(campoFecha);
            return fila.asString(marca).trimmed() != kExportado && (!fecha.isValid() || fecha <= hasta);
        });
        m_tabla.setFiltered(true);
    }

    engine::Table& tabla() { return m_tabla; }
    QString texto(const char* campo) { return m_tabla.field(QLatin1String(campo)).asString(); }
    double numero(const char* campo) { return m_tabla.field(QLatin1String(campo)).asFloat(); }
    QDate fecha(const char* campo) { return m_tabla.field(QLatin1String(campo)).asDate(); }

    // Walks the rows, calling `fila` on each with its place; the rows walked are the marks.
    Marcas recorre(const std::function<void(int)>& fila)
    {
        Marcas marcas{m_tabla.tableName(), m_marca, {}};
        int n = 0;
        for (m_tabla.first(); !m_tabla.eof(); m_tabla.next()) {
            // Noted before the callback runs, so a row is marked even when the callback writes no
            // entry for it, as happens with cash movements and with collections that belong to no
            // remittance.
            marcas.filas.push_back(m_tabla.bookmark().id);
            fila(n++);
        }
        return marcas;
    }

private:
    engine::Table m_tabla;
    QString m_marca;
};

// The two lines of the next entry.
void anotaAsiento(Lectura& lectura, const ApunteDiario& apunte, const QString& debe, const QString& haber, double importe)
{
    // Passes on to the overload that takes the entry number, which adds the lines to the vector.
    anotaAsiento(lectura.apuntes, apunte, ++lectura.asiento, debe, haber, importe);
}

// The student data of the sub-accounts file, for the codes given.
QHash<QString, SubcuentaContable> leeAlumnos(engine::Database& curso, const QStringList& codigos)
{
    QHash<QString, SubcuentaContable> alumnos;
    leeAlumnosPorCodigo(curso, codigos,
                        {QStringLiteral("CIF"), QStringLiteral("DOMICILIO"), QStringLiteral("POBLACION"),
                         QStringLiteral("PROVINCIA"), QStringLiteral("CPOSTAL")},
                        [&alumnos](engine::Query& consulta) {
                            const auto campo = [&consulta](const char* nombre) {
                                return consulta.field(QLatin1String(nombre)).asString().trimmed();
                            };
                            // Keyed by the trimmed code, so whoever searches must trim as well.
                            // Account and title stay empty because completaSubcuentas copies only
                            // the fields after them.
                            alumnos.insert(campo("Codigo"), {QString(), QString(), campo("CIF"), campo("DOMICILIO"),
                                                             campo("POBLACION"), campo("PROVINCIA"), campo("CPOSTAL")});
                        });
    return alumnos;
}

class Pasos {
public:
    // Keeps references to the options and the progress function, so the object must not outlive
    // them. The account length is read from the database here, once, which means that construction
    // itself can fail with a database error.
    Pasos(engine::Database& curso, const TraspasoContaplus::Opciones& opciones, const TraspasoContaplus::Avance& avance)
        : m_curso(curso), m_opciones(opciones), m_avance(avance), m_longitudCaja(longitudCuentaCaja(curso))
    {
    }

    // The order of the calls sets the order of the entries in the journal: receipts, remittances,
    // then the rows of asientos. completaSubcuentas goes after recibos, which creates the rows it
    // fills in. The result is moved out at the end, so an object serves for one reading.
    Lectura lee(TraspasoContaplus::Resultado& resultado)
    {
        resultado.recibos = recibos();
        resultado.movimientosCaja = caja();
        resultado.cobros = cobros(&resultado.remesas);
        resultado.asientos = asientos();
        completaSubcuentas();
        return std::move(m_lectura);
    }

private:
    void avisa(FaseTraspaso fase, int total, int hechos, const QString& actual = {})
    {
        if (m_avance)
            m_avance({fase, total, hechos, actual});
    }

    QString subcuenta(const QString& alumno) const { return subcuentaalumno(alumno.trimmed(), m_longitudCaja); }

    int recibos()
    {
        Pendientes p(m_curso, QStringLiteral("recibos.db"), QStringLiteral("contafec"), QStringLiteral("Modif"),
                     QStringLiteral("Fechafra"), m_opciones.hasta);
        const int total = p.tabla().recordCount();
        avisa(FaseTraspaso::Recibos, total, 0);
        const CuentasContables& cuentas = m_opciones.cuentas;
        m_lectura.marcas.push_back(p.recorre([&](int n) {
            const QString serie = p.texto("Serie");
            const QString numero = numeroEntero(p.numero("Factura"));
            const QString nombre = p.texto("Nomcli");
            const QString alumno = p.texto("Cliente").trimmed();
            const QString cuenta = subcuenta(alumno);
            // A student with several receipts gets one sub-account row, titled with the name on
            // the first of them. The index is taken before the push_back, when the current size is
            // the place the new row will have.
            if (!m_subcuentas.contains(cuenta)) {
                m_subcuentas.insert(cuenta, int(m_lectura.subcuentas.size()));
                m_lectura.subcuentas.push_back({cuenta, nombre, {}, {}, {}, {}, {}});
                m_alumnosSubcuenta << alumno;
            }
            ApunteDiario apunte;
            apunte.fecha = p.fecha("Fechafra");
            // The leading blanks go from the description only. Series " A" with number 15 gives
            // "N/FRA.A15" there, while the document field keeps " A15".
            QString serieSinBlancos = serie;
            while (serieSinBlancos.startsWith(QLatin1Char(' ')))
                serieSinBlancos.remove(0, 1);
            apunte.concepto = QStringLiteral("N/FRA.") + serieSinBlancos + numero + QLatin1Char(' ') + nombre;
            apunte.documento = serie + numero;
            apunte.departamento = cuentas.depar;
            apunte.clave = cuentas.proy;
            const double importe = p.numero("Total");
            // The student's account is debited and the income account credited with the receipt's
            // total.
            anotaAsiento(m_lectura, apunte, cuenta, cuentas.ingresos, importe);
            // The package takes a receipt's invoice number and contra account from its credit line.
            m_lectura.apuntes.back().factura = p.numero("Factura");
            // The second from the end is the debit line of the pair just added. Both this and
            // back() above depend on anotaAsiento adding exactly two lines, debit first.
            m_lectura.apuntes[m_lectura.apuntes.size() - 2].contrapartida.clear();
            avisa(FaseTraspaso::Recibos, total, n + 1, QStringList{serie, numero, nombre}.join(QLatin1Char(' ')));
        }));
        return total;
    }

    int caja()
    {
        Pendientes p(m_curso, QStringLiteral("caixa"), QStringLiteral("contcaja"), QStringLiteral("Contabil"),
                     QStringLiteral("Fecha"), m_opciones.hasta);
        const int total = p.tabla().recordCount();
        avisa(FaseTraspaso::MovimientosCaja, total, 0);
        // Cash movements are only counted and marked; this step adds no line to the journal.
        m_lectura.marcas.push_back(
            p.recorre([&](int n) { avisa(FaseTraspaso::MovimientosCaja, total, n + 1, p.texto("Concept")); }));
        return total;
    }

    int cobros(int* remesas)
    {
        Pendientes p(m_curso, QStringLiteral("cobrosa.db"), QStringLiteral("contafec"), QStringLiteral("Modif"),
                     QStringLiteral("Fecha"), m_opciones.hasta);
        const int total = p.tabla().recordCount();
        avisa(FaseTraspaso::Remesas, total, 0);
        *remesas = 0;
        m_lectura.marcas.push_back(p.recorre([&](int) {
            const double remesa = p.numero("Remesa");
            // A collection outside any remittance writes no entry and is not reported as progress,
            // yet recorre has already noted it for marking.
            if (remesa <= 0)
                return;
            ApunteDiario apunte;
            apunte.fecha = p.fecha("Fecha");
            apunte.concepto = QStringLiteral("REMESA N. ") + numeroEntero(remesa);
            apunte.documento = numeroEntero(p.numero("Factura"));
            // The bank account is debited and the student's account credited, the reverse side of
            // the debit made by the receipt.
            anotaAsiento(m_lectura, apunte, m_opciones.cuentas.cbanco, subcuenta(p.texto("Cliente")), p.numero("Importe"));
            // The counter goes up only for remittance rows while the total covers all pending
            // ones: with 10 rows, 4 of them in remittances, the progress stops at 4 of 10.
            avisa(FaseTraspaso::Remesas, total, ++*remesas);
        }));
        // The return value counts every pending row, and `*remesas` only those that gave an entry;
        // faltaCuenta looks at the second.
        return total;
    }

    int asientos()
    {
        Pendientes p(m_curso, QStringLiteral("asientos.DB"), QStringLiteral("contafec"), QStringLiteral("Marca"),
                     QStringLiteral("Fecha"), m_opciones.hasta);
        const int total = p.tabla().recordCount();
        avisa(FaseTraspaso::Devoluciones, total, 0);
        m_lectura.marcas.push_back(p.recorre([&](int n) {
            ApunteDiario apunte;
            apunte.fecha = p.fecha("Fecha");
            apunte.concepto = p.texto("Concepto");
            // Both accounts come from the row as stored, so this step needs none of the configured
            // ones.
            anotaAsiento(m_lectura, apunte, p.texto("Ctadebe"), p.texto("Ctahaber"), p.numero("Importe"));
            avisa(FaseTraspaso::Devoluciones, total, n + 1);
        }));
        return total;
    }

    // The students' name and address in their sub-account rows.
    void completaSubcuentas()
    {
        QStringList codigos(m_alumnosSubcuenta.cbegin(), m_alumnosSubcuenta.cend());
        // A receipt without a student code is left out of the query but stays in the list walked
        // below, where it finds no data and keeps just account and name.
        codigos.removeAll(QString());
        const QHash<QString, SubcuentaContable> alumnos = leeAlumnos(m_curso, codigos);
        for (const QString& alumno : std::as_const(m_alumnosSubcuenta)) {
            const auto datos = alumnos.constFind(alumno);
            if (datos == alumnos.cend())
                continue;
            // The account is derived from the code in the same way as in recibos, so the key is
            // always present and value() never falls back to row 0 by default.
            SubcuentaContable& fila = m_lectura.subcuentas[size_t(m_subcuentas.value(subcuenta(alumno)))];
            fila.nif = datos->nif;
            fila.domicilio = datos->domicilio;
            fila.poblacion = datos->poblacion;
            fila.provincia = datos->provincia;
            fila.codigoPostal = datos->codigoPostal;
        }
    }

    engine::Database& m_curso;
    const TraspasoContaplus::Opciones& m_opciones;
    const TraspasoContaplus::Avance& m_avance;
    int m_longitudCaja;
    Lectura m_lectura;
    QHash<QString, int> m_subcuentas; // code -> row of m_lectura.subcuentas
    QStringList m_alumnosSubcuenta;   // the student of each sub-account row, in order
};

// What is wrong with the accounts for what is to be written; empty when nothing is.
QString faltaCuenta(const CuentasContables& cuentas, const TraspasoContaplus::Resultado& leido)
{
    // An account is required only when some line will use it: with no receipts pending, an empty
    // income account does not stop the export.
    if (leido.recibos > 0 && cuentas.ingresos.trimmed().isEmpty())
        return QStringLiteral("Falta la cuenta de ingresos de los recibos en los parámetros contables");
    if (leido.remesas > 0 && cuentas.cbanco.trimmed().isEmpty())
        return QStringLiteral("Falta la cuenta del banco de las remesas en los parámetros contables");
    return {};
}

// A written file on the disk before it takes its final name.
bool enDisco(const QString& ruta, QString* error)
{
    if (aDisco(ruta))
        return true;
    *error = QStringLiteral("No se puede escribir el fichero %1").arg(QDir::toNativeSeparators(ruta));
    return false;
}

// A temporary name beside a file, removed when it goes unless it was given a final name.
class Temporal {
public:
    // The temporary file is made in the destination folder itself, as sustituye requires, and
    // takes a name such as "xdiario.dbf", a dot, the mark and ".tmp".
    Temporal(const QDir& carpeta, const QString& nombre, const QString& marca)
        : m_ruta(carpeta.filePath(nombre + QLatin1Char('.') + marca + QStringLiteral(".tmp")))
    {
    }
    // After a successful replacement nothing is left under this name, so the removal affects only
    // a file that never reached its final one.
    ~Temporal() { QFile::remove(m_ruta); }
    const QString& ruta() const { return m_ruta; }

private:
    QString m_ruta;
};

// Whether the marks of a commit that failed are in the database: asked through a connection of
// its own once the failed transaction has let the row go; nothing when that cannot be told.
std::optional<bool> marcasGuardadas(engine::Database& curso, const Marcas& marcas)
{
    try {
        engine::Database otra(curso.alias(), curso.params());
        engine::TransactionGuard transaccion(otra);
        // One row answers for all, since the marks were written in a single transaction. `filas`
        // must not be empty here; ejecuta passes only a table that had rows.
        otra.lockRowForWrite(marcas.tabla, marcas.filas.front());
        engine::Table tabla(otra, marcas.tabla);
        tabla.open();
        // A row that can no longer be found proves nothing either way, so the answer is "unknown"
        // and not "not saved".
        if (!tabla.gotoBookmark({marcas.filas.front()}))
            return std::nullopt;
        // The transaction is left without a commit on purpose of reading only: nothing was changed
        // in it.
        return tabla.field(marcas.campo).asString().trimmed() == kExportado;
    } catch (const engine::DbError&) {
        return std::nullopt;
    }
}

TraspasoContaplus::Resultado fallo(const QString& error)
{
    TraspasoContaplus::Resultado resultado;
    resultado.error = error;
    return resultado;
}

} // namespace

const QString TraspasoContaplus::kNombreDiario = QStringLiteral("xdiario.dbf");
const QString TraspasoContaplus::kNombreSubcuentas = QStringLiteral("xsubcta.dbf");

CuentasContables CuentasContables::deFila(engine::Table& cuentas)
{
    // A first row still being inserted leaves the table empty but already has values to read,
    // hence the second condition.
    if (cuentas.isEmpty() && !cuentas.isEditing())
        return {};
    const auto campo = [&cuentas](const char* nombre) { return cuentas.field(QLatin1String(nombre)).asString().trimmed(); };
    // The values go in by position, so this order must follow that of the structure's members.
    return {campo("Socio"), campo("Dir"), campo("Cbanco"), campo("Ingresos"), campo("Caja"), campo("Proy"), campo("Depar")};
}

TraspasoContaplus::TraspasoContaplus(engine::Database& curso) : m_curso(curso) {}

TraspasoContaplus::Resultado TraspasoContaplus::ejecuta(const Opciones& opciones, const Avance& avance)
{
    if (!opciones.hasta.isValid())
        return fallo(QStringLiteral("La fecha hasta la que contabilizar no es válida"));
    const QString dir = opciones.cuentas.dir.trimmed();
    if (dir.isEmpty())
        return fallo(QStringLiteral("Indique la carpeta en la que copiar los ficheros de traspaso"));
    // Made absolute once, so that the temporary files, the final names and the paths returned all
    // refer to one folder.
    const QDir carpeta(QDir(dir).absolutePath());
    if (!QDir().mkpath(carpeta.path()) || !QFileInfo(carpeta.path()).isDir())
        return fallo(QStringLiteral("No se puede crear la carpeta %1").arg(QDir::toNativeSeparators(dir)));

    Resultado resultado;
    Lectura lectura;
    try {
        // Pasos is built inside the try because its constructor reads from the database as well.
        // On failure fallo starts a new result, and the counts gathered so far are dropped.
        lectura = Pasos(m_curso, opciones, avance).lee(resultado);
    } catch (const engine::DbError& e) {
        return fallo(e.error().displayText());
    }
    // Needs the counts of the reading, and comes before any file is written or any row marked.
    if (const QString falta = faltaCuenta(opciones.cuentas, resultado); !falta.isEmpty())
        return fallo(falta);

    const QString marca = QUuid::createUuid().toString(QUuid::Id128).left(12);
    // Both files share one mark. The two objects live until the function ends, so every early
    // return below also clears the temporary files.
    const Temporal diario(carpeta, kNombreDiario, marca);
    const Temporal subcuentas(carpeta, kNombreSubcuentas, marca);
    const QDate fecha = opciones.fechaFicheros.isValid() ? opciones.fechaFicheros : QDate::currentDate();
    try {
        escribeFicherosContaplus(diario.ruta(), subcuentas.ruta(), lectura.apuntes, lectura.subcuentas, fecha);
    } catch (const engine::DbError& e) {
        return fallo(e.error().displayText());
    }
    QString error;
    if (!enDisco(diario.ruta(), &error) || !enDisco(subcuentas.ruta(), &error))
        return fallo(error);

    resultado.diario = carpeta.filePath(kNombreDiario);
    resultado.ficheroSubcuentas = carpeta.filePath(kNombreSubcuentas);
    // Declared outside the try so that it outlives the transaction guard: on a failure the marks
    // are rolled back first and the old files return afterwards.
    SustitucionFicheros sustitucion;
    // Points into lectura.marcas, which must not change from here on.
    const Marcas* algunaMarca = nullptr;
    try {
        engine::TransactionGuard transaccion(m_curso);
        for (const Marcas& marcas : lectura.marcas) {
            // Besides saving an update with no rows, this ensures that `algunaMarca` has a first
            // row for marcasGuardadas to ask about.
            if (marcas.filas.empty())
                continue;
            engine::Table tabla(m_curso, marcas.tabla);
            tabla.open();
            tabla.updateRows(marcas.filas, {{marcas.campo, kExportado}});
            algunaMarca = algunaMarca ? algunaMarca : &marcas;
        }
        // The files change names after the marks are written and before the commit, while both can
        // still be undone. If the second replacement fails, the first is undone with it.
        if (!sustitucion.sustituye(diario.ruta(), resultado.diario) ||
            !sustitucion.sustituye(subcuentas.ruta(), resultado.ficheroSubcuentas))
            return fallo(sustitucion.error()); // the guard rolls back, the object puts the files back
        if (antesDeConfirmarDePrueba)
            antesDeConfirmarDePrueba();
        // The commit has a try of its own because only its failure leaves the outcome in doubt; an
        // error in any earlier step falls to the outer catch and means that nothing was saved.
        try {
            transaccion.commit();
        } catch (const engine::DbError& e) {
            // Rolled back here, but a server may have committed before its answer was lost.
            const std::optional<bool> guardadas =
                algunaMarca ? marcasGuardadas(m_curso, *algunaMarca) : std::optional<bool>(false);
            // Three outcomes follow: unknown keeps the new files and reports failure, false
            // reports failure and lets the destructor restore the old files, and true goes on as
            // if the commit had answered normally. With no rows to mark, the answer is false
            // without asking.
            if (!guardadas) {
                // The new files stay: were the marks kept, their rows would never be exported again.
                sustitucion.confirma();
                return fallo(QStringLiteral("No se sabe si las marcas de contabilizado han llegado a guardarse (%1). "
                                            "Los ficheros de traspaso quedan en la carpeta: antes de importarlos, "
                                            "compruebe si los movimientos constan como contabilizados.")
                                 .arg(e.error().displayText()));
            }
            if (!*guardadas)
                return fallo(e.error().displayText());
        }
    } catch (const engine::DbError& e) {
        return fallo(e.error().displayText());
    }
    // From here there is no way back: the kept files are deleted, and the destructor finds nothing
    // to undo.
    sustitucion.confirma();
    resultado.hecho = true;
    resultado.apuntes = int(lectura.apuntes.size());
    resultado.subcuentas = int(lectura.subcuentas.size());
    return resultado;
}
