#include "viewer/text_replace.h"

#include "engine/table.h"
#include "viewer/frozen_walk.h"
#include "viewer/lang_message.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"

#include <algorithm>
#include <vector>

namespace viewer {
namespace {

// The records of the table's view in its order, as bookmark ids: a walk over them is unmoved by
// writes that would reorder the view.
std::vector<engine::RowId> rowIds(engine::Cursor &table) {
    std::vector<engine::RowId> ids;
    FrozenWalk walk(table);
    for (table.first(); !table.eof(); table.next())
        ids.push_back(table.bookmark().id);
    return ids;
}

// The passes of one command over the row ids taken at its start.
class ReplaceRun {
public:
    ReplaceRun(ViewerTable &table, const ReplaceRequest &request, SearchCursor &cursor, const ReplaceDialogue &dialogue)
        : m_table(table), m_request(request), m_cursor(cursor), m_dialogue(dialogue), m_ids(rowIds(table)),
          m_replaceAll(request.replaceAll), m_prompt(request.prompt) {}

    // The passes until one finds nothing or the user stops; throws when a replacement fails.
    // Whether the command ended replacing all hits (the prompt's All switches to it).
    bool run(ReplaceOutcome &outcome) {
        bool firstPass = true;
        while (MainReplace(firstPass)) {
            firstPass = false;
            ReplaceAnswer answer = ReplaceAnswer::Yes;
            if (m_prompt && m_dialogue.ask)
                answer = m_dialogue.ask(m_cursor);
            if (answer == ReplaceAnswer::Cancel)
                return m_replaceAll;
            if (answer == ReplaceAnswer::All) {
                m_replaceAll = true;
                m_prompt = false;
            }
            if (answer != ReplaceAnswer::No) {
                replacing(m_table, m_request.findText, m_request.replaceText, m_cursor);
                ++outcome.replaced;
            }
            if (!m_replaceAll)
                return false;
        }
        if (!(m_replaceAll && outcome.replaced > 0)) {
            tellTextNotFound(m_request.findText);
            outcome.notFound = true;
        }
        return m_replaceAll;
    }

private:
    // One pass: the next hit in the request's direction, the table left on its record; nothing
    // found, the table goes back to the record it was on.
    bool MainReplace(bool firstPass) {
        if (m_ids.empty())
            return false;
        FrozenWalk walk(m_table);
        const int last = static_cast<int>(m_ids.size()) - 1;
        const bool forward = m_request.options.forward;
        int at = 0;
        if (firstPass && m_request.options.entireScope) {
            at = forward ? 0 : last;
            m_cursor.reset();
        } else {
            if (firstPass) {
                const int selected = m_dialogue.selectedField ? m_dialogue.selectedField() : -1;
                if (selected >= 0)
                    m_cursor.field = selected;
                else
                    m_cursor.reset();
            }
            const auto found = std::find(m_ids.begin(), m_ids.end(), m_table.bookmark().id);
            at = found != m_ids.end() ? static_cast<int>(found - m_ids.begin()) : (forward ? 0 : last);
        }
        const int step = forward ? 1 : -1;
        for (; at >= 0 && at <= last; at += step) {
            // A record the filter no longer shows is passed over.
            if (!m_table.gotoBookmark(engine::Bookmark{m_ids[static_cast<size_t>(at)]})) {
                m_cursor.reset();
                continue;
            }
            if (searching(m_table, m_request.findText, m_request.options, m_request.chosenField, m_cursor)) {
                walk.stayHere();
                if (m_dialogue.showHit)
                    m_dialogue.showHit(m_cursor);
                return true;
            }
        }
        return false;
    }

