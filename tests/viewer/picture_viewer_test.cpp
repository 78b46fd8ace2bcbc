/*
 * Tests pictures kept in table fields, from the plain functions that decode, encode and write them
 * up to the viewer form, its print dialog and the main window that opens it. The fixtures build
 * small tables of plainly coloured pictures, so a size or a pixel is enough to tell which picture
 * was stored, shown or printed. File dialogs are answered through the form's runFileDialog
 * callback, and the print dialog by a ModalScript that must be started before the call that blocks
 * in it. What the viewer tells the user is read from ScriptedMessages. A change made in the viewer
 * leaves the table in editing, so the tests post it before they read the stored field again.
 */
#include "../printing/pdf_reader.h"
#include "engine/data_source.h"
#include "engine/database.h"
#include "engine/session.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "framework/table_model.h"
#include "modal_script.h"
#include "printing/printer_provider.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/picture_field.h"
#include "viewer/viewer_database.h"
#include "viewer/viewer_table.h"
#include "viewer/ui/picture_field_image.h"
#include "viewer/ui/tblob_form.h"
#include "viewer/ui/tblob_prn_form.h"
#include "viewer_window_test.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QToolButton>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <paradox.h>

using namespace viewer;

namespace {

// An icon of 24 x 16 pixels: transparent, with an opaque red square of 8 pixels at its top-left.
QImage redSquareIcon()
{
    QImage icon(24, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // qRgb gives an opaque colour, so these 64 pixels have full alpha while the rest keep the
    // transparent fill.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            icon.setPixel(x, y, qRgb(255, 0, 0));
    return icon;
}

QString writeIcon(const TempFolder& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    // The format is named to the writer, so the file is an icon whatever extension the name has.
    QImageWriter writer(path, "ico");
    EXPECT_TRUE(writer.write(redSquareIcon())) << writer.errorString().toStdString();
    return path;
}

// A picture too wide to be made a bitmap of its own size: one row of 2^26 pixels of one bit each.
QImage tooWideForABitmap()
{
    // At one bit a pixel the row itself takes only 2^26 / 8 bytes, 8 MiB, so the test can hold it
    // in memory.
    QImage wide(1 << 26, 1, QImage::Format_Mono);
    wide.fill(0);
    return wide;
}

// The bytes read back by the image reader alone, with the format it found.
QImage readBack(const QByteArray& bytes, QByteArray* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    // A buffer has no file name, so the format is found from the bytes. It is asked for before the
    // read, while the reader still stands at the start of the data.
    QImageReader reader(&buffer);
    *format = reader.format();
    return reader.read();
}

} // namespace

// Follows an icon from a file through readPictureFile and pictureFieldBytes to the bytes a field
// would hold. Pixel (3, 3) lies in the 8 x 8 red square and (20, 12) outside it, so the two show
// that the drawing was kept and that the transparent part became white.
TEST(PictureField, AnIconIsStoredAsABitmapOfItsOwnSizeOnWhite)
{
    TempFolder folder;
    const PictureRead icon = readPictureFile(writeIcon(folder, QStringLiteral("square.ico")));
    ASSERT_TRUE(icon.ok()) << icon.error.toStdString();

    QByteArray format;
    const QImage stored = readBack(pictureFieldBytes(icon.image).bytes, &format);
    EXPECT_EQ(format, "bmp");
    EXPECT_EQ(stored.size(), QSize(24, 16));
    EXPECT_EQ(stored.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(stored.pixel(20, 12), qRgb(255, 255, 255)) << "the transparent part is drawn on white";
}

// Tells apart three outcomes: bytes that cannot be decoded are an error with a null image, no
// bytes at all are a null image without an error, and a file that is missing or wrong is an error
// too.
TEST(PictureField, WhatIsNotAPictureGivesTheReadersErrorAndNothingElse)
{
    TempFolder folder;
    const PictureRead text = decodePicture("plain words, no picture");
    EXPECT_FALSE(text.ok());
    EXPECT_TRUE(text.image.isNull());

    const PictureRead empty = decodePicture({});
    EXPECT_TRUE(empty.ok()) << "an empty field is an empty picture";
    EXPECT_TRUE(empty.image.isNull());

    const PictureRead missing = readPictureFile(folder.filePath(QStringLiteral("none.bmp")));
    EXPECT_FALSE(missing.ok());
    // The name ends in .bmp but the content is text: the extension alone does not make it a
    // picture.
    const PictureRead wrong = readPictureFile(folder.writeFile(QStringLiteral("notes.bmp"), "not a bitmap"));
    EXPECT_FALSE(wrong.ok());
}

TEST(PictureField, APictureIsWrittenAsABitmapFileOrTheWritersErrorIsGiven)
{
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("picture.bmp"));
    // An empty string from writePictureFile means success; anything else is the error's text.
    EXPECT_EQ(writePictureFile(redSquareIcon(), path), QString());
    QByteArray format;
    const QImage written = readBack(folder.readFile(QStringLiteral("picture.bmp")), &format);
    EXPECT_EQ(format, "bmp");
    EXPECT_EQ(written.size(), QSize(24, 16));

    // The folder does not exist, so the file cannot be created and the error must come back.
    EXPECT_NE(writePictureFile(redSquareIcon(), folder.filePath(QStringLiteral("no/such/folder/p.bmp"))), QString());

    // Both ways out are tried with the same picture: as bytes for a field and as a file. The
    // failed bytes must be empty as well as flagged, so that nothing half written can reach a
    // field.
    const PictureBytes tooWide = pictureFieldBytes(tooWideForABitmap());
    EXPECT_FALSE(tooWide.ok()) << "a picture no bitmap can hold is a failure, not an empty field";
    EXPECT_TRUE(tooWide.bytes.isEmpty());
    EXPECT_NE(writePictureFile(tooWideForABitmap(), path), QString());
}

// The last argument chooses Ukrainian. The English text is the error alone; the Ukrainian one has
// three parts parted by carriage returns: a line that depends on the failure, a fixed word, and
// the error in quotes.
TEST(PictureField, FailuresReadAsTheErrorInEnglishAndWithTheirFirstLineInUkrainian)
{
    const struct {
        PictureFailure failure;
        const char* firstLine;
    } cases[] = {
        {PictureFailure::Format, "Неправильний формат графіки."},
        {PictureFailure::Load, "Не можу завантажити файл."},
        {PictureFailure::Write, "Не можу записати файл."},
    };
    const QString error = QStringLiteral("Unsupported image format");
    for (const auto& c : cases) {
        EXPECT_EQ(pictureFailureText(c.failure, error, false), error);
        EXPECT_EQ(pictureFailureText(c.failure, error, true),
                  QString::fromUtf8(c.firstLine) + QStringLiteral("\rПовідомлення:\r\"Unsupported image format\""));
    }
}

namespace {

// Gives the picture as the bytes of a bitmap file. A failed write is reported but does not stop
// the caller, which then goes on with whatever bytes there are.
QByteArray bitmapOf(const QImage& picture)
{
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "bmp").write(picture));
    return bitmap;
}

