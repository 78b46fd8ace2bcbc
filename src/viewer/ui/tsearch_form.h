#pragma once

#include "viewer/text_search.h"
#include "viewer/ui/search_dialog_parts.h"

class QComboBox;
class QLabel;
class QPushButton;
class SearchOptionsBox;

// "Find text": the text to find with its history (`ListCombo`, newest first) and the search
// options. OK is enabled for a text, and a field when only the selected field is searched; OK puts
// the text on top of the history.
class TSearchForm : public SearchDialog {
    Q_OBJECT
public:
    explicit TSearchForm(QWidget *parent = nullptr);

    // Before showing: the fields of the active dataset the list offers, and the stored options.
    void prepare(const QStringList &fieldNames, const viewer::SearchOptions &options);

    QString text() const;
    void setText(const QString &text);
    viewer::SearchOptions options() const;
    QString chosenField() const;

    QStringList history() const;
    void setHistory(const QStringList &history);
    // A text put on top of the history (from the replace dialog too), which becomes the text.
    void rememberText(const QString &text, int limit = 0);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void retranslate() override;
    void applyEnablingRule();
    void okClick();

    QLabel *m_textLabel;
    QComboBox *ListCombo;
    SearchOptionsBox *m_options;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
};
