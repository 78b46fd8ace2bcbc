#include "printing/preview_window.h"

#include "printing/page_painter.h"
#include "printing/report_output.h"

#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace printing {

namespace {

constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.5, 2.0};

} // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const RenderedDocument> document, QString printerName, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(std::move(document)), m_printerName(std::move(printerName))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vista previa - %1").arg(m_document->title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    buildToolBar(bar);
    layout->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel;
    m_scroll->setWidget(m_pageView);
    layout->addWidget(m_scroll, 1);
    resize(900, 1000);
    redraw();
}

void PreviewWindow::buildToolBar(QToolBar* bar)
{
    m_first = bar->addAction(QStringLiteral("|<"), this, &PreviewWindow::firstPage);
    m_first->setToolTip(QStringLiteral("Primera página"));
    m_previous = bar->addAction(QStringLiteral("<"), this, &PreviewWindow::previousPage);
    m_previous->setToolTip(QStringLiteral("Página anterior"));
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    m_next = bar->addAction(QStringLiteral(">"), this, &PreviewWindow::nextPage);
    m_next->setToolTip(QStringLiteral("Página siguiente"));
    m_last = bar->addAction(QStringLiteral(">|"), this, &PreviewWindow::lastPage);
    m_last->setToolTip(QStringLiteral("Última página"));
    bar->addSeparator();
    m_zoomBox = new QComboBox(bar);
    for (double step : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(qRound(step * 100)), step);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(1.0));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) { setZoom(m_zoomBox->itemData(index).toDouble()); });
    bar->addWidget(m_zoomBox);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Imprimir..."), this, &PreviewWindow::printWithDialog);
    bar->addAction(QStringLiteral("Guardar PDF..."), this, &PreviewWindow::saveWithDialog);
    bar->addAction(QStringLiteral("Cerrar"), this, &QWidget::close);
}

QString PreviewWindow::pageLabel() const
{
    return QStringLiteral("Página %1 de %2").arg(m_page).arg(pageCount());
}

void PreviewWindow::showPage(int page)
{
    const int wanted = qBound(1, page, qMax(1, pageCount()));
    if (wanted == m_page)
        return;
    m_page = wanted;
    redraw();
}

void PreviewWindow::setZoom(double zoom)
{
    m_zoom = qBound(0.1, zoom, 8.0);
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    redraw();
}

void PreviewWindow::redraw()
{
    m_pageLabel->setText(pageLabel());
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
    if (m_document->isEmpty())
        return;
    const double dpi = logicalDpiX() * m_zoom;
    const QSizeF mm = m_document->page.size();
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, m_document->pages[static_cast<size_t>(m_page - 1)]);
    painter.end();
    m_pageView->setPixmap(QPixmap::fromImage(image));
    m_pageView->resize(image.size());
}

void PreviewWindow::printWithDialog()
{
    const QString name = installedPrinterOrDefault(m_printerName);
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setPageLayout(pageLayoutOf(m_document->page));
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() == QDialog::Accepted)
        printDocument(*m_document, printer);
}

void PreviewWindow::saveWithDialog()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como PDF"),
                                                      folder + QLatin1Char('/') + m_document->title + QStringLiteral(".pdf"),
                                                      QStringLiteral("Documentos PDF (*.pdf)"));
    if (!file.isEmpty())
        saveAsPdf(file);
}

bool PreviewWindow::saveAsPdf(const QString& file) { return exportPdf(*m_document, file); }

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        break;
    case Qt::Key_PageUp:
        previousPage();
        break;
    case Qt::Key_Home:
        firstPage();
        break;
    case Qt::Key_End:
        lastPage();
        break;
    case Qt::Key_Plus:
        setZoom(m_zoom * 1.25);
        break;
    case Qt::Key_Minus:
        setZoom(m_zoom / 1.25);
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace printing
