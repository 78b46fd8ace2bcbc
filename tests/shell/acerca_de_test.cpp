// The about box, the licence viewer and the serial-port holder of the ticket printer.

#include "core/ini_file.h"
#include "shell/enlaces.h"
#include "shell/impresora_ticket.h"
#include "shell/ui/acerca_de.h"
#include "shell/ui/dispodlg.h"
#include "shell/ui/dlglicencia.h"
#include "shell/version_programa.h"
#include "support/gui_application.h"
#include "support/qt_printers.h"
#include "support/scripted_messages.h"
#include "support/temp_folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

TEST(AcercaDe, TheVersionIsTheFourNumbersJoinedByDots) {
    // The text opens with a space and the word Versión, then gives the four parts in order, so {4,
    // 0, 12, 7} becomes 4.0.12.7.
    EXPECT_EQ(textoVersion({4, 0, 12, 7}), " Versión 4.0.12.7");
    // An empty version gives an empty text, not the label with zeros after it.
    EXPECT_EQ(textoVersion({}), "");
}

TEST(AcercaDe, ShowsTheBuildsVersionAndTheExecutablesDate) {
    // Qt widgets need an application object before the first of them is built, so this call comes
    // before the form.
    guiApplication();
    TAboutForm acerca;
    // The pattern demands four numbers. Without it, the comparison below would also pass if
    // textoVersion() gave an empty text on both sides.
    EXPECT_TRUE(QRegularExpression("^ Versión \\d+\\.\\d+\\.\\d+\\.\\d+$").match(acerca.Version->text()).hasMatch())
        << acerca.Version->text().toStdString();
    EXPECT_EQ(acerca.Version->text(), textoVersion(versionPrograma()));
    // applicationFilePath() names the running test binary, so the expected date is that of this
    // file.
    const QDate fecha = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    EXPECT_EQ(acerca.Fecha->text(), "Fecha del ejecutable:  " + fecha.toString("dd/MM/yyyy"));
}

TEST(AcercaDe, DoubleClickingTheIconStartsThePresentationAndDoubleClickingItStopsIt) {
    guiApplication();
    TAboutForm acerca;
    acerca.show();
    // A child widget counts as visible only while its window is shown, so the form must be on
    // screen before the panel's visibility means anything.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&acerca));
    EXPECT_FALSE(acerca.panel->isVisible());
    QTest::mouseDClick(acerca.ProgramIcon, Qt::LeftButton);
    EXPECT_TRUE(acerca.panel->isVisible());
    EXPECT_TRUE(acerca.panel->enMarcha());
    // Equality with the form's rect() means that the panel starts at 0,0 of its parent and has the
    // form's full size. It then covers the icon, which is why the second double click goes to the
    // panel itself.
    EXPECT_EQ(acerca.panel->geometry(), acerca.rect());
    QTest::mouseDClick(acerca.panel, Qt::LeftButton);
    EXPECT_FALSE(acerca.panel->isVisible());
    EXPECT_FALSE(acerca.panel->enMarcha());
}

TEST(AcercaDe, TheProgramsNameOpensItsPageAndOkCloses) {
    guiApplication();
    TAboutForm acerca;
    QList<QUrl> abiertas;
    // The replacement records the address, so the test opens no browser.
    acerca.abreDireccion = [&abiertas](const QUrl& url) {
        abiertas << url;
        return true;
    };
    acerca.show();
    QTest::mouseClick(acerca.ProductName, Qt::LeftButton);
    // Comparing the whole list also proves that one click opens one address.
    EXPECT_EQ(abiertas, QList<QUrl>{paginaProducto(QCoreApplication::applicationDirPath())});
    QTest::mouseClick(acerca.OKButton, Qt::LeftButton);
    // A new dialog's result is Rejected, so Accepted shows that the button took the accepting
    // path.
    EXPECT_EQ(acerca.result(), QDialog::Accepted);
    EXPECT_FALSE(acerca.isVisible());
}

// Googletest builds a new fixture for each test, so neither files nor recorded messages pass from
// one to the next.
class Licencia : public testing::Test {
protected:
    void SetUp() override { guiApplication(); }
    TempFolder folder;
    ScriptedMessages user;
};

TEST_F(Licencia, WithoutTheFileTheViewerOpensEmptyAndPrintingSaysSoAgain) {
    Tdlglicencia licencia(Tdlglicencia::ficheroLicencia(folder.path()));
    // Printing must stop before a printer is chosen. ADD_FAILURE() notes the failure without
    // leaving the lambda, which still has to return a value.
    licencia.eligeImpresora = [](QPrinter&) {
        ADD_FAILURE() << "no printer is chosen without terms";
        return false;
    };
    EXPECT_TRUE(licencia.RichEdit1->toPlainText().isEmpty());
    QTest::mouseClick(licencia.Imprimir, Qt::LeftButton);
    // One message comes from opening the viewer and the other from the click on Imprimir.
    ASSERT_EQ(user.service.messages().size(), 2);
    for (const MessageRequest& m : user.service.messages())
        EXPECT_EQ(m.text, " No existe el archivo LICENCIA.HTML ");
}

