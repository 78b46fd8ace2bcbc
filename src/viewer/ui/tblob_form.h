#pragma once

#include "viewer/ui/field_viewer_form.h"

class PictureFieldImage;
class QLabel;
class QScrollArea;
class TBlobPrnForm;

// "Graphic fields view": the picture of a Blob, Graphic or TypedBinary field of the current record,
// at its own size in a scroll box. The picture is loaded from a bitmap or an icon file (stored as a
// bitmap of its own size), saved as a bitmap, printed through TBlobPrnForm, and cut, copied and
// pasted through the clipboard (also Shift+Delete, Ctrl+Insert, Shift+Insert). Loading, cutting and
// pasting need a field that can be written: a table's, or an editable query result's.
class TBlobForm : public FieldViewerForm {
    Q_OBJECT
public:
    explicit TBlobForm(QWidget *mainWindow);

    void SetCaptions() override;

    PictureFieldImage *image() const { return Image; }
    TBlobPrnForm *printDialog() const { return m_printDialog; }
    QToolButton *cutButton() const { return CutBtn; }
    QToolButton *copyButton() const { return CopyBtn; }
    QToolButton *pasteButton() const { return PasteBtn; }

protected:
    void bindField(engine::DataSource *source, const QString &fieldName) override;
    void OpenBtnClick() override;
    void SaveBtnClick() override;
    void PrintBtnClick() override;
    void afterActivation() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CutBtnClick();
    void CopyBtnClick();
    void PasteBtnClick();
    // Stores a loaded or pasted picture; one that cannot be made a bitmap is told and stores nothing.
    void storePicture(const QImage &picture);
    // Load, cut and paste follow whether the field can be written.
    void showEditCommands();

    QToolButton *CutBtn;
    QToolButton *CopyBtn;
    QToolButton *PasteBtn;
    QScrollArea *ScrollBox1;
    PictureFieldImage *Image;
    QLabel *Image1; // hidden: the picture file read before it is stored
    TBlobPrnForm *m_printDialog;
    bool m_restoring = false; // choosing again the field shown before a failed binding
};
