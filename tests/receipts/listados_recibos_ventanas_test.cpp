// The receipt listings' dialogs offscreen: what they open with, what they print (read back with
// pdftotext and pdfinfo) and what they export.

#include "../printing/impresion_en_pdf.h"
#include "../printing/pdf_reader.h"
#include "core/ini_file.h"
#include "data/ajustes_impresion.h"
#include "data/globales.h"
#include "data/rutas.h"
#include "framework/db_date_edit.h"
#include "framework/window_registry.h"
#include "listados_fixture.h"
#include "printing/dialogo_exportacion.h"
#include "printing/informe.h"
#include "receipts/ui/dlgrecialuacti.h"
#include "receipts/ui/dlgrecicli.h"
#include "receipts/ui/registro_cobros.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Runs the dialogs over the receipts of ListadosFixture. A test that prints first puts a PDF
// writer in place of the dialog's print with imprimeEnPdf, then fills the edits, calls the click
// handler and reads the result back through impreso.
class ListadosVentanas : public ListadosFixture, protected ImpresionEnPdf {
protected:
    // The application object has to exist before any widget is built. The print settings are
    // global, so they go back to their defaults here, or a value changed by one test would reach
    // the next.
    void SetUp() override {
        guiApplication();
        ListadosFixture::SetUp();
        inicializarrutas(root.path());
        ajustesimpresion() = AjustesImpresion{};
        registraVentanasCobros();
        pdf = root.filePath("listado.pdf");
    }
    // The timer goes first: its callback refers to locals of the test body, which are gone by now.
    // Previews, registered windows and the session outlive a dialog and would otherwise leak into
    // the next test. The base fixture is taken down last.
    void TearDown() override {
        driver.reset();
        cierraVistasPrevias();
        ventanas::olvidaTodas();
        sesion() = EstadoSesion{};
        ListadosFixture::TearDown();
    }

    // The dialog prints into a PDF file; what was asked of the print is kept.
    void imprimeEnPdf(DialogoListadoRecibos& dialogo) { dialogo.imprimeInforme = ImpresionEnPdf::imprimeEnPdf(); }
    // Empty when nothing was printed, so a check on the text fails with a plain message instead of
    // trying to read a file that does not exist.
    QString impreso() { return QFile::exists(pdf) ? readPdfText(pdf).all() : QString(); }

    // Sets the texts directly, with no typing and no change of focus; tests about leaving an edit
    // use tecleaYSale instead.
    static void rango(DialogoListadoRecibos& d, const QString& desde, const QString& hasta) {
        d.desdefecha->setText(desde);
        d.hastafecha->setText(hasta);
    }

    // Each message shown so far as "<caption>: <text>", such as "Error: Profesor inexistente".
    // They accumulate through the test, so the counts checked later include earlier messages.
    QStringList textos() const { return user.textosConTitulo(); }

    // Whether the names show in this order in the text, each once.
    static bool enOrden(const QString& texto, const QStringList& nombres) {
        // Each search starts after the end of the previous name, so a name that only stands
        // earlier in the text counts as missing. The count covers the whole text, so a name
        // printed twice fails even when the order is right.
        qsizetype desde = 0;
        for (const QString& nombre : nombres) {
            const qsizetype en = texto.indexOf(nombre, desde);
            if (en < 0 || texto.count(nombre) != 1)
                return false;
            desde = en + nombre.size();
        }
        return true;
    }

    // A member so that TearDown can destroy it before the rest of the fixture goes.
    std::unique_ptr<QTimer> driver;
};

// The students of all the receipts in ListadosFixture. Keep both in step: a student missing here
// is not checked for being left out of a listing.
const QStringList kTodosLosAlumnos = {"ANA DOCE",     "EVA ONCE",       "JUAN TRECE",     "LUIS EFECTIVO",
                                      "ROSA CATORCE", "SIN PROFESOR",   "ALBA DICIEMBRE", "FEBRERO DIECISEIS"};

QStringList menos(const QStringList& todos, const QStringList& quitados) {
    QStringList resto;
    for (const QString& s : todos)
        if (!quitados.contains(s))
            resto << s;
    return resto;
}

TEST_F(ListadosVentanas, AreRegisteredForThePredefinedListings) {
    EXPECT_TRUE(ventanas::registrada("Tdlgrecicli"));
    EXPECT_TRUE(ventanas::registrada("Tdlgrecialuacti"));
}