TEST_F(Licencia, ShowsTheTermsAndPrintsThemUnderTheFilesPath) {
    // The file has to exist before the viewer is built, because the text is checked straight after
    // construction.
    const QString path = folder.writeFile("licencia.html", "<h2>Licencia de uso</h2><p>Condiciones de prueba.</p>");
    Tdlglicencia licencia(Tdlglicencia::ficheroLicencia(folder.path()));
    EXPECT_TRUE(licencia.RichEdit1->toPlainText().contains("Condiciones de prueba."));
    EXPECT_TRUE(licencia.RichEdit1->isReadOnly());
    const QString pdf = folder.filePath("licencia.pdf");
    QString titulo;
    // This takes the place of the printer choice. It notes the document name, which must already
    // be set by then, and sends the output to a PDF so that no printer is needed.
    licencia.eligeImpresora = [&](QPrinter& printer) {
        titulo = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    QTest::mouseClick(licencia.Imprimir, Qt::LeftButton);
    EXPECT_EQ(titulo, QFileInfo(path).absoluteFilePath());
    // QFileInfo gives size 0 for a file that does not exist, so this fails for a missing PDF as
    // well as for an empty one.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_TRUE(user.service.messages().isEmpty());
    QTest::mouseClick(licencia.Salir, Qt::LeftButton);
    EXPECT_FALSE(licencia.isVisible());
}

TEST(ImpresoraTicket, APortNumberNamesTheSystemsSerialLine) {
#ifdef Q_OS_WIN
    EXPECT_EQ(nombrePuertoSerie("3"), "COM3");
#else
    // Port numbers count from one and ttyS lines from zero, so port 3 is ttyS2.
    EXPECT_EQ(nombrePuertoSerie("1"), "ttyS0");
    EXPECT_EQ(nombrePuertoSerie("3"), "ttyS2");
#endif
    // A name that is not a number passes through unchanged.
    EXPECT_EQ(nombrePuertoSerie("ttyUSB0"), "ttyUSB0");
}

// [Impresora Ticket] and the ticket port it leaves, from a port set to 1200 bauds, 7 data bits
// and 2 stop bits.
struct CasoTicket {
    // The whole text of the ini file. An empty one has no printer section, and the port must then
    // keep its earlier values.
    const char* ajustes;
    const char* puerto;
    int baudios;
    QSerialPort::DataBits datos;
    QSerialPort::StopBits parada;
};

class Ticket : public testing::TestWithParam<CasoTicket> {};

TEST_P(Ticket, TheSettingsApplyOnlyTheValuesThePrinterUses) {
    guiApplication();
    TempFolder folder;
    ScriptedMessages user;
    const CasoTicket& caso = GetParam();
    Tdispodlg holder;
    // These starting values differ from the QSerialPort defaults of 9600 bauds, 8 data bits and 1
    // stop bit, so a case that expects those proves that they were applied.
    holder.ticket->setPortName("anterior");
    holder.ticket->setBaudRate(1200);
    holder.ticket->setDataBits(QSerialPort::Data7);
    holder.ticket->setStopBits(QSerialPort::TwoStop);
    const IniFile ini(folder.writeFile("pumbrel.ini", caso.ajustes));
    const bool abierto = holder.aplicaImpresoraTicket(ImpresoraTicket::lee(ini));
    EXPECT_EQ(holder.ticket->portName(), caso.puerto);
    EXPECT_EQ(holder.ticket->baudRate(), caso.baudios);
    EXPECT_EQ(holder.ticket->dataBits(), caso.datos);
    EXPECT_EQ(holder.ticket->stopBits(), caso.parada);
    if (*caso.ajustes) {
        EXPECT_FALSE(abierto); // no such device: the program goes on without ticket printer
    }
    EXPECT_FALSE(holder.ticket->isOpen());
    EXPECT_TRUE(user.service.messages().isEmpty());
    // The flow control does not depend on the settings: it must hold even in the case with an
    // empty ini file.
    EXPECT_EQ(holder.ticket->flowControl(), QSerialPort::HardwareControl);
    EXPECT_EQ(holder.visor->flowControl(), QSerialPort::NoFlowControl);
    EXPECT_EQ(holder.cajon->flowControl(), QSerialPort::NoFlowControl);
}

// In the third case the port name is taken but 4800 bauds is not, so the rate stays at 1200. Its 7
// data bits and 2 stop bits equal the starting values, so the rate is what tells the two outcomes
// apart.
INSTANTIATE_TEST_SUITE_P(
    Dispodlg, Ticket,
    testing::Values(
        CasoTicket{"", "anterior", 1200, QSerialPort::Data7, QSerialPort::TwoStop},
        CasoTicket{"[Impresora Ticket]\nPort=pumbrel-sin-puerto\nBaud=9600\nData bits=8\nStop bits=1\nParity=N\n",
                   "pumbrel-sin-puerto", 9600, QSerialPort::Data8, QSerialPort::OneStop},
        CasoTicket{"[Impresora Ticket]\nPort=pumbrel-sin-puerto\nBaud=4800\nData bits=7\nStop bits=2\n",
                   "pumbrel-sin-puerto", 1200, QSerialPort::Data7, QSerialPort::TwoStop}));

} // namespace
