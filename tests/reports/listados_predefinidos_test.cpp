// The predefined listings: the rows the shared folder starts with, the tree that runs their codes,
// and the range dialog that prints a listing form or exports the rows (read back with pdfinfo,
// pdftotext and a plain reading of the CSV file).

#include "../printing/pdf_reader.h"
#include "../printing/template_builders.h"
#include "data/ajustes_impresion.h"
#include "data/listados_predefinidos.h"
#include "data/rutas.h"
#include "engine/table.h"
#include "printing/dialogo_exportacion.h"
#include "printing/formularios_listado.h"
#include "printing/informe.h"
#include "reports/acciones_listados.h"
#include "reports/ui/dlginformes.h"
#include "reports/ui/dlgreport.h"
#include "reports/ui/fondo_greenbar.h"
#include "support/ventanas_fixture.h"

#include <QComboBox>
#include <QtEndian>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// The fixture for these tests: it fills the shared database with the predefined rows before a
// test, and keeps what a registered form was given, so a test can drive a dialog and then compare
// the printed codes and the print request.
class ListadosPredefinidos : public VentanasFixture {
protected:
    void SetUp() override {
        VentanasFixture::SetUp();
        // The settings are reached through a reference that outlives the fixture, so they go back
        // to their defaults here. Otherwise the printer or paper of one test could reach the next.
        ajustesimpresion() = AjustesImpresion{};
        anadeListadosPredefinidos(session.database(kAliasComun));
    }
    void TearDown() override {
        // Registered forms hold lambdas that capture this fixture or a test's locals. They must be
        // forgotten before those objects go, or a later print would call into dead memory.
        printing::formulariosListado::olvidaTodos();
        VentanasFixture::TearDown();
    }

    // Adds a student with only a code and a name, the two fields the range dialog shows at each
    // end.
    static void alumno(const QString& codigo, const QString& nombre) {
        add(dm1()->dataset("alumnos"), {{"Codigo", codigo}, {"Nombre", nombre}});
    }
    // Codes and names in different orders: by name JUAN (00003), LUIS (00001), MARTA (00002).
    static void tresAlumnos() {
        alumno("00001", "LUIS");
        alumno("00002", "MARTA");
        alumno("00003", "JUAN");
    }

    // A form that keeps the codes of the rows it is given, and the request.
    void registraFormulario(const QString& nombre) {
        // The lambda captures this, so it is valid only while the fixture lives; TearDown drops
        // it. Returning true reports the print as done.
        printing::formulariosListado::registra(nombre, [this](const printing::ListadoAImprimir& listado) {
            ++impresiones;
            peticion = listado.peticion;
            // Only the rows of the last print are kept, while impresiones goes on counting across
            // prints.
            listados.clear();
            // The walk starts where the cursor stands, with no call to first(), so the dialog has
            // to hand over the rows already on the first one.
            for (engine::Cursor* datos = listado.datos; !datos->eof(); datos->next())
                listados << datos->field("Codigo").asString();
            return true;
        });
    }

    // Joins the four edits as "code name - code name". With all four empty the result is two
    // spaces, a dash and two spaces, which is the text the test without students expects.
    static QString rango(const Tdlgreport& d) {
        return d.cprimero->text() + " " + d.nprimero->text() + " - " + d.cultimo->text() + " " + d.nultimo->text();
    }

    // Counts the calls to the form. A value of 0 is how a test proves that nothing was printed.
    int impresiones = 0;
    printing::ImpresionPlantilla peticion;
    QStringList listados;
};

