/*
 * Keeps a report model for the open table and runs the builder dialog on it. rebuildReport derives
 * the model from the table and the grid's current layout, freeReport drops it, and both then
 * update the menu command and button. The dialog works on m_report through a plain pointer, so the
 * report must outlive the dialog's run, up to clearReport.
 */
#include "framework/data_grid.h"
#include "viewer/ui/main_window.h"
#include "viewer/ui/tcol_prop_form.h"
#include "viewer/ui/trep_form.h"
#include "viewer/viewer_table.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

void TForm1::createReportForms() {
    // Made first, because the report form takes it as an argument.
    m_colPropForm = new TColPropForm(this);
    m_repForm = new TRepForm(m_colPropForm, this);
    const auto help = [this](const QString &topic) {
        if (openHelp)
            openHelp(topic);
    };
    m_colPropForm->openHelp = help;
    m_repForm->openHelp = help;
    m_repForm->openPreview = [this] {
        if (m_report)
            showReportPreview(*m_report, m_repForm->sketch());
    };
}

void TForm1::buildReportCommands() {
    m_reportsBuilder = m_menus.data->addAction(QString());
    m_reportsBuilder->setObjectName(QStringLiteral("NReportsBuilder"));
    connect(m_reportsBuilder, &QAction::triggered, this, &TForm1::NReportsBuilderClick);
    connect(RepBtn, &QToolButton::clicked, this, &TForm1::NReportsBuilderClick);
    showReportCommands();
}

void TForm1::relabelReportCommands() {
    m_reportsBuilder->setText(tr("&Reports Builder..."));
}

// The builder works on the open table's report, and not from the Queries page.
void TForm1::showReportCommands() {
    // Allows calls made before buildReportCommands has created the action.
    if (!m_reportsBuilder)
        return;
    const bool enabled =
        m_report && m_table && m_table->active() && PageControl1->currentWidget() != TabSheet4;
    m_reportsBuilder->setEnabled(enabled);
    RepBtn->setEnabled(enabled);
}

void TForm1::rebuildReport() {
    m_report = std::make_unique<viewer::TRprt>(
        viewer::reportOfTable(m_tableName, *m_table, DBGrid1->currentLayout(), m_pixelsPerMmX));
    showReportCommands();
}

void TForm1::freeReport() {
    m_report.reset();
    showReportCommands();
}

void TForm1::NReportsBuilderClick() {
    if (!m_report || !m_table || !m_table->active())
        return;
    // The record is remembered and the controls are cut off, so moves through the table during the
    // dialog do not show in the grid. The position is restored before the controls are enabled
    // again.
    std::optional<engine::Bookmark> record = m_table->bookmark();
    m_table->disableControls();
    m_repForm->setReport(m_report.get(), m_pixelsPerMmX, m_pixelsPerMmY);
    m_repForm->exec();
    m_repForm->clearReport();
    SetBM(m_table.get(), record);
    m_table->enableControls();
}
