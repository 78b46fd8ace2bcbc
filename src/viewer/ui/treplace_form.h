#pragma once

#include "viewer/text_search.h"
#include "viewer/ui/search_dialog_parts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SearchOptionsBox;

// "Replace text": the text to find (`ListCombo1`) and the replacing text (`ListCombo2`) with their
// histories, the search options and "Prompt on replace" (checked at every showing). OK replaces
// the next hit, Replace All every hit; both put the texts on top of their histories (at most 25
// entries; an empty replacing text is not kept).
class TReplaceForm : public SearchDialog {
    Q_OBJECT
public:
    explicit TReplaceForm(QWidget *parent = nullptr);

    // Before showing: the table's fields the list offers, and the stored options.
    void prepare(const QStringList &fieldNames, const viewer::SearchOptions &options);

    QString findText() const;
    QString replaceText() const;
    viewer::SearchOptions options() const;
    QString chosenField() const;
    bool prompt() const;
    // After the dialog closed with OK or Replace All.
    bool replaceAll() const { return m_replaceAll; }

    QStringList findHistory() const;
    QStringList replaceHistory() const;
    void setHistories(const QStringList &find, const QStringList &replace);
    // A text put on top of the find history (from the find dialog too), which becomes the find text.
    void rememberFindText(const QString &text, int limit = 0);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void retranslate() override;
    void applyEnablingRule();
    void finish(bool replaceAll);

    QLabel *m_findLabel;
    QLabel *m_replaceLabel;
    QComboBox *ListCombo1;
    QComboBox *ListCombo2;
    SearchOptionsBox *m_options;
    QCheckBox *m_prompt;
    QPushButton *m_ok;
    QPushButton *m_replaceAllButton;
    QPushButton *m_cancel;
    QPushButton *m_help;
    bool m_replaceAll = false;
};