// Walks the shared rows and checks that each code leads to an action and each PADRE to a group
// title, then compares the whole set of codes. The last part proves that a second fill leaves a
// table that already has rows alone.
TEST_F(ListadosPredefinidos, AnEmptySharedFolderGetsAGroupedRowForEveryCodeAndKeepsItsOwnRows) {
    engine::Table listados(kAliasComun, "infor1.DB");
    listados.open();
    QStringList codigos;
    for (listados.first(); !listados.eof(); listados.next()) {
        const QString codigo = listados.field("PROCEDIMIENTO").asString();
        codigos << codigo;
        EXPECT_NE(accionListado(codigo).tipo, AccionListado::Tipo::Ninguna) << codigo.toStdString();
        EXPECT_FALSE(dm1()->dataset("infor").lookup({"CODIGO"}, {listados.field("PADRE").value()}, "TITULO").isNull());
    }
    // The rows come in the table's own order, so the codes are sorted before they are compared
    // with an alphabetical list.
    codigos.sort();
    EXPECT_EQ(codigos, (QStringList{"cajas", "frapro", "gastos", "profgen", "proftel", "proveedorg", "recialu",
                                    "recialuacti", "sociosacti", "sociosdb", "sociosg", "sociostel"}));

    // An office's own tree is never filled again.
    listados.first();
    // Deleting one of the twelve rows leaves a table that is neither full nor empty. If the second
    // call filled it again, the count would no longer be 11.
    listados.deleteRecord();
    const int quedan = listados.recordCount();
    anadeListadosPredefinidos(session.database(kAliasComun));
    // The second call works through the database and not through this table object, so the rows
    // are read again before they are counted.
    listados.refresh();
    EXPECT_EQ(listados.recordCount(), quedan);
}

// Replaces five windows with recorders, runs tree items by double click and compares the names
// recorded. The added row differs from "sociosg" only in its capitals, so it shows that codes are
// matched with case.
TEST_F(ListadosPredefinidos, TheTreeRunsOnlyListingCodesWrittenExactly) {
    // An office's row whose code has other capitals.
    add(dm1()->dataset("infor1"), {{"PADRE", 1}, {"Auto", 99}, {"TITULO", "Mayúsculas"}, {"PROCEDIMIENTO", "SociosG"}});
    QStringList abiertas;
    // The lambda copies clase because the loop variable ends with its iteration, but refers to
    // abiertas, which outlives the double clicks.
    for (const QString clase : {"Tdlgrecicli", "Tdlgrecialuacti", "Tdlgcierrecaj", "Tprovfras", "Tgrupfrasdlg"})
        ventanas::registra(clase, [&abiertas, clase] { abiertas << clase; });

    Tdlginformes arbol;
    EXPECT_EQ(arbol.windowTitle(), "Informes");
    ASSERT_EQ(arbol.arbol->topLevelItemCount(), 5);
    QTreeWidgetItem* alumnos = arbol.arbol->topLevelItem(0);
    EXPECT_EQ(alumnos->text(0), "Alumnos");
    ASSERT_EQ(alumnos->childCount(), 5);
    QTreeWidgetItem* mayusculas = alumnos->child(4);
    EXPECT_EQ(Tdlginformes::codigoDe(mayusculas), "SociosG");

    arbol.arbolDblClick(alumnos);   // a group
    arbol.arbolDblClick(mayusculas); // no code
    EXPECT_TRUE(abiertas.isEmpty());
    // The recorders would not notice a range dialog, so the absence of a modal window is checked
    // apart.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    QTreeWidgetItem* recibos = arbol.arbol->topLevelItem(2);
    ASSERT_EQ(recibos->childCount(), 2);
    arbol.arbolDblClick(recibos->child(0));
    arbol.arbolDblClick(recibos->child(1));
    QTreeWidgetItem* otros = arbol.arbol->topLevelItem(4);
    for (int i = 1; i < otros->childCount(); ++i) // after "Proveedores", a range dialog
        arbol.arbolDblClick(otros->child(i));
    arbol.arbolDblClick(arbol.arbol->topLevelItem(3)->child(0));
    // The order is that of the double clicks: the two receipt listings, the rest of the last
    // group, and then the first listing of the fourth group, which was run last.
    EXPECT_EQ(abiertas, (QStringList{"Tdlgrecicli", "Tdlgrecialuacti", "Tprovfras", "Tgrupfrasdlg", "Tdlgcierrecaj"}));
}

