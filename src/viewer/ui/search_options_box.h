#pragma once

#include "viewer/text_search.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QRadioButton;

// The options the find and the replace dialogs share: the fields searched (all, or only the one
// chosen in the field list), case, direction and origin. The field list is grey and disabled in
// all-fields mode; choosing All clears the field chosen.
class SearchOptionsBox : public QWidget {
    Q_OBJECT
public:
    explicit SearchOptionsBox(QWidget *parent = nullptr);

    // The names the field list offers, and the options shown (the field list keeps no choice).
    void load(const QStringList &fieldNames, const viewer::SearchOptions &options);
    viewer::SearchOptions options() const;
    // The field chosen in the list; empty when none.
    QString chosenField() const;
    // All fields, or a field chosen: what OK needs besides a text.
    bool complete() const;

signals:
    // The fields option or the field chosen changed.
    void changed();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void fieldsOptionChanged();

    QGroupBox *m_fieldsGroup;
    QRadioButton *m_allFields;
    QRadioButton *m_selectedField;
    QComboBox *m_fieldList;
    QCheckBox *m_caseSensitive;
    QGroupBox *m_directionGroup;
    QRadioButton *m_forward;
    QRadioButton *m_backward;
    QGroupBox *m_originGroup;
    QRadioButton *m_fromCursor;
    QRadioButton *m_entireScope;
};