TEST_F(ListadosVentanas, RecibosAlumnosOpensOnTodayEveryReceiptAndTheFirstAndLastTeachers) {
    Tdlgrecicli d;
    d.show();
    d.activateWindow();
    // Waits for the window to be active, since edits only get keyboard focus in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.windowTitle(), "Recibos - Alumnos");
    EXPECT_TRUE(d.desdefecha->text().isEmpty());
    EXPECT_EQ(d.hastafecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(d.fechaEmision->isChecked());
    EXPECT_TRUE(d.todos->isChecked());
    EXPECT_FALSE(d.domiciliados->isChecked());
    EXPECT_EQ(d.profe1->text() + " " + d.nprofe1->text(), "1 LUIS");
    EXPECT_EQ(d.profe2->text() + " " + d.nprofe2->text(), "4 ROSA");
    // Filling in the names of teachers 1 and 4 must leave the shared teacher table on its first
    // row, where the fixture put it.
    EXPECT_EQ(dm1()->dataset("prof").field("CODIGO").asInteger(), 1);
}

TEST_F(ListadosVentanas, TheTwoBoxesAreARadioPair) {
    Tdlgrecicli d;
    d.show();
    struct Paso {
        QCheckBox* pulsada;
        bool todos, domiciliados;
    };
    // Each box is clicked twice in a row. A plain check box would clear itself on the second
    // click; here the one already checked must stay checked, so that one of the two is always
    // chosen.
    for (const Paso& paso : {Paso{d.domiciliados, false, true}, Paso{d.domiciliados, false, true},
                             Paso{d.todos, true, false}, Paso{d.todos, true, false}}) {
        paso.pulsada->click();
        EXPECT_EQ(d.todos->isChecked(), paso.todos);
        EXPECT_EQ(d.domiciliados->isChecked(), paso.domiciliados);
    }
}

TEST_F(ListadosVentanas, JanuaryBankReceiptsOfTeachers1To3PrintInNumberOrderWithTheirTotal) {
    Tdlgrecicli d;
    imprimeEnPdf(d);
    rango(d, "01/01/2024", "31/01/2024");
    // The first teacher keeps its opening value of 1, which makes the range 1 to 3.
    d.profe2->setText("3");
    d.domiciliados->click();
    d.imprimirClick();

    ASSERT_EQ(impresiones, 1);
    // The replaced print keeps the output, printer and paper the dialog asked for, so they can be
    // checked without a real printer.
    EXPECT_EQ(salida, printing::SalidaInforme::SegunIniReleido);
    EXPECT_EQ(impresora, printing::ImpresoraInforme::Listados);
    EXPECT_EQ(papel, printing::PapelInforme::Listados);
    const QString texto = impreso();
    EXPECT_TRUE(texto.contains("Recibos de alumnos")) << texto.toStdString();
    for (const char* cabecera : {"NºRecibo", "Importe", "Emitido", "Fecha Vto", "Alumno", "E/B", "D/M", "Profesor"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(cabecera))) << cabecera;
    EXPECT_TRUE(enOrden(texto, {"EVA ONCE", "ANA DOCE", "JUAN TRECE"})) << texto.toStdString();
    for (const QString& fuera : menos(kTodosLosAlumnos, {"EVA ONCE", "ANA DOCE", "JUAN TRECE"}))
        EXPECT_FALSE(texto.contains(fuera)) << fuera.toStdString();
    // The row of A11 column by column: series, number, issued, due, student code, name, amount,
    // payment form, D/M and teacher. The gaps are matched with \s+ because the spacing in text
    // extracted from a PDF is not fixed.
    EXPECT_TRUE(texto.contains(QRegularExpression("A\\s+11\\s+20/01/2024\\s+05/02/2024\\s+00002\\s+EVA ONCE\\s+55,50\\s+B\\s+M\\s+3")))
        << texto.toStdString();
    // 40,00 + 55,50 + 1.200,25
    EXPECT_TRUE(texto.contains(QRegularExpression("Totales\\.\\.\\.\\s+1\\.295,75"))) << texto.toStdString();
    EXPECT_TRUE(user.service.messages().isEmpty()) << textos().join('\n').toStdString();
}

TEST_F(ListadosVentanas, TheDueDateChoiceAppliesTheRangeToTheDueDate) {
    Tdlgrecicli d;
    imprimeEnPdf(d);
    rango(d, "01/01/2024", "31/01/2024");
    d.profe2->setText("3");
    d.fechaVencimiento->click();
    d.imprimirClick();
    const QString texto = impreso();
    // A10 comes in because it is due on 05/01/2024, and A11 goes out because it is due on
    // 05/02/2024. B20 is there as the bank box was not clicked. The total is 45,00 + 40,00 +
    // 1.200,25 + 30,00.
    EXPECT_TRUE(enOrden(texto, {"ALBA DICIEMBRE", "ANA DOCE", "JUAN TRECE", "LUIS EFECTIVO"})) << texto.toStdString();
    EXPECT_FALSE(texto.contains("EVA ONCE"));
    EXPECT_TRUE(texto.contains(QRegularExpression("Totales\\.\\.\\.\\s+1\\.315,25"))) << texto.toStdString();
}

TEST_F(ListadosVentanas, AnEmptyFirstDateListsFromTheFirstReceipt) {
    Tdlgrecicli d;
    imprimeEnPdf(d);
    rango(d, "", "31/01/2024");
    d.imprimirClick();
    const QString texto = impreso();
    // The teachers stay at 1 to 4, so A14 is listed too, and B20 comes last because series goes
    // before number. A15 has no teacher and stays out even with the widest range.
    EXPECT_TRUE(enOrden(texto, {"ALBA DICIEMBRE", "EVA ONCE", "ANA DOCE", "JUAN TRECE", "ROSA CATORCE", "LUIS EFECTIVO"}))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("SIN PROFESOR"));
}

