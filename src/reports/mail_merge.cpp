/*
 * Collects columns and records in memory and merges them into a copy of a Word or OpenDocument
 * template. Callers set the columns before adding records, then set values on the current record,
 * and Merge reads the template, has it filled by format, saves it under a free name and opens it.
 * Failures of the package and XML layers are rethrown as EMailMergeError. The status text follows
 * the stages and stays at the last one reached when Merge throws.
 */
#include "reports/mail_merge.h"

#include "data/rutas.h"
#include "reports/arbol_xml.h"
#include "reports/paquete_zip.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Must be at least 4: the growth step is a whole-number quarter, which would be 0 for a smaller
// size and leave no room for the next record.
constexpr int kCapacidadInicial = 16;

// Case is ignored and the first match wins, so a repeated column name cannot be reached by name. A
// missing name throws, which spares callers a check for -1.
int indiceColumna(const QStringList& columnas, const QString& nombre)
{
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    throw EMailMergeError(QStringLiteral("Column name does not exist: %1").arg(nombre));
}

enum class Formato { Docx, Odt };

// The template's format by its extension; anything else (a .doc above all) is refused.
Formato formatoPlantilla(const QString& plantilla)
{
    // suffix() takes what follows the last dot, so "Carta.v2.DOCX" counts as "docx".
    const QString extension = QFileInfo(plantilla).suffix().toLower();
    if (extension == QLatin1String("docx") || extension == QLatin1String("docm") || extension == QLatin1String("dotx"))
        return Formato::Docx;
    if (extension == QLatin1String("odt") || extension == QLatin1String("ott"))
        return Formato::Odt;
    throw EMailMergeError(QStringLiteral("Plantilla .doc no admitida: guárdela como .docx u .odt"));
}

QString extensionResultado(Formato formato)
{
    return formato == Formato::Docx ? QStringLiteral(".docx") : QStringLiteral(".odt");
}

} // namespace

EMailMergeError::EMailMergeError(const QString& mensaje) : std::runtime_error(mensaje.toStdString()), m_mensaje(mensaje) {}

QString DatosCombinacion::valor(size_t registro, const QString& campo) const
{
    // A record number out of range throws std::out_of_range, while a record shorter than the
    // column list gives an empty text.
    return registros.at(registro).value(indiceColumna(columnas, campo));
}

TMailMerge::TMailMerge(Abridor abre) : m_abre(std::move(abre))
{
    if (!m_abre)
        m_abre = [](const QString& fichero) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fichero)); };
    // Sets up the initial slots and the "Idle" status; no listener can be attached yet, so nobody
    // is notified.
    ClearData();
}

QString TMailMerge::Columns() const { return m_columnas.join(QLatin1Char(';')); }

void TMailMerge::SetColumns(const QString& columnas)
{
    if (columnas.trimmed().isEmpty())
        return;
    QStringList piezas = columnas.split(QLatin1Char(';'));
    // Drops one empty piece at the end: "a; b;" gives "a" and "b", while "a;;b" keeps its empty
    // middle name.
    if (piezas.size() > 1 && piezas.last().trimmed().isEmpty())
        piezas.removeLast();
    // Names are added to the existing ones. The list should be complete before the first
    // AddRecord, because a record gets its number of values when it is added.
    for (const QString& pieza : piezas)
        m_columnas << pieza.trimmed();
}

void TMailMerge::ClearData()
{
    m_columnas.clear();
    // Creates empty slots, not records: the vector's size is the capacity, and m_actual tells how
    // many slots are in use. m_documento is not reset here, so WordDoc still gives the last merged
    // document.
    m_registros.assign(kCapacidadInicial, {});
    m_actual = -1;
    m_plantilla.clear();
    SetStatus(QStringLiteral("Idle"));
}

void TMailMerge::SetDocumentFile(const QString& fichero)
{
    // Both checks come before the assignment, so a refused path leaves the former template set.
    if (!QDir::isAbsolutePath(fichero))
        throw EMailMergeError(
            QStringLiteral("document file \"%1\" must be a full path and file name").arg(fichero));
    if (!QFileInfo(fichero).isFile())
        throw EMailMergeError(QStringLiteral("Document file not found: %1").arg(fichero));
    m_plantilla = fichero;
}

void TMailMerge::AddRecord()
{
    if (m_columnas.isEmpty())
        throw EMailMergeError(QStringLiteral("There are no columns defined."));
    const size_t lleno = m_registros.size();
    // With 16 slots full, m_actual is 15 and 16 >= 16 holds, so the vector grows to 20, later to
    // 25 and then 31.
    if (static_cast<size_t>(m_actual + 1) >= lleno)
        m_registros.resize(lleno + lleno / 4);
    ++m_actual;
    QStringList vacio;
    for (qsizetype i = 0; i < m_columnas.size(); ++i)
        vacio << QString();
    m_registros[static_cast<size_t>(m_actual)] = vacio;
}

void TMailMerge::SetFieldValue(const QString& columna, const QString& valor)
{
    if (m_actual < 0)
        throw EMailMergeError(QStringLiteral("No current record"));
    // ColumnIndex throws for an unknown name, before anything is stored.
    m_registros[static_cast<size_t>(m_actual)][ColumnIndex(columna)] = valor;
}

