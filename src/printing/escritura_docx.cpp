/*
 * Builds a Word document in memory and packs it with libzip. docx first has documento produce the
 * main XML part, which is when avance is called, then adds it with two fixed parts to an archive
 * in a temporary folder, closes the archive and reads the file back. documento measures the
 * columns before writing anything, because their widths decide the grid, the cells and the page's
 * orientation; Documento writes paragraphs and cells into that same XML stream.
 */
#include "printing/escritores_exportacion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <zip.h>

#include <algorithm>

namespace printing::escritura {

namespace {

const QString kW = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");

// Twips: A4 and its margins, and the width of a character of the table's 9-point type.
constexpr int kAnchoA4 = 11906;
constexpr int kAltoA4 = 16838;
constexpr int kMargen = 850;
constexpr int kTwipsPorCaracter = 110;

// The part name here, the target in kRelaciones and the entry name given to anade must stay the
// same, or Word cannot find the document's body.
const char kTiposContenido[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";

const char kRelaciones[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

// Writes the pieces of the body through one XML writer. The byte array belongs to the caller and
// must outlive this object; xml() gives the same writer, so direct calls and these methods may
// alternate as long as each leaves its elements closed.
class Documento {
public:
    explicit Documento(QByteArray* destino) : m_xml(destino) {}

    // medioPuntos is the font size in half points, so 28 is 14 points; with 0 no size is written
    // and the document's default applies.
    void parrafo(const QString& texto, bool negrita, bool derecha, int medioPuntos = 0)
    {
        m_xml.writeStartElement(kW, QStringLiteral("p"));
        if (derecha) {
            m_xml.writeStartElement(kW, QStringLiteral("pPr"));
            valor(QStringLiteral("jc"), QStringLiteral("right"));
            m_xml.writeEndElement();
        }
        // Splitting after the CRs are gone makes "a\r\nb" two lines with one break between them.
        // An empty text still gives one empty line, so the run is written all the same.
        const QStringList lineas = QString(texto).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        m_xml.writeStartElement(kW, QStringLiteral("r"));
        if (negrita || medioPuntos) {
            m_xml.writeStartElement(kW, QStringLiteral("rPr"));
            if (negrita)
                m_xml.writeEmptyElement(kW, QStringLiteral("b"));
            if (medioPuntos)
                valor(QStringLiteral("sz"), QString::number(medioPuntos));
            m_xml.writeEndElement();
        }
        for (qsizetype i = 0; i < lineas.size(); ++i) {
            if (i > 0)
                m_xml.writeEmptyElement(kW, QStringLiteral("br"));
            m_xml.writeStartElement(kW, QStringLiteral("t"));
            // Without this, Word drops the blanks at either end of the text.
            m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            m_xml.writeCharacters(lineas[i]);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement(); // r
        m_xml.writeEndElement(); // p
    }

    void celda(const QString& texto, int ancho, bool negrita, bool derecha)
    {
        m_xml.writeStartElement(kW, QStringLiteral("tc"));
        m_xml.writeStartElement(kW, QStringLiteral("tcPr"));
        m_xml.writeEmptyElement(kW, QStringLiteral("tcW"));
        // Attributes written after writeEmptyElement still go to that element, so they must come
        // before the next element is started.
        m_xml.writeAttribute(kW, QStringLiteral("w"), QString::number(ancho));
        m_xml.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("dxa"));
        m_xml.writeEndElement();
        // A table cell must hold a paragraph, so one is written even when the text is empty.
        parrafo(texto, negrita, derecha);
        m_xml.writeEndElement();
    }

    // Leaves the empty element open to more attributes: the border loop in documento adds its line
    // width right after calling this.
    void valor(const QString& elemento, const QString& v)
    {
        m_xml.writeEmptyElement(kW, elemento);
        m_xml.writeAttribute(kW, QStringLiteral("val"), v);
    }

    QXmlStreamWriter& xml() { return m_xml; }

private:
    QXmlStreamWriter m_xml;
};

QByteArray documento(const TablaExportada& tabla, const AvanceExportacion& avance)
{
    const size_t columnas = tabla.columnas.size();
    // Widths are counted in characters first, from the header and all the rows. The 1 holds for
    // columns whose texts are all empty.
    std::vector<int> ancho(columnas, 1);
    for (size_t c = 0; c < columnas && c < static_cast<size_t>(tabla.cabecera.size()); ++c)
        ancho[c] = static_cast<int>(tabla.cabecera[static_cast<qsizetype>(c)].size());
    for (const std::vector<CeldaExportada>& fila : tabla.filas)
        for (size_t c = 0; c < columnas && c < fila.size(); ++c)
            ancho[c] = std::max(ancho[c], static_cast<int>(fila[c].texto.size()));
    int anchoTabla = 0;
    for (int& a : ancho) {
        // Characters become twips within limits: 10 give 10 * 110 + 200 = 1300, 1 gives 310 and is
        // raised to 500, 40 give 4600 and are cut to 4000.
        a = std::clamp(a * kTwipsPorCaracter + 200, 500, 4000);
        anchoTabla += a;
    }
    // An upright page leaves 11906 - 2 * 850 = 10206 twips, so three columns of 4000 turn the
    // page.
    const bool apaisado = anchoTabla > kAnchoA4 - 2 * kMargen;

    QByteArray xml;
    Documento d(&xml);
    QXmlStreamWriter& w = d.xml();
    w.writeStartDocument(QStringLiteral("1.0"), true);
    // Declared before the root element is opened, so the root carries it and the elements below
    // share the w prefix.
    w.writeNamespace(kW, QStringLiteral("w"));
    w.writeStartElement(kW, QStringLiteral("document"));
    w.writeStartElement(kW, QStringLiteral("body"));
    if (!tabla.titulo.isEmpty())
        d.parrafo(tabla.titulo, true, false, 28);

    w.writeStartElement(kW, QStringLiteral("tbl"));
    w.writeStartElement(kW, QStringLiteral("tblPr"));
    w.writeEmptyElement(kW, QStringLiteral("tblW"));
    w.writeAttribute(kW, QStringLiteral("w"), QStringLiteral("0"));
    w.writeAttribute(kW, QStringLiteral("type"), QStringLiteral("auto"));
    w.writeStartElement(kW, QStringLiteral("tblBorders"));
    for (const QString borde : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
        d.valor(borde, QStringLiteral("single"));
        w.writeAttribute(kW, QStringLiteral("sz"), QStringLiteral("4"));
    }
    w.writeEndElement(); // tblBorders
    w.writeEndElement(); // tblPr
    w.writeStartElement(kW, QStringLiteral("tblGrid"));
    for (int a : ancho) {
        w.writeEmptyElement(kW, QStringLiteral("gridCol"));
        w.writeAttribute(kW, QStringLiteral("w"), QString::number(a));
    }
    w.writeEndElement(); // tblGrid

    if (!tabla.cabecera.isEmpty()) {
        w.writeStartElement(kW, QStringLiteral("tr"));
        w.writeStartElement(kW, QStringLiteral("trPr"));
        // Marks the row as a heading that Word repeats on each page the table reaches.
        w.writeEmptyElement(kW, QStringLiteral("tblHeader"));
        w.writeEndElement();
        // Goes by the table's columns and not by the names; value() gives an empty text where a
        // name is lacking, which keeps the row in step with the grid.
        for (size_t c = 0; c < columnas; ++c)
            d.celda(tabla.cabecera.value(static_cast<qsizetype>(c)), ancho[c], true, false);
        w.writeEndElement();
    }
    int hechas = 0;
    const int total = static_cast<int>(tabla.filas.size());
    for (const std::vector<CeldaExportada>& fila : tabla.filas) {
        w.writeStartElement(kW, QStringLiteral("tr"));
        for (size_t c = 0; c < columnas; ++c) {
            // A row with fewer cells is filled up with empty ones, and cells past the last column
            // are not written.
            const bool hay = c < fila.size();
            d.celda(hay ? fila[c].texto : QString(), ancho[c], false, hay && fila[c].numerica());
        }
        w.writeEndElement();
        if (avance)
            avance(++hechas, total);
    }
    w.writeEndElement(); // tbl

    // A document may not end with a table.
    w.writeEmptyElement(kW, QStringLiteral("p"));
    // The section's properties must be the last element of the body.
    w.writeStartElement(kW, QStringLiteral("sectPr"));
    w.writeEmptyElement(kW, QStringLiteral("pgSz"));
    // A turned page needs its sides swapped here as well as the orient attribute.
    w.writeAttribute(kW, QStringLiteral("w"), QString::number(apaisado ? kAltoA4 : kAnchoA4));
    w.writeAttribute(kW, QStringLiteral("h"), QString::number(apaisado ? kAnchoA4 : kAltoA4));
    if (apaisado)
        w.writeAttribute(kW, QStringLiteral("orient"), QStringLiteral("landscape"));
    w.writeEmptyElement(kW, QStringLiteral("pgMar"));
    for (const QString lado : {"top", "right", "bottom", "left"})
        w.writeAttribute(kW, lado, QString::number(kMargen));
    w.writeEndElement(); // sectPr
    w.writeEndElement(); // body
    w.writeEndElement(); // document
    w.writeEndDocument();
    return xml;
}

// Adds a part whose bytes live until the archive is closed.
bool anade(zip_t* zip, const char* nombre, const QByteArray& bytes)
{
    // The last 0 tells libzip not to free the buffer. It is not copied either, hence the rule that
    // the bytes must live on.
    zip_source_t* fuente = zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (!fuente)
        return false;
    // Once added, the source belongs to the archive; it is freed here only when adding failed.
    if (zip_file_add(zip, nombre, fuente, ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(fuente);
        return false;
    }
    return true;
}

} // namespace

QByteArray docx(const TablaExportada& tabla, const AvanceExportacion& avance, QString* error)
{
    // These three stay in scope until the end of the function because libzip reads their bytes in
    // zip_close, not when they are added.
    const QByteArray tipos(kTiposContenido);
    const QByteArray relaciones(kRelaciones);
    const QByteArray cuerpo = documento(tabla, avance);
    const auto falla = [error](const QString& motivo) {
        if (error)
            *error = QStringLiteral("No se puede crear el documento: %1").arg(motivo);
        return QByteArray();
    };

    // The folder and the file in it are deleted on return, after the bytes have been read.
    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        return falla(carpeta.errorString());
    const QString fichero = carpeta.filePath(QStringLiteral("documento.docx"));
    int codigo = 0;
    zip_t* zip = zip_open(QFile::encodeName(fichero).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!zip) {
        // There is no archive to ask for the reason when opening fails, so the text is made from
        // the error code.
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString motivo = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return falla(motivo);
    }
    if (!anade(zip, "[Content_Types].xml", tipos) || !anade(zip, "_rels/.rels", relaciones) ||
        !anade(zip, "word/document.xml", cuerpo)) {
        // Taken before zip_discard, which frees the archive together with its error text.
        const QString motivo = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return falla(motivo);
    }
    // The file is written here. When that fails the archive is still open, so it has to be
    // discarded.
    if (zip_close(zip) < 0) {
        const QString motivo = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return falla(motivo);
    }
    QFile escrito(fichero);
    if (!escrito.open(QIODevice::ReadOnly))
        return falla(escrito.errorString());
    return escrito.readAll();
}

} // namespace printing::escritura