TEST_F(ListadosVentanas, NoRowsSaysSoInTheStopBoxAndPrintsNothing) {
    Tdlgrecicli d;
    imprimeEnPdf(d);
    rango(d, "01/01/2030", "31/01/2030");
    d.imprimirClick();
    EXPECT_EQ(impresiones, 0);
    ASSERT_EQ(user.service.messages().size(), 1);
    const MessageRequest& m = user.service.messages().front();
    EXPECT_EQ(m.text, "No hay información");
    EXPECT_EQ(m.caption, "Aviso");
    // The icon is that of an error although the caption reads "Aviso"; both are part of what is
    // expected.
    EXPECT_EQ(m.icon, MessageIcon::Error);
}

TEST_F(ListadosVentanas, ADateThatIsNoDateIsSaidAndNothingPrints) {
    Tdlgrecialuacti d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    imprimeEnPdf(d);
    tecleaYSale(d.desdefecha, "32/01/2024");
    d.imprimirClick();
    EXPECT_EQ(impresiones, 0);
    // Exactly one message for both steps: leaving the edit with a bad date and then asking to
    // print must not report it twice.
    EXPECT_EQ(textos(), QStringList{"Error: '32/01/2024' no es una fecha válida para Desde fecha: escríbala como dd/mm/aaaa."});
    EXPECT_TRUE(d.desdefecha->hasFocus());

    tecleaYSale(d.desdefecha, "01/01/2024");
    d.imprimirClick();
    EXPECT_EQ(impresiones, 1);
    // The last date was not touched and is still today, so the range runs from 01/01/2024 to the
    // present and takes in A14.
    EXPECT_TRUE(impreso().contains("ROSA CATORCE"));
}

// `que` becomes part of the test name, so it may hold only letters, digits and underscores.
// `ajustes` is the whole settings file and `milimetros` the page size expected from it.
struct PapelCaso {
    const char* que;
    const char* ajustes;
    QSizeF milimetros;
};

class PapelListado : public ListadosVentanas, public testing::WithParamInterface<PapelCaso> {};

TEST_P(PapelListado, IsThePaperOfTheSettingsFileAtThePrint) {
    // The file is written after SetUp has put the settings in memory back to their defaults, so
    // the custom and letter sizes can only come from reading it again.
    root.writeFile("config/pumbrel.ini", QByteArray(GetParam().ajustes));
    Tdlgrecicli d;
    imprimeEnPdf(d);
    rango(d, "01/01/2024", "31/01/2024");
    d.imprimirClick();
    const QSizeF pagina = pdfPageSize(pdf);
    // Half a millimetre of tolerance, about 1.4 points, absorbs the rounding of the page size in
    // the PDF.
    EXPECT_NEAR(pagina.width(), GetParam().milimetros.width(), 0.5);
    EXPECT_NEAR(pagina.height(), GetParam().milimetros.height(), 0.5);
}

