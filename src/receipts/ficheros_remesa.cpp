/*
 * Settles what became of a remittance file by looking for its final name in a registry table.
 * anota adds the record inside the caller's transaction, so record and remittance are kept or
 * undone together. guardada looks for it after a doubtful commit, and recupera uses it to publish
 * or delete the temporary files found in the folder. Bloqueo keeps two desktops from doing this at
 * the same time.
 */
#include "receipts/ficheros_remesa.h"

#include "engine/database.h"
#include "engine/errors.h"
#include "engine/table.h"
#include "receipts/sepa_fichero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Its key is the final file name, which is what both guardada and recupera search by.
const QString kRegistro = QStringLiteral("ficremesa.db");
// The lock names the table as a whole: no row of it has the number 0.
constexpr engine::RowId kFilaBloqueo = 0;

// Fixed notation without decimals: the default format would turn 1234567 into "1.23457e+06".
QString numeroRemesa(double numero) { return QString::number(numero, 'f', 0); }

} // namespace

FicherosRemesa::FicherosRemesa(engine::Database& curso, QString carpeta)
    : m_curso(curso), m_carpeta(std::move(carpeta))
{
}

QString FicherosRemesa::curso(const engine::Database& curso)
{
    // cleanPath drops a trailing slash, which would otherwise give an empty name. Only ASCII
    // letters and digits are kept: a folder "Curso 2023-24" gives "Curso202324".
    QString nombre = QFileInfo(QDir::cleanPath(curso.folder())).fileName();
    nombre.removeIf([](QChar c) { return !c.isLetterOrNumber() || c.unicode() > 127; });
    return nombre.isEmpty() ? QStringLiteral("curso") : nombre;
}

FicherosRemesa::Bloqueo::Bloqueo(engine::Database& curso) : m_curso(curso)
{
    // If this throws, the object is never built and its destructor does not run, so a lock held by
    // another desktop is not released from here.
    m_curso.locks().acquire(kRegistro, kFilaBloqueo);
}

FicherosRemesa::Bloqueo::~Bloqueo()
{
    // An exception leaving a destructor would end the program, so a database error stops here.
    try {
        m_curso.locks().release(kRegistro, kFilaBloqueo);
    } catch (const engine::DbError&) {
        // A connection that is gone holds nothing.
    }
}

// The file must be completely written by now, since the size and hash stored here are what
// recupera later hands over to have the file checked.
void FicherosRemesa::anota(double numero, const FicheroSepa1914& fichero)
{
    engine::Table registro(m_curso, kRegistro);
    registro.open();
    registro.append();
    registro.field(QStringLiteral("Fichero")).setValue(fichero.nombreFinal());
    registro.field(QStringLiteral("Remesa")).setValue(numero);
    registro.field(QStringLiteral("Tamano")).setValue(static_cast<double>(fichero.tamano()));
    registro.field(QStringLiteral("Huella")).setValue(fichero.huella());
    registro.post();
}

std::optional<bool> FicherosRemesa::guardada(const QString& nombreFinal, engine::RowId filaContador)
{
    try {
        engine::Database otra(m_curso.alias(), m_curso.params());
        // Only gives the row lock below a transaction to live in; nothing is written, and it ends
        // on return.
        engine::TransactionGuard transaccion(otra);
        // On a server the failed transaction may still be ending: its lock of the counter's row
        // holds this one back until it has.
        if (filaContador >= 0)
            otra.lockRowForWrite(QStringLiteral("PARAMS.DB"), filaContador);
        // Read only after the wait, so that the answer reflects how the other transaction ended. A
        // negative `filaContador` skips that wait.
        engine::Table registro(otra, kRegistro);
        registro.open();
        return registro.findKey({nombreFinal});
    } catch (const engine::DbError&) {
        // Means unknown, which a caller must not take for "not saved".
        return std::nullopt;
    }
}

QStringList FicherosRemesa::recupera()
{
    if (m_carpeta.isEmpty())
        return {};
    const QStringList temporales = FicheroSepa1914::temporales(m_carpeta, curso(m_curso));
    // With nothing to settle, the lock is not even asked for.
    if (temporales.isEmpty())
        return {};
    QStringList avisos;
    try {
        // Held until every file in the list is settled, as it lives to the end of the try block.
        const Bloqueo bloqueo(m_curso);
        engine::Table registro(m_curso, kRegistro);
        registro.open();
        for (const QString& temporal : temporales) {
            const QString nombreFinal = FicheroSepa1914::nombreFinalDe(temporal);
            const QString nombreTemporal = QFileInfo(temporal).fileName();
            // The record is committed together with the remittance, so its absence means that no
            // charge was moved and the file can go.
            if (!registro.findKey({nombreFinal})) {
                QFile::remove(temporal);
                avisos << QStringLiteral("Se ha borrado el fichero de remesa a medio hacer %1: aquella remesa no llegó "
                                         "a guardarse y sus recibos siguen pendientes.")
                              .arg(nombreTemporal);
                continue;
            }
            const QString numero = numeroRemesa(registro.field(QStringLiteral("Remesa")).asFloat());
            QString error;
            // An empty result means the file was not published, and `error` then carries the
            // reason shown to the office.
            const QString publicado = FicheroSepa1914::publicaTemporal(
                temporal, static_cast<qint64>(registro.field(QStringLiteral("Tamano")).asFloat()),
                registro.field(QStringLiteral("Huella")).asString(), &error);
            avisos << (publicado.isEmpty()
                           ? QStringLiteral("La remesa Nº %1 está guardada, pero su fichero %2 no se puede dar por "
                                            "bueno: %3")
                                 .arg(numero, nombreTemporal, error)
                           : QStringLiteral("La remesa Nº %1 estaba guardada y su fichero se había quedado sin "
                                            "nombre: ahora es %2.")
                                 .arg(numero, nombreFinal));
        }
    } catch (const engine::DbError& e) {
        // Another desktop is writing a remittance of this course: it settles its own file.
        if (!e.is(engine::ErrorCode::RecordLocked))
            avisos << e.error().displayText();
    }
    // Messages gathered before a database error are still returned, since those files were already
    // dealt with.
    return avisos;
}
