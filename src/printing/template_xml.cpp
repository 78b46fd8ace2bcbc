/*
 * Converts a ReportTemplate to XML and back. Writer walks the report from the root through page,
 * queries, bands and components; Reader goes down the same tree with a pull parser, filling
 * structs that start with their default values. The two share the name tables and the rule that an
 * attribute equal to its default may be missing, so a change to one side needs its match in the
 * other. Reader keeps its first failure in m_error, its loops stop on it, and read() then returns
 * nothing instead of a half-filled report.
 */
#include "printing/template_xml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <utility>

namespace printing {

namespace {

// Compared exactly, capitals included, when a template is read; with another value here, templates
// already saved would be refused.
const QString kFormatName = QStringLiteral("pumbrel-informe");

// The array behind an initializer_list lives as long as the object it was initialised for, so
// these tables have to stay named constants; a list returned from a function would point at a dead
// array.
template <typename Enum>
using Names = std::initializer_list<std::pair<Enum, const char*>>;

// The words are part of the file format: renaming one makes saved templates that use it
// unreadable. Both lookups stop at the first match, so a value and a word should appear once per
// table.
const Names<BandKind> kBandNames = {
    {BandKind::Title, "titulo"},
    {BandKind::PageHeader, "cabeceraPagina"},
    {BandKind::ColumnHeader, "cabeceraColumnas"},
    {BandKind::GroupHeader, "cabeceraGrupo"},
    {BandKind::Detail, "detalle"},
    {BandKind::SubDetailHeader, "cabeceraSubdetalle"},
    {BandKind::SubDetail, "subdetalle"},
    {BandKind::SubDetailFooter, "pieSubdetalle"},
    {BandKind::GroupFooter, "pieGrupo"},
    {BandKind::Summary, "resumen"},
    {BandKind::PageFooter, "piePagina"},
    {BandKind::Child, "hija"},
};

// Unlike the other tables, these words become element names inside a band, so they must be valid
// XML names, without spaces.
const Names<ComponentKind> kComponentNames = {
    {ComponentKind::Label, "etiqueta"},   {ComponentKind::DataField, "campo"}, {ComponentKind::Expression, "expresion"},
    {ComponentKind::SystemData, "sistema"}, {ComponentKind::Image, "imagen"}, {ComponentKind::Line, "linea"},
    {ComponentKind::Shape, "forma"},      {ComponentKind::Memo, "texto"},
};

const Names<PaperKind> kPaperNames = {
    {PaperKind::A4, "A4"}, {PaperKind::Letter, "carta"}, {PaperKind::Custom, "personalizado"}};
const Names<Orientation> kOrientationNames = {
    {Orientation::Portrait, "vertical"}, {Orientation::Landscape, "horizontal"}};
const Names<HAlign> kAlignNames = {{HAlign::Left, "izquierda"}, {HAlign::Center, "centro"}, {HAlign::Right, "derecha"}};
const Names<ImageFit> kFitNames = {
    {ImageFit::Stretch, "estirar"}, {ImageFit::KeepAspect, "proporcional"}, {ImageFit::Center, "centrar"}};
const Names<ShapeKind> kShapeNames = {
    {ShapeKind::Rectangle, "rectangulo"}, {ShapeKind::RoundedRectangle, "redondeado"}, {ShapeKind::Ellipse, "elipse"}};

template <typename Enum>
QString nameOf(const Names<Enum>& names, Enum value)
{
    for (const auto& [v, name] : names)
        if (v == value)
            return QString::fromLatin1(name);
    // A value without a row in its table is written as an empty word, which valueOf then refuses
    // on reading; a new enum value therefore needs its row here as well.
    return {};
}

// Ignores case, so "a4" reads as PaperKind::A4. Without a match *out is left untouched, and
// choice() relies on that to keep the default.
template <typename Enum>
bool valueOf(const Names<Enum>& names, QStringView text, Enum* out)
{
    for (const auto& [v, name] : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            *out = v;
            return true;
        }
    return false;
}

QString number(double value) { return QString::number(value, 'g', 10); }
QString yesNo(bool value) { return value ? QStringLiteral("si") : QStringLiteral("no"); }

// ---------------------------------------------------------------------------------------------
// Writing: attributes equal to the defaults are left out.

class Writer {
public:
    explicit Writer(QByteArray* out) : m_xml(out) { m_xml.setAutoFormatting(true); m_xml.setAutoFormattingIndent(2); }

