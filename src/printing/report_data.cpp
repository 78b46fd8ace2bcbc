#include "printing/report_data.h"

#include "data/modules.h"
#include "printing/report_template.h"

namespace printing {

ReportData::ReportData() = default;

ReportData::~ReportData() { restorePositions(); }

void ReportData::bind(const QString& name, engine::Cursor* cursor) { m_bound.insert(name.toLower(), cursor); }

void ReportData::addQuery(const QuerySpec& spec)
{
    m_queries.push_back({spec.name, spec.sql, std::make_unique<engine::Query>(kAliasCurso)});
}

ReportData::OwnedQuery* ReportData::findQuery(const QString& name)
{
    for (OwnedQuery& q : m_queries)
        if (q.name.compare(name, Qt::CaseInsensitive) == 0)
            return &q;
    return nullptr;
}

const ReportData::OwnedQuery* ReportData::findQuery(const QString& name) const
{
    return const_cast<ReportData*>(this)->findQuery(name);
}

bool ReportData::isQuery(const QString& name) const
{
    return !m_bound.contains(name.toLower()) && findQuery(name) != nullptr;
}

engine::Cursor* ReportData::cursor(const QString& name)
{
    if (engine::Cursor* bound = m_bound.value(name.toLower()))
        return bound;
    if (OwnedQuery* q = findQuery(name))
        return q->query.get();
    return resolveDataset(name);
}

void ReportData::openQuery(const QString& name, const QVariantMap& parameters)
{
    OwnedQuery* q = findQuery(name);
    if (!q)
        return;
    if (q->query->active())
        q->query->close();
    q->query->setSql(q->sql);
    q->query->clearParams();
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        q->query->setParam(it.key(), it.value());
    q->query->open();
}

int ReportData::slotOf(const QString& dataset, const QString& field)
{
    const QString key = dataset.toLower() + QLatin1Char('.') + field.toLower();
    if (const auto it = m_slotByName.constFind(key); it != m_slotByName.constEnd())
        return *it;
    engine::Cursor* c = cursor(dataset);
    engine::Field* f = c ? c->findField(field) : nullptr;
    const int slot = f ? static_cast<int>(m_slots.size()) : -1;
    if (f)
        m_slots.push_back({c, f->index()});
    else
        m_unknownFields << dataset + QLatin1Char('.') + field;
    m_slotByName.insert(key, slot);
    return slot;
}

QVariant ReportData::value(int slot) const
{
    if (slot < 0)
        return {};
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    if (!s.cursor->active() || (s.cursor->eof() && s.cursor->bof()))
        return {};
    return s.cursor->field(s.field).value();
}

engine::FieldKind ReportData::kind(int slot) const
{
    if (slot < 0)
        return engine::FieldKind::Alpha;
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    return s.cursor->field(s.field).kind();
}

void ReportData::rememberPosition(engine::Cursor* cursor)
{
    for (const Remembered& r : m_remembered)
        if (r.cursor == cursor)
            return;
    for (const OwnedQuery& q : m_queries)
        if (q.query.get() == cursor)
            return;
    cursor->disableControls();
    m_remembered.push_back({cursor, cursor->bookmark()});
}

void ReportData::restorePositions()
{
    for (const Remembered& r : m_remembered) {
        if (r.cursor->active() && r.bookmark.isValid())
            r.cursor->gotoBookmark(r.bookmark);
        r.cursor->enableControls();
    }
    m_remembered.clear();
}

} // namespace printing
