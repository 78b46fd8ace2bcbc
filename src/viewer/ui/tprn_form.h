#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Printing the report": which pages (all, the current one, or a range typed up to the highest
// page) and how (stretch the screen page onto the printer, or let the printer draw it). The mode
// starts from the "StretchPrint" setting at every showing, and an accepted dialog keeps its
// mode there; the range choice stays from one showing to the next.
class TPrnForm : public QDialog {
    Q_OBJECT
public:
    enum class Range { All, Current, Pages };

    explicit TPrnForm(QWidget* parent = nullptr);

    // The highest page number: the number edits take no more digits than it has.
    void setMaxPage(int page);
    int maxPage() const { return m_maxPage; }

    bool stretchPrint() const { return m_stretchPrint; }
    void setStretchPrint(bool on) { m_stretchPrint = on; }

    // Whether the last showing ended with OK, and what it chose.
    bool isAccepted() const { return m_accepted; }
    Range range() const;
    int fromPage() const;
    int toPage() const;

    QRadioButton* allButton() const { return RadioButton1; }
    QRadioButton* currentButton() const { return RadioButton2; }
    QRadioButton* pagesButton() const { return RadioButton3; }
    QLineEdit* fromEdit() const { return Edit1; }
    QLineEdit* toEdit() const { return Edit2; }
    QRadioButton* stretchButton() const { return m_stretchButton; }
    QRadioButton* ownButton() const { return m_ownButton; }
    QPushButton* okButton() const { return OKBtn; }
    QPushButton* cancelButton() const { return CancelBtn; }

    // Opens help at a topic; set by the owner.
    std::function<void(const QString& topic)> openHelp;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void rangeChosen();
    void OKBtnClick();
    // The typed page range: both numbers given, then both within the pages, then in order; false
    // after telling the user and focusing the edit at fault.
    bool checkNumbers();
    bool refuse(QLineEdit* edit, const QString& english, const QString& ukrainian);

    QGroupBox* m_pagesGroup;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QLineEdit* Edit1;
    QLabel* m_toLabel;
    QLineEdit* Edit2;
    QGroupBox* m_modeGroup;
    QRadioButton* m_stretchButton;
    QRadioButton* m_ownButton;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    int m_maxPage = 1;
    bool m_stretchPrint = false;
    bool m_accepted = false;
};
