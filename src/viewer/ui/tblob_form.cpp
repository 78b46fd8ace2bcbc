/*
 * Lets the user view, load, save, print, cut, copy and paste the picture held in a database field.
 * Image holds the bound source and the picture, and the commands read from it or write through it.
 * bindField decodes a newly chosen field before Image is touched, so a field that cannot be
 * decoded never replaces the one on show. Open and paste meet in storePicture, while
 * showEditCommands decides which writing buttons are enabled, and their handlers test that state
 * again.
 */
#include "viewer/ui/tblob_form.h"

#include "engine/cursor.h"
#include "engine/data_source.h"
#include "engine/field.h"
#include "framework/iconos.h"
#include "printing/print_bitmap.h"
#include "viewer/export_names.h"
#include "viewer/picture_field.h"
#include "viewer/viewer_table.h"
#include "viewer/ui/picture_field_image.h"
#include "viewer/ui/print_failure.h"
#include "viewer/ui/tblob_prn_form.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>

using namespace viewer;

TBlobForm::TBlobForm(QWidget *mainWindow) : FieldViewerForm(QStringLiteral("BlobForm"), mainWindow) {
    CutBtn = addToolButton(QStringLiteral("CutBtn"),
                           QIcon::fromTheme(QStringLiteral("edit-cut"), style()->standardIcon(QStyle::SP_DialogDiscardButton)));
    CopyBtn = addToolButton(QStringLiteral("CopyBtn"),
                            QIcon::fromTheme(QStringLiteral("edit-copy"), iconoPropio(QStringLiteral("portapapeles"))));
    PasteBtn = addToolButton(QStringLiteral("PasteBtn"),
                             QIcon::fromTheme(QStringLiteral("edit-paste"), style()->standardIcon(QStyle::SP_ArrowDown)));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false); // the image keeps the picture's size
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made without a parent because setWidget makes the scroll area its owner.
    Image = new PictureFieldImage;
    Image->setObjectName(QStringLiteral("Image"));
    ScrollBox1->setWidget(Image);
    setFieldControl(ScrollBox1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();

    m_printDialog = new TBlobPrnForm(this);
    // The form's own openHelp is looked up when help is asked for, not here, so it may be set
    // after construction.
    m_printDialog->openHelp = [this](const QString &topic) {
        if (openHelp)
            openHelp(topic);
    };

    connect(CutBtn, &QToolButton::clicked, this, &TBlobForm::CutBtnClick);
    connect(CopyBtn, &QToolButton::clicked, this, &TBlobForm::CopyBtnClick);
    connect(PasteBtn, &QToolButton::clicked, this, &TBlobForm::PasteBtnClick);
    // Each picture shown can belong to another field or record, so the writing buttons are worked
    // out again.
    connect(Image, &PictureFieldImage::pictureShown, this, &TBlobForm::showEditCommands);
    setMinimumSize(300, 241);
    // The qualified name states that this class's version runs; a virtual call inside a
    // constructor would not reach a further derived override.
    TBlobForm::SetCaptions();
    showEditCommands();
}

void TBlobForm::SetCaptions() {
    FieldViewerForm::SetCaptions();
    setWindowTitle(tr("Graphic fields view"));
    CutBtn->setToolTip(tr("Cut to clipboard"));
    CopyBtn->setToolTip(tr("Copy to clipboard"));
    PasteBtn->setToolTip(tr("Paste from clipboard"));
}

// Binds the image to a field, or falls back when its content is not a readable picture. While
// m_restoring is set the decoding test is skipped, so going back to the earlier field cannot
// report a second failure and start another fallback.
void TBlobForm::bindField(engine::DataSource *source, const QString &fieldName) {
    if (!m_restoring && source && source->dataSet()) {
        const engine::Field *field = source->dataSet()->findField(fieldName);
        const PictureRead read = field && !field->isNull() ? decodePicture(field->asBytes()) : PictureRead{};
        if (!read.ok()) {
            tellPictureFailure(PictureFailure::Format, read.error);
            // The viewer keeps what it showed: the field bound before is chosen again.
            const QScopedValueRollback again(m_restoring, true);
            // Going back is possible only within the same data source and if a field was bound
            // before. Image still holds that binding, since setDataSource has not been called yet.
            if (Image->dataSource() == source && !Image->fieldName().isEmpty() &&
                chooseField(Image->fieldName()))
                return;
            // The parameter hides the member function source(), hence this->. With nothing to go
            // back to, both the choice and the field are dropped.
            clearChoice(this->source());
            dropField();
            return;
        }
    }
    Image->setDataSource(source, fieldName);
    showEditCommands();
}

