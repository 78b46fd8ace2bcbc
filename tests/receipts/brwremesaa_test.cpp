// The remittance upkeep window: the remittance typed, cancelling it or deleting one of its
// collections behind the confirmation and the delete password, changing an amount, printing its
// list, and the popup menu.

#include "../printing/pdf_reader.h"
#include "csb_lector.h"
#include "data/rutas.h"
#include "data/clave_borrado.h"
#include "data/globales.h"
#include "framework/data_grid.h"
#include "framework/margin_menu.h"
#include "framework/window_registry.h"
#include "framework/db_edit.h"
#include "printing/informe.h"
#include "receipts/ui/brwremesaa.h"
#include "receipts/ui/dlgeditremesa.h"
#include "receipts/ui/registro_cobros.h"
#include "remesa_hecha_fixture.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Drives the remittance window through its own actions and edits, then compares the course tables,
// the messages shown and the files written with what each step should leave. The tests start from
// remittance 7, which holds receipts 1, 2 and 6, beside one collection outside it. Answers to the
// confirmation and the password are queued before an action is triggered, because the action uses
// them up while it runs. The window's table cursor is shared with the tests, so a locate picks the
// row that deleting or editing acts on. Writing a bank file needs both the bank data and a
// remittance number beforehand.
class VentanaRemesas : public RemesaHechaFixture {
protected:
    void SetUp() override {
        guiApplication();
        RemesaHechaFixture::SetUp();
        // The delete password is stored before the window exists; the tests that cancel or delete
        // answer the prompt with this same word, or with another one to be refused.
        ASSERT_TRUE(guardaclaveborrado("secreta"));
        registraVentanasCobros();
        ventana = std::make_unique<Tbrwremesaa>(OpcionesVentana{QStringLiteral("Mantenimiento remesa"), false});
        muestraActiva(*ventana);
    }
    void TearDown() override {
        // The driver's timer goes first so that it cannot fire on a window being destroyed, and
        // the window goes before the base fixture takes down the data it shows.
        driver.reset();
        ventana.reset();
        ventanas::olvidaTodas();
        RemesaHechaFixture::TearDown();
    }

