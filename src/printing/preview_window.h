#pragma once

#include "printing/rendered_document.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QAction;
class QToolBar;

namespace printing {

// The preview of laid-out pages: a window of its own (not modal) with page navigation, zoom,
// printing through the print dialog and saving as PDF. It is freed when closed.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(std::shared_ptr<const RenderedDocument> document, QString printerName, QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // from 1
    int pageCount() const { return m_document->pageCount(); }
    double zoom() const { return m_zoom; }
    QString pageLabel() const;
    const RenderedDocument& document() const { return *m_document; }

public Q_SLOTS:
    void showPage(int page);
    void setZoom(double zoom); // 1 = actual size
    void firstPage() { showPage(1); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(pageCount()); }
    void printWithDialog();
    void saveWithDialog();
    bool saveAsPdf(const QString& file);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolBar(QToolBar* bar);
    void redraw();

    std::shared_ptr<const RenderedDocument> m_document;
    QString m_printerName;
    int m_page = 1;
    double m_zoom = 1;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageView = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
};

} // namespace printing
