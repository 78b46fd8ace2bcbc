// The bank returns window: a returns file read into the work table (or refused whole, the table
// then as it was), the returns selected and processed one by one with the letter and the receipt
// for the student, and the list of the file.

#include "../printing/pdf_reader.h"
#include "data/ajustes_impresion.h"
#include "data/calc_rules.h"
#include "data/rutas.h"
#include "devoluciones_fixture.h"
#include "framework/data_grid.h"
#include "printing/informe.h"
#include "printing/plantillas_por_defecto.h"
#include "receipts/ui/dlgdevol1.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Works the bank returns window from the chosen file to the printed paper. The fixture replaces
// the window's open dialog and its two printing hooks, so a test writes a file, clicks the buttons
// and reads the text of the resulting PDF. Reading fills the work table, selecting marks rows of
// it, and processing acts on the marked rows against the collections of the course. Messages pile
// up in the shared user object, so tests note how many there were before the step they check.
class VentanaDevoluciones : public DevolucionesFixture {
protected:
    void SetUp() override {
        guiApplication();
        DevolucionesFixture::SetUp();
        registerCalcRules();
        inicializarrutas(root.path());
        // The print settings are global; resetting them stops a test from inheriting those of an
        // earlier one.
        ajustesimpresion() = AjustesImpresion{};
        printing::instalaPlantillasPorDefecto();
        engine::Table& params = dm1()->dataset("params");
        params.edit();
        // The company's name is printed in the letter, where a test looks for it.
        params.field("NOMBRE").setValue("ACADEMIA SOL");
        params.post();
        ventana = std::make_unique<Tdlgdevol1>();
        // Stands in for the printer: exports the template to PDF and keeps its text. The result of
        // the export goes back to the window, as a real print would report it.
        ventana->imprimePlantilla = [this](const printing::ImpresionPlantilla& peticion) {
            // Numbered by the prints so far, so a second print in the same test does not overwrite
            // the first.
            const QString pdf = root.filePath(QStringLiteral("impreso%1.pdf").arg(impresos.size()));
            const bool hecho = printing::exportaPlantillaPdf(peticion, pdf);
            impresos << std::pair{peticion.plantilla, hecho ? readPdfText(pdf).all() : QString()};
            return hecho;
        };
        ventana->imprimeInforme = [this](printing::Informe& informe, const printing::ImpresionPlantilla& peticion) {
            const QString pdf = root.filePath("listado.pdf");
            const bool hecho = printing::exportaInformePdf(informe, peticion, pdf);
            listado = hecho ? readPdfText(pdf).all() : QString();
            return hecho;
        };
        muestraActiva(*ventana);
    }
    void TearDown() override {
        // The window works on the tables of the fixture, so it goes before they are taken down.
        ventana.reset();
        DevolucionesFixture::TearDown();
    }

    // The file chosen in the open dialog.
    void lee(const QByteArray& contenido) {
        const QString ruta = root.filePath(QStringLiteral("devol%1.txt").arg(++leidos));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        // Closed before the click, so that the whole content is on disk when the window reads it.
        f.close();
        // The path is captured by value because the window keeps this function after lee has
        // returned.
        ventana->abrir = [ruta](QWidget*) { return ruta; };
        ventana->bcaja->click();
    }
    QStringList enTabla() {
        // A table object of its own, so walking the rows does not move the window's current row.
        engine::Table tmpdevol(trabajo(), "tmpdevol");
        return filas(tmpdevol, {"Socio", "Recibo", "Importe"});
    }
    QStringList mensajesDesde(qsizetype desde) const { return user.textos().mid(desde); }

    std::unique_ptr<Tdlgdevol1> ventana;
    QList<std::pair<QString, QString>> impresos; // template and the text printed
    QString listado;
    int leidos = 0;
};

// Built once at start-up, before a fixture exists; it only joins text, so it needs none.
const QByteArray kDevolucionA123 = registro569("001234", "ANA PUIG", "0000123456", "050326", "A123");

TEST_F(VentanaDevoluciones, AFileIsReadIntoTheListWithItsReturnDate) {
    lee(ficheroDevoluciones({registro519("160326"), kDevolucionA123,
                 registro569("004321", "LUIS ROCA", "0000005000", "050326", "A124")}));

    EXPECT_EQ(enTabla(), (QStringList{"001234 | A123 | 1234.56", "004321 | A124 | 50"}));
    EXPECT_EQ(ventana->mfecha->date(), QDate(2026, 3, 16));
    EXPECT_TRUE(ventana->mfic->text().endsWith("devol1.txt"));
    EXPECT_EQ(ventana->DBGrid1->model()->rowCount(), 2);
}

TEST_F(VentanaDevoluciones, AMalformedFileIsRefusedAndTheListStays) {
    lee(ficheroDevoluciones({kDevolucionA123}));
    const QString nombre = ventana->mfic->text();
    const qsizetype vistos = user.textos().size();

    // The first record is good and only the second is cut, yet A124 must not reach the list: the
    // file is checked whole before the table is replaced.
    lee(ficheroDevoluciones({registro569("004321", "LUIS ROCA", "0000005000", "050326", "A124"), kDevolucionA123.left(100)}));

    EXPECT_EQ(mensajesDesde(vistos), QStringList{"Fichero de devoluciones no válido, línea 2: el registro de devolución "
                                                 "tiene 100 caracteres y debe tener al menos 114"});
    EXPECT_EQ(enTabla(), QStringList{"001234 | A123 | 1234.56"});
    // The name shown still belongs to the file whose returns are listed.
    EXPECT_EQ(ventana->mfic->text(), nombre);
}