    void remesa(const QString& numero) { tecleaYSale(ventana->factura, numero); }
    // The academy's bank as picking it fills the boxes, and the file's name.
    void datosBanco(const QString& nombreFichero) {
        // Sends the bank files to the test's own folder, the one ficherosCsb and contenido look
        // in; it has to be set before the file action runs.
        rutas().dirremesas = carpeta();
        // Opens the bank data panel; the boxes are then filled directly, without picking a bank
        // from a list.
        ventana->generar->trigger();
        const std::pair<QLineEdit*, const char*> valores[] = {
            {ventana->codentidad, "2100"}, {ventana->codoficina, "0418"}, {ventana->coddc, "45"},
            {ventana->codccc, "0200051332"}, {ventana->vtitular, "ACADEMIA SOL"}, {ventana->vnif, "B85626240"},
            {ventana->nomentidad, "LA CAIXA"}, {ventana->sord, "002"}, {ventana->spres, "001"}};
        for (const auto& [edit, valor] : valores)
            edit->setText(QString::fromUtf8(valor));
        ventana->fichero->setText(nombreFichero);
        // Both file formats write this day as 201226, day, month and two-digit year, which is what
        // the tests look for.
        ventana->fechapresenta->setDate(QDate(2026, 12, 20));
    }
    // The CSB files of the remittances folder (the remittance's own SEPA file aside).
    QStringList ficherosCsb() const { return QDir(carpeta()).entryList({"remesa7*"}, QDir::Files); }
    // A file that cannot be opened gives an empty array, so a missing file and an empty one look
    // alike here.
    QByteArray contenido(const QString& nombre) const {
        QFile f(QDir(carpeta()).filePath(nombre));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lists the rows as receipt/remittance, such as "2/7", by walking the window's own cursor. Any
    // row located earlier is lost, so a test that needs a given row must locate it after this
    // call.
    QStringList mostrados() {
        QStringList lista;
        engine::Table& t = ventana->cobros();
        for (t.first(); !t.eof(); t.next())
            lista << t.field("Factura").asString() + "/" + t.field("Remesa").asString();
        // Leaves the cursor on the first row rather than past the end, so a field read straight
        // after the call belongs to that row.
        t.first();
        return lista;
    }
    // Takes the messages added since a count noted earlier. In a password test the confirmation is
    // at index 0 and the refusal at index 1.
    QStringList mensajesDesde(qsizetype desde) const { return user.textos().mid(desde); }

    std::unique_ptr<Tbrwremesaa> ventana;
    std::unique_ptr<QTimer> driver;
};

TEST_F(VentanaRemesas, TheRemittanceTypedShowsItsCollectionsAndZeroOrNothingShowsAll) {
    EXPECT_EQ(mostrados(), (QStringList{"1/0", "1/7", "2/7", "6/7"})); // in the order of the remittances
    remesa("7");
    // The window reports the number as an optional: 7 when typed, and no value once 0 is typed.
    EXPECT_EQ(ventana->remesa(), 7);
    EXPECT_EQ(mostrados(), (QStringList{"1/7", "2/7", "6/7"}));
    EXPECT_EQ(ventana->cobros().field("nomcli").asString(), "MÚSICA PÉREZ");
    remesa("0");
    EXPECT_EQ(ventana->remesa(), std::nullopt);
    EXPECT_EQ(mostrados().size(), 4);
    remesa("7");
    ventana->btodos->trigger();
    // Showing all the remittances also puts the edit back to 0, so the number on screen and the
    // filter agree.
    EXPECT_EQ(ventana->factura->text(), "0");
    EXPECT_EQ(mostrados().size(), 4);
}

TEST_F(VentanaRemesas, CancellingTheRemittanceAsksConfirmationAndThePassword) {
    remesa("7");
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queuePromptAnswer({true, "secreta"});

    ventana->suprimirr->trigger();

    EXPECT_EQ(user.service.prompts().value(0).caption, "Contraseña");
    EXPECT_FALSE(columna("cobrosa.db", "Remesa").contains("7"));
    EXPECT_FALSE(columna("caixa", "Remesa").contains("7"));
    // The pattern keeps the charges whose receipt is 1, 2 or 6. Each comes back with its full
    // amount open again: 10, 20.5 and 12, which add up to the remittance's 42.5.
    EXPECT_EQ(filas("pendientea.DB", {"Factura", "Diario", "Total", "Pendiente"}).filter(QRegularExpression("^[126] \\|")),
              (QStringList{"1 | M | 10 | 10", "2 | M | 20.5 | 20.5", "6 | M | 12 | 12"}));
    // Every remittance shows afterwards.
    EXPECT_EQ(ventana->factura->text(), "0");
    // The collection with remittance 0 stays, since cancelling takes away just the rows of
    // remittance 7.
    EXPECT_EQ(mostrados(), QStringList{"1/0"});
}

TEST_F(VentanaRemesas, AWrongPasswordCancelsNothingAndSaysSo) {
    remesa("7");
    // A snapshot of the tables taken before the action; comparing it afterwards also catches a
    // change to a table the test does not name.
    const QStringList antes = todo();
    const qsizetype vistos = user.textos().size();
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queuePromptAnswer({true, "otra"});

    ventana->suprimirr->trigger();

    EXPECT_EQ(todo(), antes);
    EXPECT_EQ(mensajesDesde(vistos).value(1), " Contraseña no es correcta ");
}

TEST_F(VentanaRemesas, WithEveryRemittanceShownNothingIsCancelledOrDeleted) {
    const QStringList antes = todo();
    ventana->suprimirr->trigger();
    ventana->borrar->trigger();
    // No question and no password prompt may appear: both actions have to stop before asking, not
    // after a refused answer.
    EXPECT_TRUE(user.service.messages().isEmpty());
    EXPECT_TRUE(user.service.prompts().isEmpty());
    EXPECT_EQ(todo(), antes);
}

TEST_F(VentanaRemesas, DeletingOneCollectionGivesItsChargeBack) {
    remesa("7");
    // Deleting acts on the row under the cursor, so receipt 2 must be current before the action is
    // triggered.
    ASSERT_TRUE(ventana->cobros().locate("Factura", 2));
    user.service.queueAnswer(MessageButton::Yes);
    user.service.queuePromptAnswer({true, "secreta"});

    ventana->borrar->trigger();

    EXPECT_EQ(mostrados(), (QStringList{"1/7", "6/7"}));
    EXPECT_EQ(filas("caixa", {"Numero", "Remesa"}).filter(" | 7"), (QStringList{"1 | 7", "6 | 7"}));
    // The deleted collection's 20.5 is an open charge again, while receipts 1 and 6 keep their
    // collection and cash rows.
    EXPECT_EQ(filas("pendientea.DB", {"Serie", "Factura", "Pendiente"}).filter("A | 2 |"), QStringList{"A | 2 | 20.5"});
}

TEST_F(VentanaRemesas, AnAmountEditedGoesToItsCashRowToo) {
    remesa("7");
    ASSERT_TRUE(ventana->cobros().locate("Factura", 6));
    // The action blocks while its dialog is open, so the checks and typing are handed over to run
    // inside it.
    conDialogo<Tdlgeditremesa>(driver, ventana->editar, [](Tdlgeditremesa& d) {
        EXPECT_FALSE(d.remesa->isEnabled());
        EXPECT_FALSE(d.nomcli->isEnabled());
        EXPECT_TRUE(d.importe->hasFocus());
        // Selecting the old amount first makes the typed text replace it instead of being added to
        // it.
        d.importe->selectAll();
        QTest::keyClicks(d.importe, "11,5");
        d.aceptar()->click();
    });

    // Receipt 6 is the third row of the file, although the window, ordered by remittance, shows it
    // fourth. The typed "11,5" is stored as 11.5.
    EXPECT_EQ(filas("cobrosa.db", {"Factura", "Importe"}).value(2), "6 | 11.5");
    EXPECT_EQ(filas("caixa", {"Numero", "Debe", "Remesa"}).filter("6 | "), QStringList{"6 | 11.5 | 7"});
}

TEST_F(VentanaRemesas, TheListOfTheRemittanceCarriesItsCollectionsAndTotal) {
    const QString pdf = root.filePath("remesa.pdf");
    // Replaces the window's printing step with an export to a PDF that can be read back; the path
    // is captured by reference and outlives the window's use of it in this test.
    ventana->imprimeInforme = [&pdf](printing::Informe& informe, const printing::ImpresionPlantilla& peticion) {
        return printing::exportaInformePdf(informe, peticion, pdf);
    };
    ventana->imprimir->trigger();
    EXPECT_EQ(user.textos(), QStringList{"Indique el número de remesa"});
    EXPECT_FALSE(QFile::exists(pdf));

    remesa("7");
    ventana->imprimir->trigger();

    const QString texto = readPdfText(pdf).all();
    // The total 42,50 is 10 + 20.5 + 12, and 20,50 is receipt 2 alone; amounts are printed with a
    // decimal comma.
    for (const char* visto : {"REMESA Nº 7", "ENTIDAD:", "Vencimiento", "TOTAL REMESA", "42,50", "20,50", "MÚSICA PÉREZ"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(visto))) << visto << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("40,00")) << "the cash collection is not in the remittance";
}

