/*
 * Builds the about box and its scrolling presentation. The dialog watches two labels through an
 * event filter: a double click on the icon stretches the hidden panel over the box and starts it,
 * and releasing the mouse on the name opens the product page through the replaceable
 * abreDireccion. Once started, the panel runs by itself: a timer advances an offset and asks for a
 * repaint, and paintEvent derives the text's position from that offset until a double click on the
 * panel stops it.
 */
#include "shell/ui/acerca_de.h"

#include "shell/enlaces.h"
#include "shell/ui/cinta.h"
#include "shell/version_programa.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kPresentacion = QStringLiteral(
    "Pumbrel 2014\n\nGestión de academias\n\n"
    "Alumnos, profesores, grupos y actividades.\n\n"
    "Cuotas y recibos mensuales, cobros en caja\ny remesas de domiciliaciones.\n\n"
    "Caja, compras, albaranes y facturas.\n\n"
    "Informes, cartas y etiquetas.\n\n"
    "Copias de seguridad con Divivi.");

constexpr int kColoresDegradado = 64;

} // namespace

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , abreDireccion([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setWindowTitle(QStringLiteral("Acerca de"));
    auto* grid = new QGridLayout(this);
    ProgramIcon = new QLabel(this);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(Cinta::icono(QStringLiteral("Pumbrel"), QColor(52, 101, 164)).pixmap(48, 48));
    ProgramIcon->setCursor(Qt::PointingHandCursor);
    ProgramIcon->setToolTip(QStringLiteral("Doble clic: presentación"));
    ProductName = new QLabel(QStringLiteral("Pumbrel 2014 - Gestión de academias"), this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setCursor(Qt::PointingHandCursor);
    QFont font = ProductName->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    ProductName->setFont(font);
    Version = new QLabel(textoVersion(versionPrograma()), this);
    Version->setObjectName(QStringLiteral("Version"));
    // The date shown is the executable file's last modification, read from disk when the box is
    // built.
    const QDateTime fechaPrograma = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    Fecha = new QLabel(QStringLiteral("Fecha del ejecutable:  ") + fechaPrograma.date().toString(QStringLiteral("dd/MM/yyyy")), this);
    Fecha->setObjectName(QStringLiteral("Fecha"));
    auto* contacto = new QLabel(QStringLiteral("Ayuda y soporte: menú Utilidades, \"Ayuda Pumbrel\".\n"
                                               "Pulse sobre el nombre del programa para abrir su página."),
                                this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ProgramIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(Version, 1, 1);
    grid->addWidget(Fecha, 2, 1);
    grid->addWidget(contacto, 3, 1);
    grid->addWidget(OKButton, 4, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    // The panel stays out of the grid, because it has to cover the other widgets instead of taking
    // a cell among them. It hides itself until inicia().
    panel = new PanelPresentacion(this);
    // QLabel has no signal for a double click or for the pointer entering, so the dialog filters
    // the labels' events.
    ProgramIcon->installEventFilter(this);
    ProductName->installEventFilter(this);
    // The size hint decides the height; the width is at least 420 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

TAboutForm::~TAboutForm() = default;

bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ProgramIcon && event->type() == QEvent::MouseButtonDblClick) {
        // The geometry is set at each start, as no layout keeps the panel the size of the box.
        panel->setGeometry(rect());
        panel->inicia();
        return true;
    }
    if (watched == ProductName) {
        // These cases act without consuming the event, which still goes on to the base class
        // below.
        switch (event->type()) {
        case QEvent::Enter:
            ProductName->setForegroundRole(QPalette::Highlight);
            break;
        case QEvent::Leave:
            ProductName->setForegroundRole(QPalette::WindowText);
            break;
        case QEvent::MouseButtonRelease:
            abreDireccion(paginaProducto(QCoreApplication::applicationDirPath()));
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

PanelPresentacion::PanelPresentacion(QWidget* parent) : QWidget(parent), m_paso(new QTimer(this))
{
    setObjectName(QStringLiteral("panel"));
    // One pixel every 40 ms makes about 25 pixels a second.
    m_paso->setInterval(40);
    connect(m_paso, &QTimer::timeout, this, [this] {
        ++m_desplazamiento;
        update();
    });
    hide();
}

void PanelPresentacion::inicia()
{
    // Each start begins with the text just below the bottom edge. raise() is needed to put the
    // panel over its sibling widgets.
    m_desplazamiento = 0;
    raise();
    show();
    m_paso->start();
}

void PanelPresentacion::detiene()
{
    m_paso->stop();
    hide();
}

bool PanelPresentacion::enMarcha() const { return m_paso->isActive(); }

void PanelPresentacion::mouseDoubleClickEvent(QMouseEvent* event)
{
    detiene();
    // An accepted event is not passed on to the dialog underneath.
    event->accept();
}

void PanelPresentacion::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // 64 bands from grey at the top to silver at the bottom.
    const QColor gris(128, 128, 128);
    const QColor plata(192, 192, 192);
    for (int i = 0; i < kColoresDegradado; ++i) {
        // Dividing by 63 and not 64 lets the last band reach silver exactly: from 128 to 192, band
        // 0 gives 128, band 32 gives 160 and band 63 gives 192.
        const auto mezcla = [i](int a, int b) { return a + (b - a) * i / (kColoresDegradado - 1); };
        const QColor banda(mezcla(gris.red(), plata.red()), mezcla(gris.green(), plata.green()), mezcla(gris.blue(), plata.blue()));
        const int top = height() * i / kColoresDegradado;
        // The height is the next band's top minus this one's, so rounding leaves no gaps: at 100
        // pixels, band 0 covers row 0 and band 1 covers rows 1 and 2.
        painter.fillRect(0, top, width(), height() * (i + 1) / kColoresDegradado - top, banda);
    }
    // Measured with the same width and flags as the drawing below, so that the wrapping agrees;
    // the 10000 only leaves ample height.
    const QRect texto = painter.boundingRect(QRect(0, 0, width(), 10000), Qt::AlignHCenter | Qt::TextWordWrap, kPresentacion);
    const int recorrido = height() + texto.height();
    // With a panel of 300 and a text of 500 the cycle is 800 steps: y goes from 300 down to -499,
    // when the text is all but gone, and then starts again at 300.
    const int y = height() - (m_desplazamiento % recorrido);
    painter.setPen(QColor(16, 32, 74));
    painter.drawText(QRect(0, y, width(), texto.height()), Qt::AlignHCenter | Qt::TextWordWrap, kPresentacion);
}