// Custom paper without Ancho and Alto falls back to 210 x 297, which is A4.
INSTANTIATE_TEST_SUITE_P(
    Papeles, PapelListado,
    testing::Values(PapelCaso{"custom_without_sizes", "[Listados]\r\nPapel=2\r\n", {210, 297}},
                    PapelCaso{"custom", "[Listados]\r\nPapel=2\r\nAncho=150\r\nAlto=250\r\n", {150, 250}},
                    PapelCaso{"letter", "[Listados]\r\nPapel=1\r\n", {215.9, 279.4}}),
    [](const testing::TestParamInfo<PapelCaso>& info) { return std::string(info.param.que); });

TEST_F(ListadosVentanas, ATeacherCodeThatIsNotANumberIsAnUnknownTeacher) {
    Tdlgrecicli d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    tecleaYSale(d.profe1, "abc");
    EXPECT_EQ(textos(), QStringList{"Error: Profesor inexistente"});
    // A number that no teacher has gives the same message as text that is not a number, and is
    // reported again each time.
    tecleaYSale(d.profe1, "9");
    EXPECT_EQ(textos(), (QStringList{"Error: Profesor inexistente", "Error: Profesor inexistente"}));
    tecleaYSale(d.profe1, "2");
    EXPECT_EQ(d.nprofe1->text(), "MARÍA");
    // Still two: the valid code 2 fills in the name and adds no message.
    EXPECT_EQ(user.service.messages().size(), 2);

    // Printing without leaving the edit: the same message, and nothing printed.
    imprimeEnPdf(d);
    d.profe2->setText("3x");
    d.imprimirClick();
    EXPECT_EQ(impresiones, 0);
    EXPECT_EQ(textos().size(), 3);
    EXPECT_EQ(textos().last(), "Error: Profesor inexistente");
    // An empty teacher is refused at the print as well, with a fourth message; it does not mean
    // "no limit" as an empty first date does.
    d.profe2->clear();
    d.imprimirClick();
    EXPECT_EQ(impresiones, 0);
    EXPECT_EQ(textos().size(), 4);
}

TEST_F(ListadosVentanas, SeleccionPicksATeacher) {
    // Stands in for the teacher window: what is registered under this name runs on the click and
    // leaves the chosen code in the session, where the dialog picks it up.
    ventanas::registraSeleccion("Tbrwprof", [] { sesion().profesorseleccionado = 3; });
    Tdlgrecicli d;
    ASSERT_TRUE(d.bprof2->isEnabled());
    d.bprof2->click();
    EXPECT_EQ(d.profe2->text() + " " + d.nprofe2->text(), "3 PEDRO");

    // Now the window closes without a choice. The 3 of the earlier pick must not end up in the
    // first teacher, which keeps 1 LUIS.
    ventanas::registraSeleccion("Tbrwprof", [] {});
    d.bprof1->click();
    EXPECT_EQ(d.profe1->text() + " " + d.nprofe1->text(), "1 LUIS");
}