    void write(const ReportTemplate& report)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(QStringLiteral("informe"));
        m_xml.writeAttribute(QStringLiteral("formato"), kFormatName);
        m_xml.writeAttribute(QStringLiteral("version"), QString::number(kTemplateFormatVersion));
        // Written only when false, because read() takes a missing attribute as true. That default
        // is fixed in both places rather than taken from ReportTemplate, so they must change
        // together.
        if (!report.printIfEmpty)
            m_xml.writeAttribute(QStringLiteral("imprimirSiVacio"), yesNo(false));
        m_xml.writeTextElement(QStringLiteral("titulo"), report.title);
        writePage(report.page);
        if (!report.printer.isEmpty())
            m_xml.writeTextElement(QStringLiteral("impresora"), report.printer);
        // Queries and bands go out in list order, and reading appends them in document order, so
        // the order survives a round trip.
        for (const QuerySpec& query : report.queries)
            writeQuery(query);
        for (const Band& band : report.bands)
            writeBand(band);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // The base of the overloads below, which turn value and default into text first. Without a
    // default it leaves out empty strings; a null QString equals an empty one here, and text()
    // gives an empty string for the missing attribute.
    void attribute(const char* name, const QString& value, const QString& byDefault = {})
    {
        if (value != byDefault)
            m_xml.writeAttribute(QString::fromLatin1(name), value);
    }
    void attribute(const char* name, bool value, bool byDefault) { attribute(name, yesNo(value), yesNo(byDefault)); }
    // Compares the numbers as they would be printed: 0.3000000000004 against a default of 0.3
    // counts as equal and is left out.
    void attribute(const char* name, double value, double byDefault) { attribute(name, number(value), number(byDefault)); }
    // An invalid QColor means no colour and needs a word of its own, "ninguno": leaving the
    // attribute out would bring back the default colour instead.
    void colour(const char* name, const QColor& value, const QColor& byDefault)
    {
        if (value != byDefault)
            m_xml.writeAttribute(QString::fromLatin1(name), value.isValid() ? value.name() : QStringLiteral("ninguno"));
    }

    void writePage(const PageSetup& page)
    {
        m_xml.writeStartElement(QStringLiteral("pagina"));
        m_xml.writeAttribute(QStringLiteral("papel"), nameOf(kPaperNames, page.paper));
        // The size is stored only for custom paper. For the named papers, reading leaves width and
        // height at the defaults of PageSetup.
        if (page.paper == PaperKind::Custom) {
            m_xml.writeAttribute(QStringLiteral("ancho"), number(page.width));
            m_xml.writeAttribute(QStringLiteral("alto"), number(page.height));
        }
        m_xml.writeAttribute(QStringLiteral("orientacion"), nameOf(kOrientationNames, page.orientation));
        m_xml.writeAttribute(QStringLiteral("izquierdo"), number(page.marginLeft));
        m_xml.writeAttribute(QStringLiteral("superior"), number(page.marginTop));
        m_xml.writeAttribute(QStringLiteral("derecho"), number(page.marginRight));
        m_xml.writeAttribute(QStringLiteral("inferior"), number(page.marginBottom));
        m_xml.writeEndElement();
    }

