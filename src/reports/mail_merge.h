#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

// Every refusal of the mail merge; what() and mensaje() carry the same text.
class EMailMergeError : public std::runtime_error {
public:
    explicit EMailMergeError(const QString& mensaje);
    const QString& mensaje() const { return m_mensaje; }

private:
    QString m_mensaje;
};

// Letters filled with the rows of a query: named columns, records of one text per column, and a
// template (.docx or .odt) whose merge fields name the columns. Merge() writes one copy of the
// template's body per record, a new page each, to a new document in the result folder and opens it.
class TMailMerge {
public:
    // Opens a finished document on the desktop; false when it could not.
    using Abridor = std::function<bool(const QString& fichero)>;

    // The result folder is the user's work folder unless told otherwise; the document opens with
    // the desktop's program for its kind unless another opener is given.
    explicit TMailMerge(Abridor abre = {});

    // The column names joined by ";".
    QString Columns() const;
    // Appends the names of a ";"-separated text, each trimmed of spaces; a text ending in ";"
    // gives no empty last column, an empty name between two ";" is kept.
    void SetColumns(const QString& columnas);

    // Drops the records and columns and the template; the status becomes "Idle".
    void ClearData();
    void SetDocumentFile(const QString& fichero);
    QString documentFile() const { return m_plantilla; }
    // A new record, one empty value per column, becomes the current one.
    void AddRecord();
    void SetFieldValue(const QString& columna, const QString& valor);
    int ColumnIndex(const QString& columna) const;
    int RecordCount() const { return m_actual + 1; }
    // Room for records: 16 at first, a quarter more each time it is full.
    int capacidad() const { return static_cast<int>(m_registros.size()); }

    void Merge();
    // The merged document of the last successful Merge().
    QString WordDoc() const;

    QString status() const { return m_estado; }
    std::function<void(const QString& estado)> OnStatusMessage;

    void setCarpetaResultado(const QString& carpeta) { m_carpetaResultado = carpeta; }
    QString carpetaResultado() const;

private:
    void SetStatus(const QString& estado);
    QString nombreResultado(const QString& extension) const;

    Abridor m_abre;
    QStringList m_columnas;
    std::vector<QStringList> m_registros;
    int m_actual = -1;
    QString m_plantilla;
    QString m_estado;
    QString m_documento;
    QString m_carpetaResultado;
};

// What a template is filled with: the column names and the records' values by column.
struct DatosCombinacion {
    QStringList columnas;
    std::vector<QStringList> registros;

    // The value of a field named in a template for a record; EMailMergeError
    // "Column name does not exist: <name>" when no column has that name (case ignored).
    QString valor(size_t registro, const QString& campo) const;
};

class PaqueteZip;

// Fill a package in place; EMailMergeError when a part is not what its format says.
void combinaDocx(PaqueteZip& paquete, const DatosCombinacion& datos);
void combinaOdt(PaqueteZip& paquete, const DatosCombinacion& datos);