// A Graphic value as some writers keep it: an 8-byte header, the second 32-bit value of which
// (little-endian) is the picture's length, then the picture.
QByteArray withGraphicHeader(const QByteArray& picture, quint32 length)
{
    // The first four bytes stay zero and the length goes to bytes 4 to 7: a length of 10 is stored
    // there as 0A 00 00 00, and the picture starts at byte 8.
    QByteArray graphic(8, '\0');
    qToLittleEndian<quint32>(length, graphic.data() + 4);
    return graphic + picture;
}

// Writes photos.db and its blob file photos.mb into the folder, one row for each picture in the
// order given. Code is the index plus one, so the first picture is in record 1.
void writePhotos(const QString& folder, const std::vector<QByteArray>& pictures)
{
    std::vector<engine::Record> rows;
    for (size_t i = 0; i < pictures.size(); ++i)
        rows.push_back(engine::Record{qlonglong(i + 1), pictures[i]});
    writeParadoxTable(QDir(folder).filePath(QStringLiteral("photos.db")), QDir(folder).filePath(QStringLiteral("photos.mb")),
                      {}, {{"Code", pxfLong, 4, 0}, {"Pic", pxfGraphic, 10, 0}}, 0, 866, rows);
}

} // namespace

// The header is dropped only if its length is exactly that of the bytes after it. One byte more,
// and header and picture both come back as stored; so does a value of 3 bytes, too short to hold
// the 8 of a header.
TEST(PictureField, AParadoxGraphicLosesOnlyAHeaderThatGivesThePicturesLength)
{
    TempFolder folder;
    const QByteArray bitmap = bitmapOf(redSquareIcon().convertToFormat(QImage::Format_RGB32));
    const struct {
        const char* what;
        QByteArray stored;
        QByteArray read;
    } cases[] = {
        {"a header giving the length", withGraphicHeader(bitmap, quint32(bitmap.size())), bitmap},
        {"no header", bitmap, bitmap},
        {"a header giving another length", withGraphicHeader(bitmap, quint32(bitmap.size() + 1)),
         withGraphicHeader(bitmap, quint32(bitmap.size() + 1))},
        {"fewer bytes than a header", QByteArray("\x01\x02\x03", 3), QByteArray("\x01\x02\x03", 3)},
    };
    // All the cases go into one table, so that case i is row i and the results can be compared by
    // index.
    std::vector<QByteArray> stored;
    for (const auto& c : cases)
        stored.push_back(c.stored);
    writePhotos(folder.path(), stored);
    ParadoxFormat format(folder.filePath(QStringLiteral("photos.db")), OpenOptions{});
    format.describe();
    std::vector<QByteArray> read;
    // Value 0 of a row is Code and value 1 is Pic.
    format.readRows([&](engine::Record& row) { read.push_back(row.value(1).toByteArray()); });
    // Stops the test if rows are lost or added, since the loop below uses the row's index to look
    // into cases.
    ASSERT_EQ(read.size(), std::size(cases));
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i], cases[i].read) << cases[i].what;
}

