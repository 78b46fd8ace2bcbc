#pragma once

#include "engine/cursor.h"
#include "viewer/ui/field_viewer_form.h"

#include <functional>

class DbMemo;

// "Memo fields view": a memo field of the current record in a larger edit. The text can be loaded
// from a text file (the field is then being edited), saved to one (UTF-8) and printed.
class TMemoForm : public FieldViewerForm {
    Q_OBJECT
public:
    explicit TMemoForm(QWidget* mainWindow = nullptr);
    ~TMemoForm() override;

    void SetCaptions() override;
    // The code page of text files that are not UTF-8.
    void setAnsiCodePage(int codePage) { m_ansiCodePage = codePage; }
    DbMemo* memo() const { return Memo; }

protected:
    void bindField(engine::DataSource* source, const QString& fieldName) override;
    void OpenBtnClick() override;
    void SaveBtnClick() override;
    void PrintBtnClick() override;
    void afterActivation() override;

private:
    // Follows the data source bound, so that Load follows the dataset opening, closing or
    // changing state without the viewer being activated again.
    class SourceWatch : public engine::DataObserver {
    public:
        explicit SourceWatch(std::function<void()> changed) : m_changed(std::move(changed)) {}
        void follow(engine::DataSource* source);
        void dataEvent(engine::Cursor&, engine::DataEvent, int) override { m_changed(); }
        bool isControl() const override { return false; }
        void sourceDestroyed(engine::DataSource& source) override;

    private:
        std::function<void()> m_changed;
        engine::DataSource* m_source = nullptr;
    };

    // Load only while the field can be written (a table's, or an editable query result's).
    void updateLoadButton();
    // Whether a load can go into the field bound now; says why not when it cannot.
    bool canLoad();
    // "All files (*.*)" as the dialogs show it, matching every file.
    static QString allFilesFilter();

    DbMemo* Memo;
    SourceWatch m_loadWatch{[this] { updateLoadButton(); }};
    int m_ansiCodePage = 1251;
};
