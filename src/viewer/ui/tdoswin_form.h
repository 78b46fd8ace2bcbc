#pragma once

#include "viewer/code_page_conversion.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// "Export with converting OEM<->ANSI": the direction (kept from one showing to the next) and
// whether to convert by the Cyrillic byte map (unchecked at every showing).
class TDOSWINForm : public QDialog {
    Q_OBJECT
public:
    explicit TDOSWINForm(QWidget *parent = nullptr);

    bool okPressed() const { return m_ok; }
    viewer::Conversion direction() const;
    bool precise() const;

    QRadioButton *oemToAnsiButton() const { return m_oemToAnsi; }
    QRadioButton *ansiToOemButton() const { return m_ansiToOem; }
    QCheckBox *preciseBox() const { return m_precise; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *helpButton() const { return m_helpButton; }

    // Opens help at a topic; set by the owner.
    std::function<void(const QString &topic)> openHelp;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslate();

    QGroupBox *m_group;
    QRadioButton *m_oemToAnsi;
    QRadioButton *m_ansiToOem;
    QCheckBox *m_precise;
    QLabel *m_note;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_helpButton;
    bool m_ok = false;
};