int TMailMerge::ColumnIndex(const QString& columna) const { return indiceColumna(m_columnas, columna); }

QString TMailMerge::WordDoc() const
{
    if (m_documento.isEmpty())
        throw EMailMergeError(QStringLiteral(
            "You can only access the WordDoc interface after a successful call to the Merge method."));
    return m_documento;
}

QString TMailMerge::carpetaResultado() const
{
    // Looked up on each call, so a change of the work folder takes effect at the next merge.
    return m_carpetaResultado.isEmpty() ? rutas().dirtemporal : m_carpetaResultado;
}

void TMailMerge::SetStatus(const QString& estado)
{
    // Stored before the callback runs, so a listener that calls status() sees the new text.
    m_estado = estado;
    if (OnStatusMessage)
        OnStatusMessage(estado);
}

// The template's name + "_combinada", then "_2", "_3"...: a document merged before is never
// replaced.
QString TMailMerge::nombreResultado(const QString& extension) const
{
    const QDir carpeta(carpetaResultado());
    // completeBaseName drops just the last extension: "carta.v2.docx" leads to
    // "carta.v2_combinada.docx".
    const QString raiz = QFileInfo(m_plantilla).completeBaseName() + QStringLiteral("_combinada");
    for (int copia = 1;; ++copia) {
        const QString nombre = raiz + (copia > 1 ? QStringLiteral("_%1").arg(copia) : QString()) + extension;
        if (!QFileInfo::exists(carpeta.filePath(nombre)))
            return carpeta.filePath(nombre);
    }
}

void TMailMerge::Merge()
{
    // Cleared first, so that after a failure in the steps up to saving, WordDoc throws instead of
    // giving an older result.
    m_documento.clear();
    if (m_plantilla.isEmpty())
        throw EMailMergeError(QStringLiteral("Document filename not set."));
    if (RecordCount() == 0)
        throw EMailMergeError(QStringLiteral("No records, nothing to do."));
    // Checked again because the file may have gone since SetDocumentFile accepted it.
    if (!QFileInfo(m_plantilla).isFile())
        throw EMailMergeError(QStringLiteral("Document file not found: %1").arg(m_plantilla));
    const Formato formato = formatoPlantilla(m_plantilla);

    SetStatus(QStringLiteral("Opening template"));
    PaqueteZip paquete;
    try {
        paquete = PaqueteZip::lee(m_plantilla);
    } catch (const ErrorZip& error) {
        throw EMailMergeError(QStringLiteral("La plantilla %1 no se puede leer: %2")
                                  .arg(QDir::toNativeSeparators(m_plantilla), QString::fromUtf8(error.what())));
    }

    SetStatus(QStringLiteral("Merging"));
    // Copies the slots in use and leaves out the spare ones: with 17 records in 20 slots, the last
    // 3 are not passed on.
    DatosCombinacion datos{m_columnas, {m_registros.begin(), m_registros.begin() + RecordCount()}};
    try {
        if (formato == Formato::Docx)
            combinaDocx(paquete, datos);
        else
            combinaOdt(paquete, datos);
    } catch (const arbolxml::ErrorXml& error) {
        throw EMailMergeError(QStringLiteral("La plantilla %1 está dañada: %2")
                                  .arg(QDir::toNativeSeparators(m_plantilla), QString::fromUtf8(error.what())));
    } catch (const ErrorZip& error) {
        throw EMailMergeError(QStringLiteral("La plantilla %1 está dañada: %2")
                                  .arg(QDir::toNativeSeparators(m_plantilla), QString::fromUtf8(error.what())));
    }

    SetStatus(QStringLiteral("Saving document"));
    const QString resultado = nombreResultado(extensionResultado(formato));
    // Written under a temporary name in the same folder, so the final name appears only once the
    // whole package has been written. The remove clears a leftover from an earlier run.
    const QString temporal = resultado + QStringLiteral(".tmp");
    QFile::remove(temporal);
    try {
        paquete.escribe(temporal);
    } catch (const ErrorZip& error) {
        throw EMailMergeError(QStringLiteral("Unable to create file %1").arg(QDir::toNativeSeparators(resultado)) +
                              QStringLiteral(" (") + QString::fromUtf8(error.what()) + QLatin1Char(')'));
    }
    // QFile::rename does not overwrite, so a file that has taken the name since nombreResultado
    // looked makes this fail and is kept.
    if (!QFile::rename(temporal, resultado)) {
        QFile::remove(temporal);
        throw EMailMergeError(QStringLiteral("Unable to create file %1").arg(QDir::toNativeSeparators(resultado)));
    }
    SetStatus(QStringLiteral("Closing template"));
    // Set before the document is opened: if the opener fails, Merge throws but the saved file can
    // still be found through WordDoc.
    m_documento = resultado;

    SetStatus(QStringLiteral("Showing document"));
    if (!m_abre(resultado))
        throw EMailMergeError(QStringLiteral("El documento combinado está en %1, pero no se ha podido abrir")
                                  .arg(QDir::toNativeSeparators(resultado)));
    SetStatus(QStringLiteral("Done!"));
}
