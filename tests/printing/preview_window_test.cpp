/*
 * Lays out a document of three pages and drives a preview window over it, calling the window's
 * methods directly and reading back its page label, page number and pixmaps. It then saves the
 * document from the window and reads the PDF with poppler, so the file is checked apart from the
 * preview's own state. The navigation steps depend on one another: each starts from the page where
 * the last one stopped.
 */
#include "printing/preview_window.h"
#include "printing_fixture.h"
#include "support/qt_printers.h"
#include "template_builders.h"

#include <QLabel>

namespace {

using namespace printing;

class Preview : public PrintingFixture {
protected:
    // Three bands of 200 mm: one per page, each saying its page.
    static std::shared_ptr<const RenderedDocument> threePages()
    {
        // One component serves the three bands, because {pagina} is replaced during layout: the
        // copies print Hoja 1, Hoja 2 and Hoja 3.
        const Component sheet = build::systemData("Hoja {pagina}", QRectF(0, 0, 100, 10));
        // Two bands would need 400 mm, more than the 277 mm between the margins of an A4 page, so
        // each one after the first starts a new page.
        Informe informe(build::report(QStringLiteral("Tres hojas"),
                                      {build::band(BandKind::Detail, "primera", 200, {sheet}),
                                       build::band(BandKind::Child, "segunda", 200, {sheet}, {}, "primera"),
                                       build::band(BandKind::Summary, "tercera", 200, {sheet})}));
        // The Informe ends here, while the shared document goes on being used by the test and the
        // window.
        return informe.prepara();
    }
};

TEST_F(Preview, NavigatesZoomsAndSaves)
{
    const auto document = threePages();
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), 3);
    PreviewWindow window(document, QString());
    // The window lives on the stack, so Qt must not delete it when it closes.
    window.setAttribute(Qt::WA_DeleteOnClose, false);

    EXPECT_EQ(window.pageLabel(), QStringLiteral("Página 1 de 3"));
    window.nextPage();
    window.nextPage();
    // Goes from page 3 to nowhere: the third step must stay on the last page, just as
    // previousPage() below must stay on the first.
    window.nextPage();
    EXPECT_EQ(window.pageLabel(), QStringLiteral("Página 3 de 3"));
    window.firstPage();
    window.previousPage();
    EXPECT_EQ(window.currentPage(), 1);
    window.lastPage();
    EXPECT_EQ(window.currentPage(), 3);

    // Other labels may hold no picture and count as width 0, so the widest pixmap is taken as the
    // page's.
    auto pageWidth = [&] {
        int widest = 0;
        for (const QLabel* label : window.findChildren<QLabel*>())
            widest = qMax(widest, label->pixmap().width());
        return widest;
    };
    const int actualSize = pageWidth();
    window.setZoom(2);
    // Twice the width measured before zooming, give or take two pixels of rounding.
    EXPECT_NEAR(pageWidth(), 2 * actualSize, 2);

    const QString pdf = root.filePath("vista.pdf");
    ASSERT_TRUE(window.saveAsPdf(pdf));
    const PdfText text = readPdfText(pdf);
    ASSERT_EQ(text.pageCount(), 3);
    for (int page = 0; page < 3; ++page)
        EXPECT_TRUE(text.pages[page].contains(QStringLiteral("Hoja %1").arg(page + 1))) << text.pages[page].toStdString();
}

} // namespace
