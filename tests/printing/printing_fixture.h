#pragma once

#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "pdf_reader.h"
#include "printing/informe.h"
#include "printing/preview_window.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"

#include <QApplication>

// A course with its data modules, the program's folders (and so "REPORT") inside the test's
// temporary folder, and the default print settings.
class PrintingFixture : public CourseFixture {
protected:
    void SetUp() override
    {
        guiApplication();
        CourseFixture::SetUp();
        inicializarrutas(root.path());
        QDir().mkpath(rutas().dirinformes);
        ajustesimpresion() = AjustesImpresion{};
    }

    void TearDown() override
    {
        for (printing::PreviewWindow* window : openPreviews())
            delete window;
        CourseFixture::TearDown();
    }

    // The report laid out, written to a PDF and read back; no pages when nothing was written.
    PdfText printed(printing::Informe& informe)
    {
        const QString pdf = root.filePath(QStringLiteral("salida.pdf"));
        QFile::remove(pdf);
        if (!informe.exportaPdf(pdf))
            return {};
        return readPdfText(pdf);
    }

    static std::vector<printing::PreviewWindow*> openPreviews()
    {
        std::vector<printing::PreviewWindow*> windows;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<printing::PreviewWindow*>(widget))
                windows.push_back(preview);
        return windows;
    }
};
