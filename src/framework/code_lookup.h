#pragma once

#include "engine/table.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

// Whether leaving an edit, as this focus change does, is a real leaving that checks what was
// typed: not when the focus goes to the "cancelar" button, to a popup or to another window.
bool salidaQueComprueba(QEvent* focusOut);
// Puts the focus back on the edit once the current event is over (after a refused value).
void devuelveFoco(QLineEdit* edit);
// What a code edit does with an event of its own: entering forgets an earlier Enter, leaving
// runs `check` (the focus comes back when it refuses), F2 runs `pick` when there is one. True
// when the event was taken (F2).
bool codeEditEvent(QLineEdit* edit, QEvent* event, const std::function<bool()>& check,
                   const std::function<void()>& pick);

// A record dialog's edit that holds the code of another entity (teacher, activity, group...):
// leaving it looks the code up in the entity's table; an unknown code says "<entity> no válido"
// and keeps the focus; F2 or the search button opens the entity's browser to pick one. Leaving
// it for the "cancelar" button checks nothing.
class CodeLookup : public QObject {
    Q_OBJECT
public:
    struct Options {
        engine::Table* entity = nullptr; // the entity's dataset, searched with Locate
        QString entityName;              // "Profesor" -> "Profesor no válido"
        QString codeField = QStringLiteral("codigo");
        bool numeric = false;            // 0 ("0", "000") counts as empty
        // Opens the picker (clearing the selection variable first) and gives the picked code, or
        // a null value when nothing was picked.
        std::function<QVariant()> pick;
        // Called when leaving finds a code, with the entity's dataset standing on its row.
        std::function<void()> found;
        // Called when leaving finds the code empty and empty is allowed.
        std::function<void()> empty;
        // A code picked is checked at once, as leaving would; leaving the edit afterwards with that
        // same code checks it no more, so that `found` runs once for the pick.
        bool checksPick = false;
        // Called when leaving finds a code, with the entity's dataset standing on its row, before
        // `found`: a message refuses the code as an unknown one is refused (said, focus kept).
        std::function<QString()> refusal;
    };

    CodeLookup(QLineEdit* edit, Options options);
    // A small search button beside the edit that opens the picker.
    QToolButton* searchButton(QWidget* parent, const QString& objectName = {},
                              const QString& hint = QStringLiteral("Buscar"));

    void openPicker();
    // The check done on leaving; true when the code is known, or empty and empty is allowed.
    bool check();

    // The whole message for an unknown code, when it is not "<entity> no válido".
    void setMessage(const QString& message) { m_message = message; }
    // The title of that message's box, when it is not "Error".
    void setCaption(const QString& caption) { m_caption = caption; }
    // An empty code (0 for numeric codes) is refused too, as an unknown one.
    void setRefusesEmpty(bool refuses) { m_refusesEmpty = refuses; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCode(const QVariant& code);
    bool isEmptyCode(const QString& text) const;
    bool leave();

    QPointer<QLineEdit> m_edit;
    Options m_options;
    QString m_message;
    QString m_caption = QStringLiteral("Error");
    bool m_refusesEmpty = false;
    bool m_checkingPick = false;
    std::optional<QString> m_pickChecked; // the code a pick checked, until the edit is left
};
