#pragma once

#include "viewer/ui/field_viewer_form.h"

class DbMemo;

// "Memo fields view": a memo field of the current record in a larger edit. The text can be loaded
// from a text file (the field is then being edited), saved to one (UTF-8) and printed.
class TMemoForm : public FieldViewerForm {
    Q_OBJECT
public:
    explicit TMemoForm(QWidget* mainWindow = nullptr);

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
    // Load only while the field can be written (a table's, or an editable query result's).
    void updateLoadButton();

    DbMemo* Memo;
    int m_ansiCodePage = 1251;
};
