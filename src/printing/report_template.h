#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <vector>

// The model of a report template: the page, the bands in the order the designer shows them, and
// the components each band draws. Lengths are millimetres, font sizes points. Band and component
// names are compared without case, as the designer did.
namespace printing {

enum class PaperKind { A4, Letter, Custom };
enum class Orientation { Portrait, Landscape };

struct PageSetup {
    PaperKind paper = PaperKind::A4;
    double width = 210;  // portrait width and height; used as given only for Custom
    double height = 297;
    Orientation orientation = Orientation::Portrait;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    QSizeF portraitSize() const;
    QSizeF size() const; // as printed, turned for landscape

    bool operator==(const PageSetup&) const = default;
};

enum class HAlign { Left, Center, Right };

struct TextStyle {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    QColor background; // invalid: transparent
    HAlign align = HAlign::Left;
    bool wordWrap = false;

    QFont font() const;
    bool operator==(const TextStyle&) const = default;
};

struct FrameStyle {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2; // mm
    QColor color = Qt::black;

    bool any() const { return left || top || right || bottom; }
    bool operator==(const FrameStyle&) const = default;
};

enum class ComponentKind {
    Label,      // fixed text
    DataField,  // a field of a dataset, "alumnos.Nombre"
    Expression, // computed: "SUM(lalb.importe)", "IF(pena.Eb = 'E', 'Efectivo', 'Banco')"
    SystemData, // text with {pagina}, {paginas}, {fecha}, {hora}, {titulo}
    Image,      // static picture, picture field, or picture file
    Line,       // from the rectangle's top-left to its bottom-right (horizontal when its height is 0)
    Shape,      // rectangle, rounded rectangle, ellipse
    Memo,       // multi-line text
};

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };
enum class ImageFit { Stretch, KeepAspect, Center };

struct Component {
    ComponentKind kind = ComponentKind::Label;
    QString name;
    QRectF rect; // within the band
    bool visible = true;
    TextStyle style;
    FrameStyle frame;
    QString text;             // Label, Memo; SystemData: the pattern
    QString source;           // DataField, Image: "dataset.field"; Expression: the expression
    QString format;           // display format of the value: "#,0.00", "dd/MM/yyyy"
    bool autoStretch = false; // the band grows so that every line of the text shows
    QString aggregateBand;    // Expression: the band whose printed rows feed SUM, COUNT...
    QByteArray imageData;     // Image: a picture stored in the template
    QString imageFile;        // Image: a picture file (an absolute path, or relative to the template)
    ImageFit fit = ImageFit::KeepAspect;
    ShapeKind shape = ShapeKind::Rectangle;
    double penWidth = 0.2; // mm
    QColor penColor = Qt::black;
    QColor fillColor; // invalid: not filled

    bool operator==(const Component&) const = default;
};

enum class BandKind {
    Title,           // once, at the top of the first page
    PageHeader,      // top of every page
    ColumnHeader,    // under the page header on every page
    GroupHeader,     // before the detail rows that share a value of its expression
    Detail,          // once per row of its dataset (or once, without a dataset)
    SubDetailHeader, // before a sub-detail's rows
    SubDetail,       // once per row of its dataset, under each printing of its owner band
    SubDetailFooter, // after a sub-detail's rows
    GroupFooter,     // after the rows of a group
    Summary,         // after the last row
    PageFooter,      // bottom of every page
    Child,           // right after its owner band, whenever that band prints
};

struct Band {
    BandKind kind = BandKind::Detail;
    QString name;
    double height = 10;
    bool visible = true;
    // GroupFooter: its group header. SubDetail: the band it repeats under (the detail when empty).
    // SubDetailHeader, SubDetailFooter: their sub-detail. Child: its parent band.
    QString owner;
    QString dataset;           // Detail, SubDetail: a data-module dataset or a query of the template
    QString expression;        // GroupHeader: a new group starts when its value changes
    bool printIfEmpty = false; // SubDetail: its header and footer print also when it has no rows
    bool newPage = false;      // GroupHeader, Detail: starts a new page unless the page is still empty
    std::vector<Component> components;

    bool operator==(const Band&) const = default;
};

// A parameter of a query: its value is an expression ("alb.Serie", "'A'", "3") evaluated when
// the query opens, or a value set by the code that prints (which wins).
struct QueryParameter {
    QString name;
    QString expression;
    QVariant value;

    bool operator==(const QueryParameter&) const = default;
};

// A read-only SQL query over the course's tables; parameters are always bound.
struct QuerySpec {
    QString name;
    QString sql;
    std::vector<QueryParameter> parameters;

    // Templates are text anyone can edit: their queries may only read (one SELECT or WITH that
    // names no statement that writes).
    bool isReadOnly() const;

    bool operator==(const QuerySpec&) const = default;
};

struct ReportTemplate {
    QString title;
    PageSetup page;
    QString printer;          // the template's own printer; empty: the default printer
    bool printIfEmpty = true; // pages are made also when the detail's dataset has no rows
    std::vector<QuerySpec> queries;
    std::vector<Band> bands;

    Band* findBand(const QString& name);
    Component* findComponent(const QString& name);
    QuerySpec* findQuery(const QString& name);

    bool operator==(const ReportTemplate&) const = default;
};

} // namespace printing
