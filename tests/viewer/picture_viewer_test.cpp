#include "modal_script.h"
#include "support/temp_folder.h"
#include "viewer/paradox_format.h"
#include "viewer/picture_field.h"
#include "viewer/viewer_database.h"
#include "viewer/ui/tblob_prn_form.h"
#include "viewer_window_test.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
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
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            icon.setPixel(x, y, qRgb(255, 0, 0));
    return icon;
}

QString writeIcon(const TempFolder& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    QImageWriter writer(path, "ico");
    EXPECT_TRUE(writer.write(redSquareIcon())) << writer.errorString().toStdString();
    return path;
}

// The bytes read back by the image reader alone, with the format it found.
QImage readBack(const QByteArray& bytes, QByteArray* format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    *format = reader.format();
    return reader.read();
}

} // namespace

TEST(PictureField, AnIconIsStoredAsABitmapOfItsOwnSizeOnWhite)
{
    TempFolder folder;
    const PictureRead icon = readPictureFile(writeIcon(folder, QStringLiteral("square.ico")));
    ASSERT_TRUE(icon.ok()) << icon.error.toStdString();

    QByteArray format;
    const QImage stored = readBack(pictureFieldBytes(icon.image), &format);
    EXPECT_EQ(format, "bmp");
    EXPECT_EQ(stored.size(), QSize(24, 16));
    EXPECT_EQ(stored.pixel(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(stored.pixel(20, 12), qRgb(255, 255, 255)) << "the transparent part is drawn on white";
}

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
    const PictureRead wrong = readPictureFile(folder.writeFile(QStringLiteral("notes.bmp"), "not a bitmap"));
    EXPECT_FALSE(wrong.ok());
}

TEST(PictureField, APictureIsWrittenAsABitmapFileOrTheWritersErrorIsGiven)
{
    TempFolder folder;
    const QString path = folder.filePath(QStringLiteral("picture.bmp"));
    EXPECT_EQ(writePictureFile(redSquareIcon(), path), QString());
    QByteArray format;
    const QImage written = readBack(folder.readFile(QStringLiteral("picture.bmp")), &format);
    EXPECT_EQ(format, "bmp");
    EXPECT_EQ(written.size(), QSize(24, 16));

    EXPECT_NE(writePictureFile(redSquareIcon(), folder.filePath(QStringLiteral("no/such/folder/p.bmp"))), QString());
}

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

TEST(PictureField, AParadoxGraphicShowsItsPictureAndItsTableStaysReadOnly)
{
    TempFolder folder;
    QByteArray bitmap;
    {
        QBuffer buffer(&bitmap);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "bmp").write(redSquareIcon().convertToFormat(QImage::Format_RGB32)));
    }
    // The field's data: the picture's 8-byte header (its second word the picture's length), then
    // the picture.
    QByteArray graphic(8, '\0');
    qToLittleEndian<quint32>(quint32(bitmap.size()), graphic.data() + 4);
    graphic += bitmap;
    const QString table = folder.filePath(QStringLiteral("photos.db"));
    writeParadoxTable(table, folder.filePath(QStringLiteral("photos.mb")), {},
                      {{"Code", pxfLong, 4, 0}, {"Pic", pxfGraphic, 10, 0}}, 0, 866,
                      {engine::Record{qlonglong(1), graphic}});

    ParadoxFormat format(table, OpenOptions{});
    EXPECT_NE(format.describe().readOnlyReason, QString())
        << "the header's first word is not known, so pictures are not written back";
    std::vector<QByteArray> pictures;
    format.readRows([&](engine::Record& row) { pictures.push_back(row.value(1).toByteArray()); });
    ASSERT_EQ(pictures.size(), 1u);
    const PictureRead shown = decodePicture(pictures.front());
    ASSERT_TRUE(shown.ok()) << shown.error.toStdString();
    EXPECT_EQ(shown.image.size(), QSize(24, 16));
}

class PicturePrintDialog : public ViewerWindowTest {
protected:
    // Shows the dialog modally and lets `step` act in it; the dialog's result.
    bool run(const std::function<void()>& step)
    {
        ModalScript script;
        script.then([&](QWidget*) { step(); });
        script.start();
        dialog.exec();
        EXPECT_TRUE(script.done());
        return dialog.okPressed();
    }

    TBlobPrnForm dialog;
};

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
        dialog.modeButton(2)->setFocus();
        QTest::keyClick(dialog.modeButton(2), Qt::Key_Return);
    }));
    EXPECT_EQ(dialog.scaleMode(), 1) << "Enter on a mode is OK, not a choice";
}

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
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }));
    EXPECT_EQ(topics, QStringList({QStringLiteral("FieldOp"), QStringLiteral("FieldOp")}));
}