    void writeQuery(const QuerySpec& query)
    {
        m_xml.writeStartElement(QStringLiteral("consulta"));
        m_xml.writeAttribute(QStringLiteral("nombre"), query.name);
        m_xml.writeTextElement(QStringLiteral("sql"), query.sql);
        for (const QueryParameter& parameter : query.parameters) {
            m_xml.writeStartElement(QStringLiteral("parametro"));
            m_xml.writeAttribute(QStringLiteral("nombre"), parameter.name);
            m_xml.writeAttribute(QStringLiteral("expresion"), parameter.expression);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    void writeBand(const Band& band)
    {
        // The same default-constructed Band that readBand starts from, which is what makes leaving
        // attributes out lossless. Changing a default in the struct therefore changes the meaning
        // of saved templates that omit the attribute; the same holds for Component below.
        const Band defaults;
        m_xml.writeStartElement(QStringLiteral("banda"));
        m_xml.writeAttribute(QStringLiteral("tipo"), nameOf(kBandNames, band.kind));
        attribute("nombre", band.name);
        m_xml.writeAttribute(QStringLiteral("alto"), number(band.height));
        attribute("visible", band.visible, defaults.visible);
        attribute("de", band.owner);
        attribute("datos", band.dataset);
        attribute("expresion", band.expression);
        attribute("imprimirSiVacio", band.printIfEmpty, defaults.printIfEmpty);
        attribute("nuevaPagina", band.newPage, defaults.newPage);
        for (const Component& component : band.components)
            writeComponent(component);
        m_xml.writeEndElement();
    }

    void writeComponent(const Component& c)
    {
        const Component defaults;
        m_xml.writeStartElement(nameOf(kComponentNames, c.kind));
        attribute("nombre", c.name);
        // The rectangle is written in full, zeros included, since readComponent falls back to 0
        // for a missing side and not to a default of Component.
        m_xml.writeAttribute(QStringLiteral("x"), number(c.rect.x()));
        m_xml.writeAttribute(QStringLiteral("y"), number(c.rect.y()));
        m_xml.writeAttribute(QStringLiteral("ancho"), number(c.rect.width()));
        m_xml.writeAttribute(QStringLiteral("alto"), number(c.rect.height()));
        attribute("visible", c.visible, defaults.visible);
        switch (c.kind) {
        case ComponentKind::Label:
        case ComponentKind::SystemData:
            attribute("texto", c.text);
            break;
        case ComponentKind::DataField:
            attribute("dato", c.source);
            break;
        case ComponentKind::Expression:
            attribute("expresion", c.source);
            attribute("banda", c.aggregateBand);
            break;
        case ComponentKind::Image:
            attribute("dato", c.source);
            attribute("fichero", c.imageFile);
            attribute("encaje", nameOf(kFitNames, c.fit), nameOf(kFitNames, defaults.fit));
            break;
        case ComponentKind::Shape:
            attribute("figura", nameOf(kShapeNames, c.shape), nameOf(kShapeNames, defaults.shape));
            colour("relleno", c.fillColor, defaults.fillColor);
            // A shape has an outline too, so it goes on to the pen attributes of a line after its
            // own two.
            [[fallthrough]];
        case ComponentKind::Line:
            attribute("grosor", c.penWidth, defaults.penWidth);
            colour("color", c.penColor, defaults.penColor);
            break;
        case ComponentKind::Memo:
            break;
        }
        // Has to come before any writeCharacters: attributes can only be added while the start tag
        // is still open. As lines and shapes are excluded, "color" is written once per element, as
        // the pen colour for them and as the text colour here.
        if (hasText(c.kind))
            writeTextAttributes(c, defaults);
        // The memo text is the content of the element, whereas labels keep theirs in the "texto"
        // attribute.
        if (c.kind == ComponentKind::Memo)
            m_xml.writeCharacters(c.text);
        // Embedded pictures travel as base64 content, next to the file name in "fichero"; without
        // data the element stays empty.
        if (c.kind == ComponentKind::Image && !c.imageData.isEmpty())
            m_xml.writeCharacters(QString::fromLatin1(c.imageData.toBase64()));
        m_xml.writeEndElement();
    }

    // Lists the kinds without text, so a new ComponentKind counts as text until it is added here.
    // The colour test in readComponent has to agree with it.
    static bool hasText(ComponentKind kind)
    {
        return kind != ComponentKind::Image && kind != ComponentKind::Line && kind != ComponentKind::Shape;
    }

    void writeTextAttributes(const Component& c, const Component& defaults)
    {
        const TextStyle& s = c.style;
        const TextStyle& d = defaults.style;
        attribute("formato", c.format);
        attribute("fuente", s.family, d.family);
        attribute("puntos", s.pointSize, d.pointSize);
        attribute("negrita", s.bold, d.bold);
        attribute("cursiva", s.italic, d.italic);
        attribute("subrayado", s.underline, d.underline);
        colour("color", s.color, d.color);
        colour("fondo", s.background, d.background);
        attribute("alineacion", nameOf(kAlignNames, s.align), nameOf(kAlignNames, d.align));
        attribute("ajuste", s.wordWrap, d.wordWrap);
        attribute("estirar", c.autoStretch, defaults.autoStretch);
        // With left and bottom set this gives marco="izquierda abajo". Frame width and colour are
        // written only along with it, and are likewise read only when "marco" is present.
        if (c.frame.any()) {
            QStringList sides;
            if (c.frame.left)
                sides << QStringLiteral("izquierda");
            if (c.frame.top)
                sides << QStringLiteral("arriba");
            if (c.frame.right)
                sides << QStringLiteral("derecha");
            if (c.frame.bottom)
                sides << QStringLiteral("abajo");
            m_xml.writeAttribute(QStringLiteral("marco"), sides.join(QLatin1Char(' ')));
            attribute("grosorMarco", c.frame.width, defaults.frame.width);
            colour("colorMarco", c.frame.color, defaults.frame.color);
        }
    }

    QXmlStreamWriter m_xml;
};

// ---------------------------------------------------------------------------------------------
// Reading.

class Reader {
public:
    explicit Reader(const QByteArray& xml) : m_xml(xml) {}

    // Checks the root element, then the format name, then the version, and reads the contents only
    // if all three pass. *error is written only on failure and may be null.
    std::optional<ReportTemplate> read(QString* error)
    {
        ReportTemplate report;
        if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String("informe")) {
            fail(QStringLiteral("no es una plantilla de informe"));
        } else if (text("formato") != kFormatName) {
            fail(QStringLiteral("formato de plantilla desconocido"));
        } else {
            bool ok = false;
            // A missing or non-numeric version leaves ok false. With kTemplateFormatVersion at 1,
            // both "0" and "2" are refused.
            const int version = text("version").toInt(&ok);
            if (!ok || version < 1 || version > kTemplateFormatVersion)
                fail(QStringLiteral("versión de plantilla no admitida: %1").arg(text("version")));
        }
        if (m_error.isEmpty()) {
            // Must be read before readReport: attributes() belongs to the current start tag, and
            // the parser moves on from there.
            report.printIfEmpty = flag("imprimirSiVacio", true);
            readReport(report);
        }
        // Malformed XML merely ends the loops, since readNextStartElement returns false, so the
        // parser has to be asked afterwards. A message from fail() takes precedence over the
        // parser's own.
        if (m_error.isEmpty() && m_xml.hasError())
            m_error = m_xml.errorString();
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return std::nullopt;
        }
        return report;
    }

private:
    // Only records the message and returns, so callers go on with a substitute value until the
    // next loop test. Keeping the first message matters because later ones may just follow from
    // it.
    void fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    // Gives an empty string for a missing attribute as well as for an empty one; has() tells the
    // two apart where the default is not empty.
    QString text(const char* name) const { return m_xml.attributes().value(QLatin1String(name)).toString(); }
    bool has(const char* name) const { return m_xml.attributes().hasAttribute(QLatin1String(name)); }