// Writing needs Image to allow it and, if the data set is a ViewerTable, that table not to be
// read-only. For any other data set the cast gives null and canModify alone decides. Copy is left
// out because it changes nothing in the field.
void TBlobForm::showEditCommands() {
    const engine::DataSource *source = Image->dataSource();
    const auto *table = source ? dynamic_cast<const ViewerTable *>(source->dataSet()) : nullptr;
    const bool writable = Image->canModify() && !(table && table->isReadOnly());
    for (QToolButton *button : {OpenBtn, CutBtn, PasteBtn})
        button->setEnabled(writable);
}

// The constructor connects no signal for a change of the table's read-only state, so it is read
// again on activation.
void TBlobForm::afterActivation() { showEditCommands(); }

void TBlobForm::OpenBtnClick() {
    if (!OpenBtn->isEnabled())
        return;
    QFileDialog dialog(this, tr("Opening picture file"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setNameFilters({tr("Bitmap pictures (*.bmp)"), tr("Icons (*.ico)")});
    const QString file = chooseOpenFile(dialog);
    if (file.isEmpty())
        return;
    const PictureRead read = readPictureFile(file);
    if (!read.ok()) {
        tellPictureFailure(PictureFailure::Load, read.error);
        return;
    }
    // The hidden label receives the picture before the store is tried, so it holds the file's
    // picture even when storing fails.
    Image1->setPixmap(QPixmap::fromImage(read.image));
    storePicture(read.image);
}

// An empty string from Image means the picture was stored; other text is the reason shown to the
// user.
void TBlobForm::storePicture(const QImage &picture) {
    if (const QString error = Image->storePicture(picture); !error.isEmpty())
        tellPictureFailure(PictureFailure::Write, error);
}

void TBlobForm::SaveBtnClick() {
    if (Image->picture().isNull())
        return;
    // The lambda only sets up the dialog; the path comes back from chooseSaveTarget, empty when
    // there is nothing to save to.
    const QString file = chooseSaveTarget([this](QFileDialog &dialog) {
        dialog.setWindowTitle(tr("Saving picture"));
        dialog.setObjectName(QStringLiteral("SaveDialog1"));
        dialog.setNameFilter(tr("Bitmap picture (*.bmp)"));
        dialog.setDefaultSuffix(QStringLiteral("bmp"));
        // The proposed name is made for a particular folder, so the current directory stands in
        // when no dialog folder is known.
        const QString folder = dialogFolder().isEmpty() ? QDir::currentPath() : dialogFolder();
        dialog.selectFile(UniqueFileName(folder, QStringLiteral("Picture"), QStringLiteral(".bmp")));
    });
    if (file.isEmpty())
        return;
    if (const QString error = writePictureFile(Image->picture(), file); !error.isEmpty())
        tellPictureFailure(PictureFailure::Write, error);
}

void TBlobForm::PrintBtnClick() {
    if (Image->picture().isNull() || !PrintBtn->isEnabled())
        return;
    // exec blocks until the dialog closes. okPressed is cleared at each showing, so Esc or Cancel
    // ends here even if an earlier printing was confirmed.
    m_printDialog->exec();
    if (!m_printDialog->okPressed())
        return;
    const printing::PrintOutcome outcome = printing::PrintBitmap(Image->picture(), m_printDialog->scaleMode());
    // The flag passed on separates a missing printer from the other failures.
    if (outcome != printing::PrintOutcome::Printed)
        tellPrintFailure(outcome == printing::PrintOutcome::NoPrinter);
}

void TBlobForm::CutBtnClick() {
    if (!CutBtn->isEnabled() || Image->picture().isNull())
        return;
    // The copy must come first: once the picture is cleared, CopyBtnClick would find it null and
    // put nothing on the clipboard.
    CopyBtnClick();
    Image->clearPicture();
}

void TBlobForm::CopyBtnClick() {
    if (!Image->picture().isNull())
        QGuiApplication::clipboard()->setImage(Image->picture());
}

void TBlobForm::PasteBtnClick() {
    if (!PasteBtn->isEnabled())
        return;
    // The clipboard gives a null image when it holds no picture; the field then keeps its content.
    const QImage pasted = QGuiApplication::clipboard()->image();
    if (!pasted.isNull())
        storePicture(pasted);
}

void TBlobForm::keyPressEvent(QKeyEvent *event) {
    // Insert and Delete of the number pad come with the keypad modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Modifiers are compared for equality, so Ctrl+Shift+Insert matches none of these and goes to
    // the base class. The shortcuts call the same handlers as the buttons and so obey the same
    // enabled state.
    if (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier) {
        CopyBtnClick();
        return;
    }
    if (event->key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier) {
        PasteBtnClick();
        return;
    }
    if (event->key() == Qt::Key_Delete && modifiers == Qt::ShiftModifier) {
        CutBtnClick();
        return;
    }
    FieldViewerForm::keyPressEvent(event);
}