TEST_F(VentanaRemesas, ThePopupOffersOnlyWhatItDoes) {
    QStringList activos;
    QStringList inactivos;
    // Splits the entries by whether they are enabled, keeping menu order. The texts must match
    // exactly, including the space that ends "Ver cobros ".
    for (QAction* a : ventana->popup->actions())
        if (!a->isSeparator())
            (a->isEnabled() ? activos : inactivos) << a->text();
    EXPECT_EQ(activos, (QStringList{"Suprimir", "Salir"}));
    EXPECT_EQ(inactivos, (QStringList{"Nuevo", "Editar", "Cobrar", "Ver cobros "}));
}

TEST_F(VentanaRemesas, AFileNeedsTheBankDataAndARemittance) {
    ventana->hacerdisco->trigger();
    EXPECT_EQ(user.textos(), QStringList{" Introduzca datos bancarios, cif y titular "});
    datosBanco("remesa7.c19");
    EXPECT_TRUE(ventana->datosBancarios->isVisible());
    ventana->hacerdisco->trigger(); // every remittance shows
    // The bank data is checked before the remittance, so this second message appears once the
    // boxes are filled.
    EXPECT_EQ(user.textos().value(1), "Indique el número de remesa");
    EXPECT_EQ(ficherosCsb(), QStringList());
}