    // Accepts "si" and "no" in any case. Another word, or an empty value, is a failure, and the
    // false returned then is discarded with the report.
    bool flag(const char* name, bool byDefault)
    {
        if (!has(name))
            return byDefault;
        const QString value = text(name);
        if (value.compare(QLatin1String("si"), Qt::CaseInsensitive) == 0)
            return true;
        if (value.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("valor \"%1\" no válido en %2").arg(value, QLatin1String(name)));
        return false;
    }

    // Needs a decimal point: "12.5" is read, while "12,5" and an empty value are refused. Also
    // used for values that are not lengths, such as the point size.
    double length(const char* name, double byDefault)
    {
        if (!has(name))
            return byDefault;
        bool ok = false;
        const double value = text(name).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("número \"%1\" no válido en %2").arg(text(name), QLatin1String(name)));
        return value;
    }

    QColor colour(const char* name, const QColor& byDefault)
    {
        if (!has(name))
            return byDefault;
        const QString value = text(name);
        // Tested before fromString, which would return an invalid colour for this word and so have
        // it reported as an error.
        if (value == QLatin1String("ninguno"))
            return {};
        const QColor c = QColor::fromString(value);
        if (!c.isValid())
            fail(QStringLiteral("color \"%1\" no válido").arg(value));
        return c;
    }

