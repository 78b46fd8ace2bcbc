/*
 * Builds report templates as nested calls: components go into bands and bands into a report. Each
 * function starts from a default object and sets only what it is given, so tests change the
 * remaining properties on the returned value before passing it on.
 */
#pragma once

#include "printing/report_template.h"

#include <vector>

// Short ways to write templates in tests.
namespace build {

using namespace printing;

// The base of the other component builders, and used directly for kinds without one of their own,
// such as images, lines and shapes. It leaves the caption empty.
inline Component text(ComponentKind kind, QRectF rect, QString name = {})
{
    Component c;
    c.kind = kind;
    c.rect = rect;
    c.name = std::move(name);
    return c;
}

inline Component label(const QString& caption, QRectF rect, QString name = {})
{
    Component c = text(ComponentKind::Label, rect, std::move(name));
    c.text = caption;
    return c;
}

inline Component field(const QString& source, QRectF rect, QString format = {})
{
    Component c = text(ComponentKind::DataField, rect);
    c.source = source;
    c.format = std::move(format);
    return c;
}

inline Component expression(const QString& source, QRectF rect, QString name = {})
{
    Component c = text(ComponentKind::Expression, rect, std::move(name));
    c.source = source;
    return c;
}

// The pattern goes into text, as a label's caption does, and not into source, where fields and
// expressions keep theirs.
inline Component systemData(const QString& pattern, QRectF rect)
{
    Component c = text(ComponentKind::SystemData, rect);
    c.text = pattern;
    return c;
}

// The dataset is the table or query the band runs over, and the owner is the name of another band
// it belongs to. A band with an owner but no data passes {} for the dataset.
inline Band band(BandKind kind, const QString& name, double height, std::vector<Component> components,
                 QString dataset = {}, QString owner = {})
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.components = std::move(components);
    b.dataset = std::move(dataset);
    b.owner = std::move(owner);
    return b;
}

inline ReportTemplate report(const QString& title, std::vector<Band> bands)
{
    ReportTemplate r;
    r.title = title;
    r.bands = std::move(bands);
    return r;
}

} // namespace build