TEST_F(ListadosVentanas, ExportWritesTheRowsOfTheQuery) {
    Tdlgrecicli d;
    rango(d, "01/01/2024", "31/01/2024");
    d.profe2->setText("3");
    d.domiciliados->click();
    const QString csv = root.filePath("recibos.csv");
    bool visto = false;
    // The wait box lets events run while the query opens: the export dialog is waited for.
    driver = std::make_unique<QTimer>();
    driver->setInterval(10);
    // exportarClick does not return until the export dialog closes, so the timer works that dialog
    // from inside its event loop. Each tick does nothing until the active modal window is the
    // export dialog, which skips the wait box.
    QObject::connect(driver.get(), &QTimer::timeout, [&] {
        auto* exportacion = qobject_cast<printing::DialogoExportacion*>(QApplication::activeModalWidget());
        if (!exportacion)
            return;
        // Stopped before the clicks, since they may let events run and a further tick would go
        // through the dialog a second time.
        driver->stop();
        visto = true;
        EXPECT_EQ(exportacion->formatoElegido(), printing::FormatoExportacion::HojaCalculo);
        // Takes the place of the file chooser: checks the proposed name, made of the window title
        // and the extension of the chosen format, and answers with a path in the test folder.
        exportacion->eligeFichero = [&](QWidget*, const QString&, const QString& propuesto, const QString&) {
            EXPECT_EQ(QFileInfo(propuesto).fileName(), "Recibos - Alumnos.csv");
            return csv;
        };
        exportacion->eligeFormato(printing::FormatoExportacion::DelimitadoComas);
        exportacion->exportar->click();
        exportacion->salir->click();
    });
    driver->start();
    d.exportarClick();
    // Without this a dialog that never appeared would skip the checks inside the callback
    // unnoticed.
    ASSERT_TRUE(visto);
    const QByteArray bytes = root.readFile("recibos.csv");
    // The file starts with the three-byte UTF-8 mark, which mid(3) drops before the text is split.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lineas = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // The header and three rows: A11, A12 and A13.
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_EQ(lineas[0], "Nº,Factura,Cliente,Vto,Serie,Descripcion,Total,Pendiente,Fechafra,Prof,Eb,Remesa,Nomcli,Diario");
    // The amount is quoted because its decimal comma is also the delimiter. The two commas in a
    // row after B are the empty Remesa, and the leading 1 is the row number, not part of the
    // receipt.
    EXPECT_EQ(lineas[1], "1,11,00002,05/02/2024,A,ENERO 2024,\"55,5\",0,20/01/2024,3,B,,EVA ONCE,M");
    EXPECT_TRUE(lineas[3].startsWith("3,13,00003,31/01/2024,A,")) << lineas[3].toStdString();
}

TEST_F(ListadosVentanas, RecibosActividadesGroupsByFirstActivityWithGroupTotals) {
    Tdlgrecialuacti d;
    EXPECT_EQ(d.windowTitle(), "Recibos - Alumnos - Actividades");
    EXPECT_TRUE(d.desdefecha->text().isEmpty());
    EXPECT_EQ(d.hastafecha->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    imprimeEnPdf(d);
    rango(d, "01/01/2024", "31/01/2024");
    d.imprimirClick();
    const QString texto = impreso();
    EXPECT_TRUE(texto.contains("Recibos de alumnos por actividades")) << texto.toStdString();
    const QRegularExpression total("Total grupo actividad\\s+([0-9.,]+)");
    QStringList totales;
    for (auto it = total.globalMatch(texto); it.hasNext();)
        totales << it.next().captured(1);
    // No activity: 77,00. INGLÉS: 40,00 + 1.200,25 + 30,00 = 1.270,25. MÚSICA: 55,50 + 99,00 =
    // 154,50. The group without an activity comes first, and the three add up to the 1.501,75
    // checked below.
    EXPECT_EQ(totales, (QStringList{"77,00", "1.270,25", "154,50"})) << texto.toStdString();
    // enOrden wants each text once, so this also checks that an activity is printed once for its
    // group and not on every row. This listing has no teacher range, which is why SIN PROFESOR
    // appears.
    EXPECT_TRUE(enOrden(texto, {"SIN PROFESOR", "INGLÉS", "ANA DOCE", "JUAN TRECE", "LUIS EFECTIVO", "MÚSICA",
                                "EVA ONCE", "ROSA CATORCE"}))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression("Totales\\.\\.\\.\\s+1\\.501,75"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains("ALBA DICIEMBRE"));
}

TEST_F(ListadosVentanas, VisualizarOfTheSettingsFileChoosesThePreview) {
    root.writeFile("config/pumbrel.ini", "[Impresion]\r\nVisualizar=1\r\n");
    // Memory says no preview and the file says preview, so a preview shows that the file is read
    // again at the print.
    ajustesimpresion().visualizar = false;
    Tdlgrecialuacti d;
    rango(d, "01/01/2024", "31/01/2024");
    d.imprimirClick();
    int previews = 0;
    // The print is not replaced in this test, so the real preview opens as a window of its own and
    // is looked for among the top-level ones. TearDown closes it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<printing::PreviewWindow*>(w); preview && preview->isVisible())
            ++previews;
    EXPECT_EQ(previews, 1);
}

} // namespace
