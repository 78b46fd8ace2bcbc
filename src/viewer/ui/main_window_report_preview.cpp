#include "viewer/report_model.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/trep_view_form.h"

#include <QApplication>

void TForm1::showReportPreview(const viewer::TRprt& report, const viewer::ReportSketch& sketch)
{
    if (!m_table || !m_table->active())
        return;
    // Over the window that asked for it (the report builder), in that window's state.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = this;
    TRepViewForm preview(report, sketch, *m_table, *PrnForm, owner);
    preview.setWindowState(owner->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    preview.openHelp = [this](const QString& topic) {
        if (openHelp)
            openHelp(topic);
    };
    preview.exec();
}