TEST_F(VentanaDevoluciones, ProcessingAReturnPrintsTheLetterWithTheReceiptAndAmount) {
    lee(ficheroDevoluciones({registro519("160326"), kDevolucionA123}));
    // The letter is left ticked as the window opens, so exactly one print is expected.
    ventana->mrecibo->setChecked(false);
    ventana->todos->click();
    ASSERT_EQ(ventana->seleccion().size(), 1);

    ventana->Button2->click();

    EXPECT_EQ(filas("pendientea.DB", {"Serie", "Factura", "Descripcion", "Pendiente"}),
              QStringList{"F | 123 | DEVOLUCION RECIBO Nº 123 | 1234.56"});
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Remesa"}), (QStringList{"123 | 0", "124 | 7"}));
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0].first, "CARTADEVOL.QR2");
    const QString carta = impresos[0].second;
    for (const char* visto : {"A123", "1.234,56", "05/03/2026", "ANA PUIG", "C. Mayor, 1", "25001", "ACADEMIA SOL"})
        EXPECT_TRUE(carta.contains(QString::fromUtf8(visto))) << visto << "\n" << carta.toStdString();
    // A brace in the text would mean a field of the template was left unfilled.
    EXPECT_FALSE(carta.contains("{")) << carta.toStdString();
    // Processed rows do not stay selected, so a second click does not send them again.
    EXPECT_TRUE(ventana->seleccion().isEmpty());
}

TEST_F(VentanaDevoluciones, ReturnsThatDoNotFitAreNamedAndTheOthersGoOn) {
    // One cent more than the collection of 1234.56, so this return is refused while the next one
    // fits.
    lee(ficheroDevoluciones({registro569("001234", "ANA PUIG", "0000123457", "050326", "A123"),
                 registro569("004321", "LUIS ROCA", "0000005000", "050326", "A124")}));
    ventana->mcarta->setChecked(false);
    ventana->mrecibo->setChecked(false);
    ventana->todos->click();
    const qsizetype vistos = user.textos().size();

    ventana->Button2->click();

    // The refusal is told when it happens and the count comes at the end; it counts only the
    // returns carried out, 1 of 2.
    EXPECT_EQ(mensajesDesde(vistos), (QStringList{"Recibo A123 importe no coincide", "Devoluciones procesadas: 1"}));
    EXPECT_EQ(filas("pendientea.DB", {"Serie", "Factura", "Cliente"}), QStringList{"F | 124 | 004321"});

    // The same return again: its collection is gone.
    ventana->todos->click();
    ventana->Button2->click();
    // Processed rows stay in the list, so both are selected again. A123 is refused once more for
    // its amount, which is why this looks for one message among several.
    EXPECT_TRUE(mensajesDesde(vistos).contains("Recibo A124 no encontrado en cobros"));
    EXPECT_EQ(columna("pendientea.DB", "Factura"), QStringList{"124"});
}

TEST_F(VentanaDevoluciones, TheReturnedReceiptPrintsThroughTheCompanysTemplate) {
    lee(ficheroDevoluciones({kDevolucionA123}));
    ventana->mcarta->setChecked(false);
    ventana->nuevo->click();
    const qsizetype vistos = user.textos().size();

    ventana->Button2->click();
    // The missing template is told first, and nothing is printed.
    EXPECT_EQ(mensajesDesde(vistos).value(0), "No hay ninguna plantilla configurada");
    EXPECT_TRUE(impresos.isEmpty());

    // Puts the collection back, because the return processed above has taken it away.
    cobro("001234", "A", 123, 1234.56, 7, QDate(2026, 3, 5)); // remitted again and returned again
    engine::Table& params = dm1()->dataset("params");
    params.edit();
    params.field("Precibo").setValue("recibo.qr2");
    params.post();
    // Has to be selected again, since processing empties the selection.
    ventana->nuevo->click();
    ventana->Button2->click();
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_EQ(impresos[0].first, "recibo.qr2");
    EXPECT_TRUE(impresos[0].second.contains("PIANO")) << impresos[0].second.toStdString();
    // The receipts table is shared with the rest of the program; a range left on it would hide the
    // other receipts.
    EXPECT_FALSE(dm1()->dataset("pena").hasRange());
}

TEST_F(VentanaDevoluciones, SelectingAndUnselectingRows) {
    lee(ficheroDevoluciones({kDevolucionA123, registro569("004321", "LUIS ROCA", "0000005000", "050326", "A124")}));
    // Moves the window's own table, since the select and unselect buttons act on its current row.
    ventana->devoluciones().last();
    ventana->nuevo->click();
    ventana->devoluciones().first();
    ventana->nuevo->click();
    EXPECT_EQ(ventana->seleccion().size(), 2);
    ventana->borrar->click(); // the first, current
    EXPECT_EQ(ventana->seleccion().size(), 1);
    ventana->ninguno->click();
    EXPECT_TRUE(ventana->seleccion().isEmpty());
    // With nothing selected the button only says so.
    ventana->Button2->click();
    EXPECT_EQ(user.textos().last(), "No hay devoluciones seleccionadas");
}

TEST_F(VentanaDevoluciones, TheListShowsEveryReturnOfTheFile) {
    lee(ficheroDevoluciones({registro519("160326"), kDevolucionA123,
                 registro569("004321", "LUIS ROCA", "0000005000", "050326", "A124")}));
    ventana->Button3->click();
    // The texts include the total of the list, 1.234,56 + 50,00 = 1.284,56, and the date taken
    // from the "519" line.
    for (const char* visto : {"LISTADO DE DEVOLUCIONES", "FECHA DEVOLUCIÓN: 16/03/2026", "ANA PUIG", "LUIS ROCA",
                              "1.234,56", "50,00", "1.284,56", "004321"})
        EXPECT_TRUE(listado.contains(QString::fromUtf8(visto))) << visto << "\n" << listado.toStdString();
}

} // namespace