// Leaves the table to the test, which opens a folder of Paradox files through ViewerDatabase
// instead of creating an engine table as PictureViewer does.
class ParadoxPictureViewer : public ViewerWindowTest {
protected:
    ScriptedMessages messages;
};

// The locals are destroyed in reverse order: the form before its data source, the table before its
// database, and the database before the session. Keep that order when adding to them.
TEST_F(ParadoxPictureViewer, AParadoxGraphicShowsItsPictureAndItsTableStaysReadOnly)
{
    TempFolder folder;
    const QByteArray bitmap = bitmapOf(redSquareIcon().convertToFormat(QImage::Format_RGB32));
    writePhotos(folder.path(), {withGraphicHeader(bitmap, quint32(bitmap.size()))});
    engine::Session session(folder.filePath(QStringLiteral("motor.ini")));
    const std::unique_ptr<ViewerDatabase> db = ViewerDatabase::open(session, folder.path());
    const std::unique_ptr<ViewerTable> table = db->openTable(QStringLiteral("photos.db"));
    EXPECT_TRUE(table->isReadOnly()) << "the header's first value is not known, so pictures are not written back";

    engine::DataSource source;
    source.setDataSet(table.get());
    TBlobForm form(nullptr);
    form.setDataSources(&source, nullptr);
    form.setTableFields({QStringLiteral("Pic")});
    // Pic is the only field listed, so showing the viewer binds it without a call to chooseField.
    form.showViewer();

    ASSERT_EQ(form.boundField(), QStringLiteral("Pic"));
    EXPECT_EQ(form.image()->picture().size(), QSize(24, 16));
    EXPECT_EQ(form.image()->picture().pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_TRUE(form.copyButton()->isEnabled());
    // Copying only reads the field and stays possible; the three buttons that would change it are
    // off for a read-only table.
    for (QToolButton* button : {form.openButton(), form.cutButton(), form.pasteButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

// Runs one print dialog several times. The dialog is a member, not made anew in run, so what was
// chosen in one showing can be looked for in the next.
class PicturePrintDialog : public ViewerWindowTest {
protected:
    // Shows the dialog modally and lets `step` act in it; the dialog's result.
    bool run(const std::function<void()>& step)
    {
        ModalScript script;
        script.then([&](QWidget*) { step(); });
        script.start();
        // exec blocks in its own event loop, where the script's timer fires and calls the step.
        // The step must therefore close the dialog, or exec does not return.
        dialog.exec();
        // A step still waiting means that the dialog closed without being answered, and the result
        // below would say nothing.
        EXPECT_TRUE(script.done());
        return dialog.okPressed();
    }

    TBlobPrnForm dialog;
};

// Three showings of the same dialog: Enter at once accepts mode 0; then mode 1 is clicked and
// accepted; then mode 1 must still be checked, and Enter pressed on mode 2 accepts the dialog
// without choosing that mode.
TEST_F(PicturePrintDialog, TheFirstModeIsChosenAtFirstAndAChoiceIsKept)
{
    EXPECT_TRUE(run([&] { QTest::keyClick(&dialog, Qt::Key_Return); }));
    EXPECT_EQ(dialog.scaleMode(), 0);

    EXPECT_TRUE(run([&] {
        EXPECT_TRUE(dialog.okButton()->hasFocus());
        dialog.modeButton(1)->click();
        dialog.okButton()->click();
    }));
    EXPECT_EQ(dialog.scaleMode(), 1);

    EXPECT_TRUE(run([&] {
        EXPECT_TRUE(dialog.modeButton(1)->isChecked());
        // Focus is set without a click, so mode 2 has the focus while mode 1 stays checked. That
        // is what lets the result show whether Enter chose or only accepted.
        dialog.modeButton(2)->setFocus();
        QTest::keyClick(dialog.modeButton(2), Qt::Key_Return);
    }));
    EXPECT_EQ(dialog.scaleMode(), 1) << "Enter on a mode is OK, not a choice";
}

// Enter goes to the button with the focus, so on Cancel the dialog ends without OK. On Help it
// asks for a topic and leaves the dialog open, as F1 does.
TEST_F(PicturePrintDialog, EnterOnCancelOrHelpIsThatButtonAndF1OpensTheTopic)
{
    QStringList topics;
    dialog.openHelp = [&](const QString& topic) { topics << topic; };
    EXPECT_FALSE(run([&] {
        dialog.cancelButton()->setFocus();
        QTest::keyClick(dialog.cancelButton(), Qt::Key_Return);
    }));
    EXPECT_FALSE(run([&] {
        dialog.helpButton()->setFocus();
        QTest::keyClick(dialog.helpButton(), Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_F1);
        EXPECT_TRUE(dialog.isVisible()) << "help leaves the dialog open";
        // Help does not close the dialog, so Escape has to end this showing; it counts as not OK.
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    // Two entries, one from the Help button and one from F1: both ask for the same topic, and the
    // showing that was cancelled added none.
    EXPECT_EQ(topics, QStringList({QStringLiteral("FieldOp"), QStringLiteral("FieldOp")}));
}

namespace {

// The whole picture has one colour and no transparency, so its size and a single pixel identify
// it.
QByteArray bitmapBytes(QSize size, QColor color)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, "bmp").write(picture));
    return bytes;
}

// The non-white part of a rendered page.
QRect inkBounds(const QImage& page)
{
    // Starts as a null rectangle, which grows to hold each dark pixel and stays null for a blank
    // page. Grey 200 is the limit: white is 255, while pure red comes to 255 * 11 / 32 = 87 and so
    // counts as ink.
    QRect bounds;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

// The picture viewer over a table of its own: a wide red picture and words in record 1, a small
// blue picture in record 2.
class PictureViewer : public ViewerWindowTest {
protected:
    void SetUp() override
    {
        db = engine::Database::openFolder(tmp.path());
        db->createTable({"photos",
                         {{"Code", engine::FieldKind::LongInt, 0},
                          {"Pic", engine::FieldKind::Blob, 0},
                          {"Notes", engine::FieldKind::Blob, 0}},
                         {"Code"},
                         {}});
        table = std::make_unique<engine::Table>(*db, "photos");
        table->open();
        addRow(1, bitmapBytes(QSize(40, 20), Qt::red), "only words here");
        addRow(2, bitmapBytes(QSize(4, 4), Qt::blue), {});
        // The rows were appended, which leaves the table on record 2. The tests expect the form to
        // show record 1 first.
        table->first();
        source.setDataSet(table.get());
        form = std::make_unique<TBlobForm>(nullptr);
        form->setDataSources(&source, nullptr);
        // With two fields listed none is bound on showing, so the tests call chooseField before
        // they use the picture.
        form->setTableFields({QStringLiteral("Pic"), QStringLiteral("Notes")});
        // The form learns the name of the table's own file from this callback; the saving test
        // relies on it to have that name refused.
        form->openTableFile = [] { return QStringLiteral("photos.db"); };
        form->showViewer();
    }
    void TearDown() override
    {
        // The job folder is set through a static function and would outlast the test, leaving the
        // next one with a printer it does not expect.
        printing::PrinterProvider::setPdfJobFolder({});
        ViewerWindowTest::TearDown();
    }
    // Appends and posts one record. Empty notes are not set at all, so record 2 has no value given
    // for Notes.
    void addRow(int code, const QByteArray& pic, const QByteArray& notes)
    {
        table->append();
        table->field("Code").setValue(code);
        table->field("Pic").setValue(pic);
        if (!notes.isEmpty())
            table->field("Notes").setValue(notes);
        table->post();
    }
    // Decodes Pic of the record the table stands on, so the answer changes with next() and
    // first(). It reads the field itself, not what the form shows, and can give the format found
    // as well.
    QImage storedPicture(QByteArray* format = nullptr)
    {
        QBuffer buffer;
        buffer.setData(table->field("Pic").asBytes());
        QImageReader reader(&buffer);
        if (format)
            *format = reader.format();
        return reader.read();
    }

    // Members are destroyed from the last to the first: the form goes before the source and the
    // table it shows, the table before its database, and the folder after them all.
    TempFolder tmp;
    ScriptedMessages messages;
    std::unique_ptr<engine::Database> db;
    std::unique_ptr<engine::Table> table;
    engine::DataSource source;
    std::unique_ptr<TBlobForm> form;
};

// Loads an icon through the open button. The field must get a bitmap, not the icon's own bytes,
// and the form must remember the folder the file was taken from.
TEST_F(PictureViewer, AnIconLoadedIsStoredAsABitmapOfItsOwnSize)
{
    EXPECT_FALSE(form->openButton()->isEnabled()) << "nothing to load into before a field is chosen";
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    ASSERT_TRUE(form->openButton()->isEnabled());
    const QString icon = writeIcon(tmp, QStringLiteral("square.ico"));
    QStringList filters;
    // Stands in for the user in the file dialog: it notes the filters offered, selects the file,
    // and returns true as if the dialog had been accepted.
    form->runFileDialog = [&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        dialog.selectFile(icon);
        return true;
    };
    form->openButton()->click();

    EXPECT_EQ(filters, QStringList({QStringLiteral("Bitmap pictures (*.bmp)"), QStringLiteral("Icons (*.ico)")}));
    EXPECT_TRUE(table->isEditing()) << "the change waits for the main window's post";
    table->post();
    QByteArray format;
    const QImage stored = storedPicture(&format);
    EXPECT_EQ(format, "bmp");
    EXPECT_EQ(stored.size(), QSize(24, 16));
    EXPECT_EQ(form->image()->size(), QSize(24, 16)) << "the image takes the picture's size";
    EXPECT_EQ(form->dialogFolder(), tmp.path());
}

// The file's name passes the dialog's filter, so it is the decoding that fails. Afterwards the
// table must not even be in editing, and record 1 must still have its 40 x 20 picture.
TEST_F(PictureViewer, AFileThatIsNotAPictureIsToldAndChangesNothing)
{
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    const QString notes = tmp.writeFile(QStringLiteral("notes.bmp"), "no picture in here");
    form->runFileDialog = [&](QFileDialog& dialog) {
        dialog.selectFile(notes);
        return true;
    };
    toLanguage(Language::Ukrainian);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Перегляд графічних полів"));
    form->openButton()->click();

    ASSERT_EQ(messages.textos().size(), 1);
    // Only the beginning is compared, because the words in quotes come from the image reader.
    EXPECT_TRUE(messages.textos().constFirst().startsWith(QStringLiteral("Не можу завантажити файл.\rПовідомлення:\r\"")))
        << messages.textos().constFirst().toStdString();
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(storedPicture().size(), QSize(40, 20));
}

// The clipboard gives a good image, and the failure comes when it is turned into a bitmap. So the
// text is the one for writing, not the one for loading, and both the stored and the shown picture
// stay 40 x 20.
TEST_F(PictureViewer, APictureNoBitmapCanHoldIsToldAndStoresNothing)
{
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    toLanguage(Language::Ukrainian);
    QGuiApplication::clipboard()->setImage(tooWideForABitmap());
    form->pasteButton()->click();

    ASSERT_EQ(messages.textos().size(), 1);
    EXPECT_TRUE(messages.textos().constFirst().startsWith(QStringLiteral("Не можу записати файл.\rПовідомлення:\r\"")))
        << messages.textos().constFirst().toStdString();
    EXPECT_FALSE(table->isEditing());
    EXPECT_EQ(storedPicture().size(), QSize(40, 20));
    EXPECT_EQ(form->image()->picture().size(), QSize(40, 20));
}

// The same keys from the main block and from the number pad (which adds the keypad modifier).
class PictureViewerKeys : public PictureViewer, public testing::WithParamInterface<Qt::KeyboardModifier> {};

// Runs each test of the suite twice, with and without the keypad modifier, so that a shortcut
// compared with the exact modifiers would fail in the second run.
INSTANTIATE_TEST_SUITE_P(MainAndNumberPad, PictureViewerKeys, testing::Values(Qt::NoModifier, Qt::KeypadModifier));

// Ctrl+Insert copies the 40 x 20 picture of record 1, Shift+Insert puts it over the 4 x 4 one of
// record 2, and Shift+Delete cuts it again. The sizes differ so that each step can be seen in the
// form, in the table and on the clipboard.
TEST_P(PictureViewerKeys, APictureIsCopiedAndPastedThroughTheClipboardAndCut)
{
    const Qt::KeyboardModifiers pad = GetParam();
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    EXPECT_EQ(form->image()->size(), QSize(40, 20));
    QTest::keyClick(form.get(), Qt::Key_Insert, Qt::ControlModifier | pad);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 20));

    table->next();
    EXPECT_EQ(form->image()->size(), QSize(4, 4)) << "the viewer follows the record";
    QTest::keyClick(form.get(), Qt::Key_Insert, Qt::ShiftModifier | pad);
    table->post();
    EXPECT_EQ(storedPicture().size(), QSize(40, 20));
    // The blue picture was 4 x 4 and had no pixel (5, 5), so red here can come only from the
    // paste.
    EXPECT_EQ(storedPicture().pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(form->image()->size(), QSize(40, 20));

    // The clipboard still holds the same picture from the copy. It is emptied so that the 40 x 20
    // image found at the end must have been put there by the cut.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(form.get(), Qt::Key_Delete, Qt::ShiftModifier | pad);
    table->post();
    // A cut leaves the field null, which is what an empty picture field is.
    EXPECT_TRUE(table->field("Pic").isNull());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(40, 20));
}

// Notes is a Blob like Pic, so only decoding its words shows that it is no picture. The failed
// choice must leave the bound field, the entry shown in the list and the image all as they were.
TEST_F(PictureViewer, AFieldThatIsNotAPictureIsToldAndThePictureShownStays)
{
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    toLanguage(Language::Ukrainian);
    form->chooseField(QStringLiteral("Notes"));

    ASSERT_EQ(messages.textos().size(), 1);
    EXPECT_TRUE(messages.textos().constFirst().startsWith(QStringLiteral("Неправильний формат графіки.\rПовідомлення:\r\"")))
        << messages.textos().constFirst().toStdString();
    EXPECT_EQ(form->boundField(), QStringLiteral("Pic"));
    EXPECT_EQ(form->tableList()->currentText(), QStringLiteral("Pic"));
    EXPECT_EQ(form->image()->picture().size(), QSize(40, 20));
}

// Without a printer the button is off. A PDF job folder then serves as one, and the fitted print
// can be measured on the rendered page.
TEST_F(PictureViewer, WithNoPrinterPrintIsOffAndAFittedPictureFillsThePageWidth)
{
    // With a real printer installed the button would be on from the start, so the first
    // expectation could not hold.
    if (!printing::PrinterProvider::installedPrinters().isEmpty())
        GTEST_SKIP() << "this system has a printer";
    EXPECT_FALSE(form->printButton()->isEnabled());

    TempFolder jobs;
    printing::PrinterProvider::setPdfJobFolder(jobs.path());
    // The viewer is shown again so that it looks for printers anew; the button was set while there
    // was none.
    form->showViewer();
    ASSERT_TRUE(form->printButton()->isEnabled());
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    ModalScript script;
    script.then([&](QWidget*) {
        form->printDialog()->modeButton(1)->click();
        form->printDialog()->okButton()->click();
    });
    // Must come before the click, which does not return until the print dialog is closed.
    script.start();
    form->printButton()->click();
    EXPECT_TRUE(script.done());

    const QStringList printed = printing::PrinterProvider::pdfJobs(jobs.path());
    ASSERT_EQ(printed.size(), 1);
    const QImage page = renderPdfPage(printed.constFirst(), 1, 40);
    const QRect ink = inkBounds(page);
    EXPECT_GE(ink.width(), page.width() - 2) << "a wide picture fits the page's width";
    // The picture is 40 x 20, so the ink must be half as high as it is wide. Two pixels are
    // allowed for rounding: ink 300 wide may be 148 to 152 high.
    EXPECT_NEAR(ink.height(), ink.width() / 2, 2) << "with its proportions";
}

// The printer is taken away after the button was enabled, as may happen between showing the viewer
// and printing. The dialog still opens and is accepted, and only then is the lack of a printer
// told.
TEST_F(PictureViewer, APrintWhosePrinterIsGoneIsTold)
{
    if (!printing::PrinterProvider::installedPrinters().isEmpty())
        GTEST_SKIP() << "this system has a printer";
    TempFolder jobs;
    printing::PrinterProvider::setPdfJobFolder(jobs.path());
    form->showViewer();
    ASSERT_TRUE(form->printButton()->isEnabled());
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    // The viewer is not shown again after this, so its button stays on and can be clicked.
    printing::PrinterProvider::setPdfJobFolder({});
    ModalScript script;
    script.then([&](QWidget*) { form->printDialog()->okButton()->click(); });
    script.start();
    toLanguage(Language::Ukrainian);
    form->printButton()->click();
    EXPECT_TRUE(script.done());

    EXPECT_EQ(messages.textos(), QStringList({QStringLiteral("Не встановлено жодного принтера.")}));
}

// The first answer names the table's file in another folder and in capitals, and is still refused,
// so neither the folder nor the case of letters makes the name acceptable. The dialog then comes
// again, and the second answer is written.
TEST_F(PictureViewer, SavingProposesANewPictureFileAndRefusesTheTablesName)
{
    ASSERT_TRUE(form->chooseField(QStringLiteral("Pic")));
    const QString elsewhere = tmp.filePath(QStringLiteral("other"));
    QDir().mkpath(elsewhere);
    QStringList proposed;
    int asked = 0;
    form->runFileDialog = [&](QFileDialog& dialog) {
        proposed << typedName(&dialog);
        ++asked;
        // Answers by turn: the refused name, then a good one.
        if (asked == 1) {
            dialog.selectFile(elsewhere + QStringLiteral("/PHOTOS.DB"));
            return true;
        }
        if (asked == 2) {
            dialog.selectFile(elsewhere + QStringLiteral("/red.bmp"));
            return true;
        }
        // A further showing is cancelled, so the test ends instead of going round without end.
        return false;
    };
    form->saveButton()->click();

    EXPECT_EQ(proposed.value(0), QStringLiteral("Picture1"));
    // The one message belongs to the refused name; the good one is saved without a word.
    EXPECT_EQ(messages.textos(), QStringList({QStringLiteral("Table is busy.")}));
    QImageReader written(elsewhere + QStringLiteral("/red.bmp"));
    EXPECT_EQ(written.format(), "bmp");
    EXPECT_EQ(written.read().size(), QSize(40, 20));
}

// The main window over a table with one picture field among others.
class PictureViewerWindow : public ViewerFormTest {
protected:
    void SetUp() override
    {
        ViewerFormTest::SetUp();
        {
            // The inner block ends the life of this database and table before the main window
            // opens the same folder.
            auto db = makeFolder("data");
            db->createTable({"photos",
                             {{"Code", engine::FieldKind::LongInt, 0},
                              {"Name", engine::FieldKind::Alpha, 20},
                              {"Pic", engine::FieldKind::Blob, 0}},
                             {"Code"},
                             {}});
            engine::Table photos(*db, "photos");
            photos.open();
            photos.append();
            photos.field("Code").setValue(1);
            photos.field("Name").setValue(QStringLiteral("red"));
            photos.field("Pic").setValue(bitmapBytes(QSize(40, 20), Qt::red));
            photos.post();
        }
        makeForm();
        ASSERT_TRUE(form->OpeningBase(folder));
        form->setTableName("photos.db");
        ASSERT_TRUE(form->OpeningTable());
        viewer = qobject_cast<TBlobForm*>(form->blobForm());
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use viewer
        // without checking it.
        ASSERT_NE(viewer, nullptr);
    }

    TBlobForm* viewer = nullptr;
};

// Opens the viewer in two ways, by the action and by a double click on the grid's cell. In both,
// Pic is bound without a choice, as it is the only picture field of the table.
TEST_F(PictureViewerWindow, GraphicViewBindsTheOnlyPictureFieldAndADoubleClickOpensItToo)
{
    ASSERT_TRUE(action("NGraphicView")->isEnabled());
    action("NGraphicView")->trigger();
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->boundField(), QStringLiteral("Pic"));
    EXPECT_EQ(viewer->image()->size(), QSize(40, 20));
    EXPECT_TRUE(viewer->openButton()->isEnabled());
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Graphic fields view"));
    EXPECT_GE(viewer->minimumWidth(), 300);
    EXPECT_GE(viewer->minimumHeight(), 241);
    // Closed so that the visibility checked after the double click can come only from that click.
    viewer->close();

    auto* grid = form->findChild<DataGrid*>("DBGrid1");
    auto* model = qobject_cast<TableModel*>(grid->model());
    ASSERT_NE(model, nullptr);
    int column = -1;
    // The column is looked up through the model's own mapping to field indexes, so the test does
    // not depend on where the grid puts the field.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldIndexOfColumn(c) == form->table()->field("Pic").index())
            column = c;
    ASSERT_GE(column, 0);
    grid->setCurrentIndex(model->index(0, column));
    // The signal is emitted by hand for the current cell, so no mouse position has to be worked
    // out.
    emit grid->doubleClicked(grid->currentIndex());
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->boundField(), QStringLiteral("Pic"));
}

// Runs SQL on the query page and opens the viewer from there. It must take the query's data, not
// the open table's, which would show the same picture but let it be changed.
TEST_F(PictureViewerWindow, AQueryResultsPictureIsShownButNotChanged)
{
    form->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form->findChild<QWidget*>("TabSheet4"));
    form->findChild<QPlainTextEdit*>("Memo1")->setPlainText(QStringLiteral("SELECT Code, Pic FROM photos"));
    action("NExecute")->trigger();
    action("NGraphicView")->trigger();
    // Checked with ASSERT because the same picture of the table would satisfy the field and size
    // checks that follow.
    ASSERT_EQ(viewer->source(), FieldViewerForm::Source::Query);
    EXPECT_EQ(viewer->boundField(), QStringLiteral("Pic"));
    EXPECT_EQ(viewer->image()->size(), QSize(40, 20));
    EXPECT_TRUE(viewer->copyButton()->isEnabled());
    for (QToolButton* button : {viewer->openButton(), viewer->cutButton(), viewer->pasteButton()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

// The main window over a folder of Paradox files whose Bytes fields hold bytes but no pictures.
class PictureFieldsOfFiles : public ViewerFormTest {
protected:
    void SetUp() override
    {
        ViewerFormTest::SetUp();
        // Replaces the folder for the rest of the fixture: the window opens this one, with its two
        // Paradox tables.
        folder = tmp.filePath(QStringLiteral("files"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray raw("\x01\x02\x03\x04", 4);
        writeParadoxTable(QDir(folder).filePath(QStringLiteral("mixed.db")), QDir(folder).filePath(QStringLiteral("mixed.mb")),
                          {}, {{"Code", pxfLong, 4, 0}, {"Raw", pxfBytes, 4, 0}, {"Pic", pxfGraphic, 10, 0}}, 0, 866,
                          {engine::Record{qlonglong(1), raw, bitmapBytes(QSize(40, 20), Qt::red)}});
        // This table has no blob field, so no path for a blob file is given.
        writeParadoxTable(QDir(folder).filePath(QStringLiteral("raw.db")), {}, {},
                          {{"Code", pxfLong, 4, 0}, {"Raw", pxfBytes, 4, 0}}, 0, 866,
                          {engine::Record{qlonglong(1), raw}});
        makeForm();
        ASSERT_TRUE(form->OpeningBase(folder));
        viewer = qobject_cast<TBlobForm*>(form->blobForm());
        ASSERT_NE(viewer, nullptr);
    }
    // A failed assertion here ends only this function: the test is marked as failed but goes on.
    void openTable(const QString& name)
    {
        form->setTableName(name);
        ASSERT_TRUE(form->OpeningTable());
    }

    TBlobForm* viewer = nullptr;
};

// Raw and Pic both hold bytes, yet only Pic may be offered, first for the table and then for a
// query that selects both.
TEST_F(PictureFieldsOfFiles, OnlyPictureFieldsAreListedNotBytes)
{
    openTable(QStringLiteral("mixed.db"));
    EXPECT_EQ(viewer->tableFields(), QStringList({QStringLiteral("Pic")}));

    form->findChild<QTabWidget*>("PageControl1")->setCurrentWidget(form->findChild<QWidget*>("TabSheet4"));
    form->findChild<QPlainTextEdit*>("Memo1")->setPlainText(QStringLiteral("SELECT Code, Raw, Pic FROM mixed"));
    action("NExecute")->trigger();
    EXPECT_EQ(viewer->queryFields(), QStringList({QStringLiteral("Pic")}));
    EXPECT_TRUE(action("NGraphicView")->isEnabled());

    // The open table still has Pic, so the action going off here shows that it follows the query's
    // fields while the query page is in front.
    form->findChild<QPlainTextEdit*>("Memo1")->setPlainText(QStringLiteral("SELECT Code, Raw FROM mixed"));
    action("NExecute")->trigger();
    EXPECT_EQ(viewer->queryFields(), QStringList());
    EXPECT_FALSE(action("NGraphicView")->isEnabled());
}

// With no picture field the list is empty and the action is off. The double click is tried as
// well, since it reaches the viewer without the action.
TEST_F(PictureFieldsOfFiles, ATableOfBytesOnlyHasNoGraphicViewAndItsBytesOpenNoViewer)
{
    openTable(QStringLiteral("raw.db"));
    EXPECT_EQ(viewer->tableFields(), QStringList());
    EXPECT_FALSE(action("NGraphicView")->isEnabled());

    auto* grid = form->findChild<DataGrid*>("DBGrid1");
    auto* model = qobject_cast<TableModel*>(grid->model());
    ASSERT_NE(model, nullptr);
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldIndexOfColumn(c) == form->table()->field("Raw").index())
            column = c;
    // Without this a column that was not found would leave -1, an invalid index, and the viewer
    // would stay closed for the wrong reason.
    ASSERT_GE(column, 0);
    grid->setCurrentIndex(model->index(0, column));
    emit grid->doubleClicked(grid->currentIndex());
    EXPECT_FALSE(viewer->isVisible());
}