    ViewerTable &m_table;
    const ReplaceRequest &m_request;
    SearchCursor &m_cursor;
    const ReplaceDialogue &m_dialogue;
    const std::vector<engine::RowId> m_ids;
    bool m_replaceAll;
    bool m_prompt;
};

// The table's order is its primary order while the command runs.
class PrimaryOrder {
public:
    explicit PrimaryOrder(ViewerTable &table) : m_table(table), m_indexName(table.indexName()) {
        if (!m_indexName.isEmpty())
            m_table.setIndexName(QString());
    }
    ~PrimaryOrder() {
        if (m_indexName.isEmpty())
            return;
        try {
            m_table.setIndexName(m_indexName);
        } catch (const engine::DbError &) {
        }
    }
    PrimaryOrder(const PrimaryOrder &) = delete;
    PrimaryOrder &operator=(const PrimaryOrder &) = delete;

private:
    ViewerTable &m_table;
    QString m_indexName;
};

void rollBack(ViewerDatabase &database) {
    try {
        database.rollback();
    } catch (const engine::DbError &) {
    }
}

void tellFailure(const engine::DbError &error) {
    LangMessage(LangMessageKind::Error, error.error().displayText(), error.error().displayText());
}

// Posts a record being edited (cancels it when nothing changed); false when the post failed,
// after telling why.
bool settled(engine::Table &table) {
    try {
        if (table.isEditing())
            table.modified() ? table.post() : table.cancel();
        return true;
    } catch (const engine::DbError &error) {
        tellFailure(error);
    } catch (const engine::Abort &) {
    }
    return false;
}

void tellCannotReplace() {
    LangMessage(LangMessageKind::Error, QStringLiteral("Cannot replace the text."),
                QStringLiteral("Не можу замінити текст."));
}

} // namespace

void replacing(engine::Table &table, const QString &findText, const QString &replaceText, SearchCursor &cursor) {
    const QString value = table.field(cursor.field).asString();
    const int at = cursor.position - 1;
    const int length = static_cast<int>(findText.size());
    const QString replaced = value.left(at) + replaceText + value.mid(at + length);
    try {
        table.edit();
        table.field(cursor.field).setValue(replaced);
        table.post();
    } catch (...) {
        if (table.isEditing())
            table.cancel();
        throw;
    }
    cursor.position = std::max(0, cursor.position + static_cast<int>(replaceText.size()) - length);
}

ReplaceOutcome replaceText(ViewerTable &table, const ReplaceRequest &request, SearchCursor &cursor,
                           const ReplaceDialogue &dialogue) {
    ReplaceOutcome outcome;
    if (request.findText.isEmpty() || !table.active())
        return outcome;
    // A record the user is editing is settled before the command begins: its rollback never takes
    // what the user typed.
    if (!settled(table))
        return outcome;
    ViewerDatabase &database = table.viewerDatabase();
    PrimaryOrder order(table);
    try {
        database.startTransaction();
    } catch (const engine::DbError &error) {
        tellFailure(error);
        return outcome;
    }
    bool replaceAll = request.replaceAll;
    const auto failed = [&database, &outcome] {
        rollBack(database);
        tellCannotReplace();
        return outcome;
    };
    try {
        replaceAll = ReplaceRun(table, request, cursor, dialogue).run(outcome);
    } catch (const engine::DbError &) {
        return failed();
    } catch (const engine::Abort &) {
        // The table's error event already told the failure and stopped the post.
        return failed();
    }
    bool keep = true;
    if (replaceAll && outcome.replaced > 0)
        keep = LangMessage(LangMessageKind::Question,
                           QStringLiteral("Replaced: %1\rKeep the changes?").arg(outcome.replaced),
                           QStringLiteral("Замін: %1\rЗберегти зміни?").arg(outcome.replaced));
    if (!keep) {
        rollBack(database);
        return outcome;
    }
    try {
        database.commit();
    } catch (const engine::DbError &error) {
        // The files could not take the changes (changed by another program, not writable): none
        // of them stays.
        rollBack(database);
        tellFailure(error);
        return outcome;
    }
    outcome.kept = outcome.replaced > 0;
    return outcome;
}

} // namespace viewer