    template <typename Enum>
    Enum choice(const char* name, const Names<Enum>& names, Enum byDefault)
    {
        if (!has(name))
            return byDefault;
        Enum value = byDefault;
        if (!valueOf(names, text(name), &value))
            fail(QStringLiteral("valor \"%1\" no válido en %2").arg(text(name), QLatin1String(name)));
        return value;
    }

    void readReport(ReportTemplate& report)
    {
        // Each branch must leave the parser on the end tag of its own element.
        // readNextStartElement then goes on to the next sibling, and returns false at the end tag
        // of the parent, which ends the loop.
        while (m_error.isEmpty() && m_xml.readNextStartElement()) {
            // A view into the parser's own data: compare it before a branch moves the parser on,
            // and do not keep it afterwards.
            const auto element = m_xml.name();
            if (element == QLatin1String("titulo")) {
                report.title = m_xml.readElementText();
            } else if (element == QLatin1String("pagina")) {
                readPage(report.page);
            } else if (element == QLatin1String("impresora")) {
                report.printer = m_xml.readElementText();
            } else if (element == QLatin1String("consulta")) {
                report.queries.push_back(readQuery());
            } else if (element == QLatin1String("banda")) {
                report.bands.push_back(readBand());
            } else {
                // Unknown elements are refused, in queries and bands too, while an unknown
                // attribute goes unnoticed because attributes are looked up by name.
                fail(QStringLiteral("elemento desconocido: %1").arg(element));
            }
        }
    }

    // Uses the current page values as defaults, so a second "pagina" element would change only the
    // attributes it has.
    void readPage(PageSetup& page)
    {
        page.paper = choice("papel", kPaperNames, page.paper);
        page.width = length("ancho", page.width);
        page.height = length("alto", page.height);
        page.orientation = choice("orientacion", kOrientationNames, page.orientation);
        page.marginLeft = length("izquierdo", page.marginLeft);
        page.marginTop = length("superior", page.marginTop);
        page.marginRight = length("derecho", page.marginRight);
        page.marginBottom = length("inferior", page.marginBottom);
        // Moves to the end tag even for an empty element. Without it, the next
        // readNextStartElement in readReport would meet the end of "pagina", return false and end
        // the loop before the queries and bands.
        m_xml.skipCurrentElement();
    }

    QuerySpec readQuery()
    {
        QuerySpec query;
        query.name = text("nombre");
        while (m_error.isEmpty() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("sql")) {
                query.sql = m_xml.readElementText();
            } else if (m_xml.name() == QLatin1String("parametro")) {
                // Attributes first, then the skip to the end tag; the other way round the start
                // tag's attributes would be gone.
                query.parameters.push_back({text("nombre"), text("expresion"), {}});
                m_xml.skipCurrentElement();
            } else {
                fail(QStringLiteral("elemento desconocido en la consulta: %1").arg(m_xml.name()));
            }
        }
        return query;
    }

    Band readBand()
    {
        Band band;
        // The type is the one required attribute of a band: when it is missing, the empty text
        // matches no name and the template is refused.
        if (!valueOf(kBandNames, text("tipo"), &band.kind))
            fail(QStringLiteral("tipo de banda desconocido: %1").arg(text("tipo")));
        band.name = text("nombre");
        band.height = length("alto", band.height);
        band.visible = flag("visible", band.visible);
        band.owner = text("de");
        band.dataset = text("datos");
        band.expression = text("expresion");
        band.printIfEmpty = flag("imprimirSiVacio", band.printIfEmpty);
        band.newPage = flag("nuevaPagina", band.newPage);
        while (m_error.isEmpty() && m_xml.readNextStartElement()) {
            Component component;
            // The element name decides the kind, and it must be set before readComponent, which
            // picks the meaning of several attributes by it.
            if (!valueOf(kComponentNames, m_xml.name(), &component.kind)) {
                fail(QStringLiteral("componente desconocido: %1").arg(m_xml.name()));
                break;
            }
            readComponent(component);
            band.components.push_back(std::move(component));
        }
        return band;
    }