TEST_F(VentanaRemesas, TheRemittanceIsWrittenOnceAsACuaderno19File) {
    datosBanco("remesa7.c19");
    remesa("7");

    ventana->hacerdisco->trigger();

    const FicheroCsbLeido leido = leeFicheroCsb(contenido("remesa7.c19"), CuadernoCsb::C19);
    EXPECT_EQ(leido.defectos, QStringList());
    EXPECT_EQ(leido.nifPresentador, "B85626240");
    EXPECT_EQ(leido.fechaCargo, "201226");
    ASSERT_EQ(leido.adeudos.size(), 3);
    QStringList referencias;
    for (const AdeudoCsbLeido& a : leido.adeudos)
        referencias << a.referencia + " " + a.referenciaInterna + " " + a.importeTexto;
    // The first part is the student's code and the second the receipt's series and number; student
    // A1 and receipt A1 merely look the same. Amounts are cents padded to ten digits, so 20.5
    // becomes 0000002050, and the three add up to 4250.
    EXPECT_EQ(referencias, (QStringList{"A1 A1 0000001000", "A1 A2 0000002050", "A1 A6 0000001200"}));
    EXPECT_EQ(leido.totalGeneral, 4250);
    EXPECT_TRUE(user.textos().value(0).startsWith("Doc.Ordenante: B85626240")) << user.textos().value(0).toStdString();

    // A second run with the same data must be refused and must leave the single file already
    // written.
    ventana->hacerdisco->trigger();
    EXPECT_EQ(user.textos().value(1), " Remesa ya generada ");
    EXPECT_EQ(ficherosCsb(), QStringList{"remesa7.c19"});
}

TEST_F(VentanaRemesas, Cuaderno58IsDueOnThePresentationDate) {
    datosBanco("remesa7.c58");
    ventana->norma58->setChecked(true);
    remesa("7");

    ventana->hacerdisco->trigger();

    const FicheroCsbLeido leido = leeFicheroCsb(contenido("remesa7.c58"), CuadernoCsb::C58);
    EXPECT_EQ(leido.defectos, QStringList());
    // The presenter's suffix comes from spres and the orderer's from sord; the two boxes hold
    // different values so that a swap would show.
    EXPECT_EQ(leido.sufijoPresentador, "001");
    EXPECT_EQ(leido.sufijoOrdenante, "002");
    ASSERT_EQ(leido.adeudos.size(), 3);
    EXPECT_EQ(leido.adeudos[0].vencimiento, "201226");
}

TEST_F(VentanaRemesas, AFileWithFaultsIsNotWrittenAndTheFaultsAreListedByStudent) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    ASSERT_TRUE(alumnos.locate("Codigo", "A1"));
    alumnos.edit();
    // Check digits 99 do not match the account, so the student's charges cannot go into the file.
    alumnos.field("DC").setValue("99");
    alumnos.post();
    datosBanco("remesa7.c19");
    remesa("7");

    ventana->hacerdisco->trigger();

    const QString mensaje = user.textos().value(0);
    EXPECT_TRUE(mensaje.startsWith("No se ha generado el fichero de la remesa Nº 7:\nAlumno A1 MÚSICA PÉREZ, recibo A1: "))
        << mensaje.toStdString();
    // The three collections belong to the same student, and the fault is listed once for each
    // receipt.
    EXPECT_EQ(mensaje.count("Alumno A1"), 3);
    EXPECT_EQ(ficherosCsb(), QStringList());

    // Once mended, the file can be written from the same window.
    alumnos.edit();
    // No new locate is made, so this relies on the failed attempt having left the cursor on
    // student A1.
    alumnos.field("DC").setValue("45");
    alumnos.post();
    // The refused attempt must not count as generated, or this run would end in the message that
    // the remittance was already made.
    ventana->hacerdisco->trigger();
    EXPECT_EQ(ficherosCsb(), QStringList{"remesa7.c19"});
}

TEST_F(VentanaRemesas, AFileNameWithAFolderIsRefusedWithItsReason) {
    datosBanco("../fuera.c19");
    remesa("7");
    ventana->hacerdisco->trigger();
    EXPECT_TRUE(user.textos().value(0).contains("no es válido")) << user.textos().value(0).toStdString();
    EXPECT_EQ(ficherosCsb(), QStringList());
    // ficherosCsb would not see this file, which has another name and would lie one folder up, so
    // it is looked for on its own.
    EXPECT_FALSE(QFile::exists(root.filePath("fuera.c19")));
}

} // namespace