// The double click does not return until the modal dialog closes. The checks are therefore queued
// beforehand and run inside the handler, which ends by closing the dialog.
TEST_F(ListadosPredefinidos, AListingOfATableOpensItsRangeDialogModally) {
    struct Caso {
        // Zero-based positions in the tree: {0, 1} is the second listing of the first group.
        int grupo, listado;
        const char* titulo;
        const char* tabla;
        const char* formulario;
    };
    const Caso casos[] = {{0, 1, "Alumnos-Teléfonos", "alumnos", "Trepsoctel"},
                          {1, 0, "Profesores general", "prof", "Trepprof"},
                          {4, 0, "Proveedores", "pro", "Trepprov"}};
    Tdlginformes arbol;
    for (const Caso& caso : casos) {
        bool visto = false;
        alAbrirseModal([&](QWidget* modal) {
            auto* d = qobject_cast<Tdlgreport*>(modal);
            ASSERT_NE(d, nullptr);
            // Set only after the cast has succeeded. The ASSERT above leaves just the lambda, so
            // without this flag a wrong window, or none at all, could go unnoticed by the test
            // body.
            visto = true;
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(caso.titulo));
            EXPECT_EQ(d->parametros().tabla, caso.tabla);
            EXPECT_EQ(d->parametros().formulario, caso.formulario);
            // Closes the dialog; the double click that opened it is still waiting for this.
            d->salir->trigger();
        });
        arbol.arbolDblClick(arbol.arbol->topLevelItem(caso.grupo)->child(caso.listado));
        EXPECT_TRUE(visto) << caso.titulo;
    }
}

