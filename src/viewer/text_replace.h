#pragma once

#include "viewer/text_search.h"

#include <QString>

#include <functional>

namespace engine {
class Table;
}

namespace viewer {

class ViewerTable;

// The answer to the question asked before a replacement.
enum class ReplaceAnswer { Yes, No, All, Cancel };

// A Replace command as the replace dialog closes: OK replaces the next hit, Replace All every hit.
struct ReplaceRequest {
    QString findText;
    QString replaceText;
    SearchOptions options;
    int chosenField = -1; // the field of the only-the-selected-field mode
    bool replaceAll = false;
    bool prompt = true;
};

// What the window does while a Replace runs. Any of them may be left empty.
struct ReplaceDialogue {
    // The grid's selected field now (-1: none), where a search from the cursor goes on.
    std::function<int()> selectedField;
    // A hit is shown: the table stands on its record; the grid selects the cursor's field.
    std::function<void(const SearchCursor &hit)> showHit;
    // Asked before each replacement while prompting, after showHit. Empty: Yes.
    std::function<ReplaceAnswer(const SearchCursor &hit)> ask;
};

struct ReplaceOutcome {
    int replaced = 0;   // by this command, whether kept or not
    bool kept = false;  // the replacements stay (committed, or in the user's transaction)
    bool notFound = false; // it ended telling that the text was not found
};

// Replace (NReplaceClick) on a table the viewer opened: the table's order is its primary order
// while it runs, and the records are walked by the row ids it held in that order at the start, so
// a replaced key moves no record under the walk. The command is one transaction (a savepoint in
// the user's own): Replace All that replaced something asks "Replaced: n" / "Keep the changes?"
// and No rolls every replacement back; a replacement that fails tells "Cannot replace the text."
// and rolls the whole command back. A file table is written back once, when the command keeps its
// changes outside a user's transaction (else at the user's Commit). Not found: "String "x" not
// found.", unless Replace All replaced something.
ReplaceOutcome replaceText(ViewerTable &table, const ReplaceRequest &request, SearchCursor &cursor,
                           const ReplaceDialogue &dialogue = {});

// One hit (`replacing`): the hit at the cursor in the current record becomes the replacing text;
// the record is edited and posted, the cursor's position stands just before the text after the
// inserted one. Values are written through their text form with four-digit years. On failure the
// edit is cancelled and the engine's error thrown.
void replacing(engine::Table &table, const QString &findText, const QString &replaceText, SearchCursor &cursor);

} // namespace viewer