    void readComponent(Component& c)
    {
        c.name = text("nombre");
        c.rect = QRectF(length("x", 0), length("y", 0), length("ancho", 0), length("alto", 0));
        c.visible = flag("visible", c.visible);
        c.format = text("formato");
        c.aggregateBand = text("banda");
        c.imageFile = text("fichero");
        c.fit = choice("encaje", kFitNames, c.fit);
        c.shape = choice("figura", kShapeNames, c.shape);
        c.fillColor = colour("relleno", c.fillColor);
        c.penWidth = length("grosor", c.penWidth);
        c.autoStretch = flag("estirar", c.autoStretch);
        // One field can come from different attributes: source is "dato" for fields and images but
        // "expresion" for expressions. Attributes outside this switch are read for any kind, and
        // when absent they leave the default.
        switch (c.kind) {
        case ComponentKind::Label:
        case ComponentKind::SystemData:
            c.text = text("texto");
            break;
        case ComponentKind::DataField:
        case ComponentKind::Image:
            c.source = text("dato");
            break;
        case ComponentKind::Expression:
            c.source = text("expresion");
            break;
        case ComponentKind::Line:
        case ComponentKind::Shape:
            c.penColor = colour("color", c.penColor);
            break;
        case ComponentKind::Memo:
            break;
        }
        TextStyle& s = c.style;
        s.family = has("fuente") ? text("fuente") : s.family;
        s.pointSize = length("puntos", s.pointSize);
        s.bold = flag("negrita", s.bold);
        s.italic = flag("cursiva", s.italic);
        s.underline = flag("subrayado", s.underline);
        // For lines and shapes "color" has already gone to the pen, so it must not set the text
        // colour as well.
        if (c.kind != ComponentKind::Line && c.kind != ComponentKind::Shape)
            s.color = colour("color", s.color);
        s.background = colour("fondo", s.background);
        s.align = choice("alineacion", kAlignNames, s.align);
        s.wordWrap = flag("ajuste", s.wordWrap);
        if (has("marco"))
            readFrame(c.frame);
        // Comes last because it moves the parser to the end tag, after which the attributes are no
        // longer available. A child element inside a component raises a parser error, which read()
        // reports.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // Memo text is kept exactly, spaces and line ends included. Image data may be wrapped over
        // several lines, as fromBase64 skips characters outside its alphabet. Content of other
        // kinds is dropped.
        if (c.kind == ComponentKind::Memo)
            c.text = content;
        else if (c.kind == ComponentKind::Image)
            c.imageData = QByteArray::fromBase64(content.trimmed().toLatin1());
    }

    void readFrame(FrameStyle& frame)
    {
        const QStringList sides = text("marco").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& side : sides) {
            if (side == QLatin1String("todo"))
                frame.left = frame.top = frame.right = frame.bottom = true;
            else if (side == QLatin1String("izquierda"))
                frame.left = true;
            else if (side == QLatin1String("arriba"))
                frame.top = true;
            else if (side == QLatin1String("derecha"))
                frame.right = true;
            else if (side == QLatin1String("abajo"))
                frame.bottom = true;
            else
                fail(QStringLiteral("lado de marco desconocido: %1").arg(side));
        }
        frame.width = length("grosorMarco", frame.width);
        frame.color = colour("colorMarco", frame.color);
    }

    QXmlStreamReader m_xml;
    // Empty means no failure so far, and the reading loops test just that, so a message passed to
    // fail() must not be empty.
    QString m_error;
};

} // namespace

QByteArray templateToXml(const ReportTemplate& report)
{
    QByteArray out;
    Writer(&out).write(report);
    return out;
}

std::optional<ReportTemplate> templateFromXml(const QByteArray& xml, QString* error)
{
    return Reader(xml).read(error);
}

} // namespace printing