// Prints an empty table in both orders from the same dialog. The form is registered, so the button
// is enabled and the message can only come from the lack of rows.
TEST_F(ListadosPredefinidos, WithoutStudentsTheRangeIsEmptyAndPrintingSaysThereIsNothing) {
    registraFormulario("Trepsoc");
    Tdlgreport d(accionListado("sociosg").rango);
    EXPECT_EQ(d.windowTitle(), "Alumnos");
    EXPECT_EQ(d.indice->currentText(), "Alfabetico");
    EXPECT_EQ(rango(d), "  -  ");
    ASSERT_TRUE(d.imprimir->isEnabled());
    for (int orden : {0, 1}) {
        d.indice->setCurrentIndex(orden);
        d.indiceClick();
        d.imprimirClick();
        EXPECT_EQ(impresiones, 0);
        // Messages pile up in the test, one for each attempt: 1 after order 0 and 2 after order 1.
        EXPECT_EQ(textos().size(), orden + 1);
        EXPECT_EQ(textos().last(), "No hay datos para listar");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

// The ends are the first and last rows in the chosen order. By name they are JUAN and MARTA, by
// code 00001 and 00003. Going back to the first order must work them out again and not keep the
// ends by code.
TEST_F(ListadosPredefinidos, TheOrderChoosesTheFirstAndLastRowsOfTheRange) {
    tresAlumnos();
    Tdlgreport d(accionListado("sociosg").rango);
    EXPECT_EQ(rango(d), "00003 JUAN - 00002 MARTA");
    d.indice->setCurrentIndex(1);
    d.indiceClick();
    EXPECT_EQ(rango(d), "00001 LUIS - 00003 JUAN");
    d.indice->setCurrentIndex(0);
    d.indiceClick();
    EXPECT_EQ(rango(d), "00003 JUAN - 00002 MARTA");
}

TEST_F(ListadosPredefinidos, PrintingListsTheRangeOfTheOrderOnTheListingsPrinterAndPaper) {
    tresAlumnos();
    // A second LUIS, so that a range ending in that name has to take in two rows with different
    // codes.
    alumno("00004", "LUIS");
    registraFormulario("Trepsoc");
    struct Caso {
        int orden;
        const char *desde, *hasta;
        QStringList codigos;
    };
    const Caso casos[] = {
        {0, "LUIS", "LUIS", {"00001", "00004"}}, // a name to the same name: every row with it
        {0, "juan", "LUIS", {"00003", "00001", "00004"}},
        {1, "00002", "00004", {"00002", "00003", "00004"}},
    };
    for (const Caso& caso : casos) {
        // A new dialog for each case, so no text typed for the previous one is left in the edits.
        Tdlgreport d(accionListado("sociosg").rango);
        d.indice->setCurrentIndex(caso.orden);
        d.indiceClick();
        // Only the pair of edits of the chosen order is changed. In the first case the codes still
        // read 00003 and 00002 while the names say LUIS to LUIS, so the result shows that the
        // names alone set the range.
        QLineEdit* desde = caso.orden == 0 ? d.nprimero : d.cprimero;
        QLineEdit* hasta = caso.orden == 0 ? d.nultimo : d.cultimo;
        desde->setText(caso.desde);
        hasta->setText(caso.hasta);
        d.imprimirClick();
        EXPECT_EQ(listados, caso.codigos) << caso.desde;
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    // One print for each of the three cases; the request checked below is the one from the last of
    // them.
    EXPECT_EQ(impresiones, 3);
    EXPECT_EQ(peticion.salida, printing::SalidaInforme::SegunAjustes);
    EXPECT_EQ(peticion.impresora, printing::ImpresoraInforme::Listados);
    EXPECT_EQ(peticion.papel, printing::PapelInforme::Listados);
    EXPECT_TRUE(textos().isEmpty()) << textos().join('\n').toStdString();
}

// Only "Trepsoc" is registered, which serves sociosg but not sociosdb. The second dialog is the
// control: the same data with a registered form leaves the button enabled.
TEST_F(ListadosPredefinidos, PrintIsDisabledWhileTheTitlesFormDoesNotExist) {
    tresAlumnos();
    registraFormulario("Trepsoc");
    Tdlgreport otro(accionListado("sociosdb").rango);
    EXPECT_FALSE(otro.imprimir->isEnabled());
    // Calls the handler directly, past the disabled button, to show that it prints nothing by
    // itself either.
    otro.imprimirClick();
    EXPECT_EQ(impresiones, 0);
    EXPECT_TRUE(otro.exportar->isEnabled());
    Tdlgreport d(accionListado("sociosg").rango);
    EXPECT_TRUE(d.imprimir->isEnabled());
}

// Follows the paper size from the settings file, through the dialog's print request, to the page
// of a real PDF. The file is written before the dialog is made and printed.
TEST_F(ListadosPredefinidos, CustomListingPaperIsThePageOfTheForm) {
    tresAlumnos();
    root.writeFile("config/pumbrel.ini", "[Listados]\r\nPapel=2\r\nAncho=100\r\nAlto=150\r\n");
    const QString pdf = root.filePath("listado.pdf");
    printing::formulariosListado::registra("Trepsoc", [&](const printing::ListadoAImprimir& listado) {
        printing::Informe informe(build::report(
            "Alumnos", {build::band(printing::BandKind::Detail, "detalle", 6,
                                    {build::field("listado.Nombre", {0, 0, 60, 5})}, "listado")}));
        // The name has to match the one given to the detail band and the prefix of
        // "listado.Nombre"; it ties the band to the dialog's rows, so the band repeats for each of
        // them.
        informe.enlazaDatos("listado", listado.datos);
        return printing::exportaInformePdf(informe, listado.peticion, pdf);
    });
    Tdlgreport d(accionListado("sociosg").rango);
    // By name the range becomes JUAN to LUIS, which leaves MARTA out of the text read back below.
    d.nultimo->setText("LUIS");
    d.imprimirClick();
    const QSizeF pagina = pdfPageSize(pdf);
    EXPECT_NEAR(pagina.width(), 100, 0.5);
    EXPECT_NEAR(pagina.height(), 150, 0.5);
    const QString texto = readPdfText(pdf).all();
    EXPECT_TRUE(texto.contains("JUAN") && texto.contains("LUIS")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("MARTA")) << texto.toStdString();
}

// The dialog reads the same table an open window may be showing. This test gives the shared
// dataset an order, a range and a current row, then picks and prints in another order, and checks
// that all three are as they were.
TEST_F(ListadosPredefinidos, TheSharedStudentsKeepTheirOrderRangeAndRow) {
    tresAlumnos();
    alumno("00004", "ANA");
    registraFormulario("Trepsoc");
    // What an open student list shows: by name, from L on, on MARTA.
    engine::Table& alumnos = dm1()->dataset("alumnos");
    alumnos.setIndexName("INOMBRE");
    // Of the four students only LUIS and MARTA fall between L and Z, hence the count of 2 at the
    // end.
    alumnos.setRange({"L"}, {"Z"});
    ASSERT_TRUE(alumnos.locate("Codigo", "00002"));

    // The pick is ANA, who lies outside the shared range, so the dialog must find her without
    // being held back by it.
    ventanas::registraSeleccion("Tbrwalum", [] { sesion().alumnoseleccionado = "00004"; });
    Tdlgreport d(accionListado("sociosg").rango);
    d.indice->setCurrentIndex(1);
    d.indiceClick();
    d.primeroClick();
    // By code the range was 00001 LUIS to 00004 ANA. The pick changes only the first end, and both
    // ends now show the same student.
    EXPECT_EQ(rango(d), "00004 ANA - 00004 ANA");
    d.cultimo->setText("00004");
    d.imprimirClick();
    EXPECT_EQ(listados, QStringList{"00004"});

    EXPECT_EQ(alumnos.indexName(), "INOMBRE");
    EXPECT_TRUE(alumnos.hasRange());
    EXPECT_EQ(alumnos.recordCount(), 2);
    EXPECT_EQ(alumnos.field("Codigo").asString(), "00002");
}

// Picks by button and by F2, in both orders. The browser's recorder notes the session's order flag
// while it is open and answers with elegido, where an empty code stands for a cancelled pick.
TEST_F(ListadosPredefinidos, APickFillsItsEndAndACancelledOneLeavesIt) {
    tresAlumnos();
    bool porCodigo = false;
    QString elegido = "00001";
    ventanas::registraSeleccion("Tbrwalum", [&] {
        porCodigo = sesion().ordenporcodigo;
        sesion().alumnoseleccionado = elegido;
    });
    Tdlgreport d(accionListado("sociostel").rango);
    ASSERT_TRUE(d.primero->isEnabled());
    d.primero->click();
    EXPECT_FALSE(porCodigo);
    EXPECT_EQ(rango(d), "00001 LUIS - 00002 MARTA");

    d.indice->setCurrentIndex(1);
    d.indiceClick();
    // The F2 key goes to an edit with the focus, which needs the dialog to be shown and active.
    muestraActiva(d);
    d.cultimo->setFocus();
    elegido = "00002";
    QTest::keyClick(d.cultimo, Qt::Key_F2);
    EXPECT_TRUE(porCodigo);
    // The flag is true only while the browser is open; afterwards it must be off again, or the
    // next pick by name would start in code order.
    EXPECT_FALSE(sesion().ordenporcodigo);
    // Changing the order had set the range to 00001 LUIS - 00003 JUAN, so 00002 MARTA at the end
    // comes from this pick and is not left over from the earlier check.
    EXPECT_EQ(rango(d), "00001 LUIS - 00002 MARTA");

    elegido.clear();
    d.ultimo->click();
    EXPECT_EQ(rango(d), "00001 LUIS - 00002 MARTA");
}

// Teachers and suppliers have numeric codes and their own browsers, and each browser leaves its
// choice in its own session field.
TEST_F(ListadosPredefinidos, TeachersAndSuppliersArePickedInTheirBrowsers) {
    add(dm1()->dataset("prof"), {{"CODIGO", 1}, {"NOMBRE", "ZOE"}});
    add(dm1()->dataset("prof"), {{"CODIGO", 2}, {"NOMBRE", "ADRIÁN"}});
    add(dm1()->dataset("pro"), {{"CODIGO", 7}, {"NOMBRE", "PAPELERÍA"}});
    ventanas::registraSeleccion("Tbrwprof", [] { sesion().profesorseleccionado = 1; });
    ventanas::registraSeleccion("Tbrwprov", [] { sesion().proveedorseleccionado = 7; });

    Tdlgreport profesores(accionListado("proftel").rango);
    EXPECT_EQ(rango(profesores), "2 ADRIÁN - 1 ZOE");
    profesores.primeroClick();
    EXPECT_EQ(rango(profesores), "1 ZOE - 1 ZOE");

    Tdlgreport proveedores(accionListado("proveedorg").rango);
    // With a single supplier both ends already show it. The last end is emptied first, so that the
    // text found afterwards can only come from the pick.
    proveedores.cultimo->clear();
    proveedores.nultimo->clear();
    proveedores.ultimoClick();
    EXPECT_EQ(proveedores.cultimo->text() + " " + proveedores.nultimo->text(), "7 PAPELERÍA");
}

// Exports by code up to 00003, which leaves out ANA with 00004, then reads the file as plain text.
// Four lines are expected: the header and three numbered students.
TEST_F(ListadosPredefinidos, ExportWritesEveryFieldOfTheRangeNumberedUnderAHeader) {
    tresAlumnos();
    alumno("00004", "ANA");
    Tdlgreport d(accionListado("sociosacti").rango);
    d.indice->setCurrentIndex(1);
    d.indiceClick();
    d.cultimo->setText("00003");
    muestraActiva(d);
    const QString csv = root.filePath("alumnos.csv");
    bool visto = false;
    alAbrirseModal([&](QWidget* modal) {
        auto* exportacion = qobject_cast<printing::DialogoExportacion*>(modal);
        ASSERT_NE(exportacion, nullptr);
        visto = true;
        EXPECT_EQ(exportacion->formatoElegido(), printing::FormatoExportacion::HojaCalculo);
        // Answers with a fixed path in place of the file chooser, which would otherwise wait for a
        // user.
        exportacion->eligeFichero = [&](QWidget*, const QString&, const QString&, const QString&) { return csv; };
        exportacion->eligeFormato(printing::FormatoExportacion::DelimitadoComas);
        exportacion->exportar->click();
        exportacion->salir->click();
    });
    d.exportarClick();
    ASSERT_TRUE(visto);
    EXPECT_TRUE(d.isVisible()); // the dialog stays open

    const QByteArray bytes = root.readFile("alumnos.csv");
    // A UTF-8 byte order mark is skipped if there is one, or it would stick to the first header
    // name. Skipping empty parts drops the piece after the final line break.
    const QStringList lineas = QString::fromUtf8(bytes.mid(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0))
                                   .split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lineas.size(), 4) << lineas.join('\n').toStdString();
    const QStringList cabecera = lineas[0].split(',');
    EXPECT_EQ(cabecera.mid(0, 3), (QStringList{"Nº", "Codigo", "Nombre"}));
    // The student's lookup and calculated fields too.
    for (const char* campo : {"nprof", "nacti1", "cuota", "edad"})
        EXPECT_TRUE(cabecera.contains(campo)) << campo;
    EXPECT_TRUE(lineas[1].startsWith("1,00001,LUIS,")) << lineas[1].toStdString();
    EXPECT_TRUE(lineas[2].startsWith("2,00002,MARTA,")) << lineas[2].toStdString();
    EXPECT_TRUE(lineas[3].startsWith("3,00003,JUAN,")) << lineas[3].toStdString();
}

// Checks the installed picture by its bitmap header, then puts other content in its place and
// installs again. That content is not even a bitmap, so it shows that an existing file is kept
// whatever it holds.
TEST_F(ListadosPredefinidos, TheGreenBarPictureIsInstalledWhenMissingAndAnOfficesOwnIsKept) {
    // Points the program's paths at the test's folder; it has to come before the picture's path is
    // asked for.
    inicializarrutas(root.path());
    ASSERT_EQ(ficheroGreenbar(), root.filePath("bmp/greenbar.bmp"));
    instalaFondoListados();
    const QByteArray bmp = root.readFile("bmp/greenbar.bmp");
    // A bitmap's two headers take 14 and 40 bytes, so more than 54 means that something follows
    // them.
    ASSERT_GT(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    // Reads a little-endian 32-bit number at a byte offset. The offsets used, 2, 18 and 22, are
    // not multiples of four, which this Qt function allows.
    const auto entero = [&bmp](int en) {
        return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(bmp.constData()) + en);
    };
    EXPECT_EQ(entero(2), bmp.size());
    EXPECT_GT(entero(18), 0);  // width
    // A bitmap's height may be negative when its rows run from top to bottom, so only zero is
    // ruled out.
    EXPECT_NE(entero(22), 0);  // height

    root.writeFile("bmp/greenbar.bmp", "propio");
    instalaFondoListados();
    EXPECT_EQ(root.readFile("bmp/greenbar.bmp"), "propio");
}

} // namespace
