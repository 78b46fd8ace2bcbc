// The cash closing's windows offscreen: "Cierre caja" with the report it prints (read back with
// pdftotext) and the closing it stores, and the grid of "Editar saldos caja".

#include "../printing/impresion_en_pdf.h"
#include "../printing/pdf_reader.h"
#include "backoffice/ui/dlgcajasaldo.h"
#include "backoffice/ui/dlgcierrecaj.h"
#include "caja_fixture.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "framework/data_grid.h"
#include "framework/db_date_edit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Works the two closing windows as a user would and checks what they print, say and store. The
// first half fills in the dates of Tdlgcierrecaj, sends its report to a PDF file instead of a
// printer, reads the text back and compares the rows of saldos, since one click both prints and
// closes. The second half types into the grid of Tdlgcajasaldo, where a change lives in the edited
// row until it is posted, so the tests compare what the grid shows with what the table holds.
const QDate k1(2024, 3, 1), k10(2024, 3, 10);

// Joins the course data with the PDF capture: after a print, impresiones tells how many reports
// came out, and salida, impresora and papel tell what was asked for.
class CierreVentanas : public CajaFixture, protected ImpresionEnPdf {
protected:
    void SetUp() override {
        CajaFixture::SetUp();
        inicializarrutas(root.path());
        // The print settings are shared by the whole program, so they are set back here. Otherwise
        // the paper size that one test reads from its settings file could reach the next.
        ajustesimpresion() = AjustesImpresion{};
        add(dm1()->dataset("fpago"), {{"Codigo", 2}, {"Nombre", "BANCO"}, {"Caja", "N"}});
        pdf = root.filePath("caja.pdf");
    }
    void TearDown() override {
        // Previews go first, while the course data and the windows' surroundings still exist.
        cierraVistasPrevias();
        CajaFixture::TearDown();
    }

    static void saldo(const QDate& dia, double importe) {
        add(dm1()->dataset("saldos"), {{"FETXA", dia}, {"SALDO", importe}});
    }
    static void movimiento(const QDate& dia, int fpago, double debe, double haber, const QString& concepto) {
        add(caixa(), {{"Fecha", dia}, {"Concept", concepto}, {"Cuenta", "5700000"}, {"Tipocta", "C"}, {"Fpago", fpago},
                      {"Debe", debe}, {"Haber", haber}});
    }
    static QStringList saldos() { return filas("saldos", {"FETXA", "SALDO"}); }

    // Prints the days into the PDF file.
    void imprime(Tdlgcierrecaj& d, const QString& desde, const QString& hasta) {
        // Swaps the dialog's print step for one that writes the PDF. The dates are set as text, so
        // a test can also pass one that does not exist, or none.
        d.imprimeInforme = imprimeEnPdf();
        d.desdefecha->setText(desde);
        d.hastafecha->setText(hasta);
        d.imprimirClick();
    }
    // With no file it returns an empty text, so a report that was not printed fails the
    // comparisons instead of the reading.
    PdfText impreso() const { return QFile::exists(pdf) ? readPdfText(pdf) : PdfText{}; }

    QStringList mensajes() const { return user.textosConTitulo(); }

    // With the multiline option, $ matches at the end of each printed line. A pattern ending in an
    // amount therefore also proves that no further column follows it.
    static bool tiene(const QString& texto, const QString& patron) {
        return texto.contains(QRegularExpression(patron, QRegularExpression::MultilineOption));
    }

};

TEST_F(CierreVentanas, AreRegisteredForTheMainWindow) {
    // Menus open windows by class name, so the names must match these strings exactly.
    EXPECT_TRUE(ventanas::registrada("Tdlgcierrecaj"));
    EXPECT_TRUE(ventanas::registrada("Tdlgcajasaldo"));
}

TEST_F(CierreVentanas, OpensOnTodayWithTheClosingChecked) {
    Tdlgcierrecaj d;
    EXPECT_EQ(d.windowTitle(), "Cierre caja");
    const QString hoy = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(d.desdefecha->text(), hoy);
    EXPECT_EQ(d.hastafecha->text(), hoy);
    EXPECT_EQ(d.cerrar->text(), "Proceder al cierre una vez impreso el informe");
    EXPECT_TRUE(d.cerrar->isChecked());
    EXPECT_EQ(d.imprimir->text(), "Imprimir informe");
    EXPECT_EQ(d.salir->text(), "Salir");
}

// Opening 100 (the closing of the 1st, not the 10th's inside the period); cash +50 and -20, bank
// +200: the cash runs 150 and 130, the bank shows no balance, and 130 is what the grand total
// shows and the closing stores.
TEST_F(CierreVentanas, TheReportRunsTheCashFromTheLatestClosingBeforeThePeriodAndStoresIt) {
    saldo(k1, 100);
    saldo(k10, 250);
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    movimiento(QDate(2024, 3, 7), 1, 0, 20, "SELLOS");
    movimiento(QDate(2024, 3, 6), 2, 200, 0, "TRANSFERENCIA");
    movimiento(QDate(2024, 3, 4), 1, 999, 0, "ANTES DEL PERIODO");
    // The dialog is created after the data and needs no showing, since imprime calls its click
    // handler directly.
    Tdlgcierrecaj d;
    imprime(d, "05/03/2024", "31/03/2024");

    ASSERT_EQ(impresiones, 1);
    EXPECT_EQ(salida, printing::SalidaInforme::VistaPrevia);
    EXPECT_EQ(impresora, printing::ImpresoraInforme::Listados);
    EXPECT_EQ(papel, printing::PapelInforme::Listados);
    const PdfText pdfLeido = impreso();
    ASSERT_EQ(pdfLeido.pageCount(), 1);
    const QString texto = pdfLeido.all();
    EXPECT_TRUE(texto.contains("Movimientos de caja")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "Desde dia\\s+05/03/2024\\s+Hasta dia\\s+31/03/2024")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "Fecha :\\s+\\d\\d/\\d\\d/\\d{4}.*Pág\\. nº\\s+1")) << texto.toStdString();
    // The opening line carries the date of the closing it came from, here the 1st.
    EXPECT_TRUE(tiene(texto, "SALDO ANTERIOR \\(01/03/2024\\)\\.{8}\\s+100,00$")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "Fecha\\s+Cuenta\\s+Concepto\\s+Debe\\s+Haber\\s+Saldo$")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "06/03/2024\\s+5700000\\s+COBRO CUOTA\\s+50,00\\s+150,00$")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "07/03/2024\\s+5700000\\s+SELLOS\\s+20,00\\s+130,00$")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "TOTALES\\s+50,00\\s+20,00\\s+130,00$")) << texto.toStdString();
    // The line ends at 200,00: a bank movement has no running balance.
    EXPECT_TRUE(tiene(texto, "06/03/2024\\s+5700000\\s+TRANSFERENCIA\\s+200,00$")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "TOTALES\\s+200,00\\s+0,00$")) << texto.toStdString();
    // The grand total adds both methods, 50 + 200 = 250 in and 20 out, but its balance is the
    // cash's alone.
    EXPECT_TRUE(tiene(texto, "TOTALES\\s+250,00\\s+20,00\\s+130,00$")) << texto.toStdString();
    // The method names head their groups, the cash first; one "Saldo" title, over the cash.
    EXPECT_LT(texto.indexOf("CONTADO"), texto.indexOf("BANCO"));
    // The count is case-sensitive, so "SALDO ANTERIOR" does not add to it.
    EXPECT_EQ(texto.count("Saldo"), 1);
    EXPECT_FALSE(texto.contains("ANTES DEL PERIODO"));
    EXPECT_FALSE(texto.contains("NO HAY MOVIMIENTOS DE EFECTIVO"));

    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "10/03/2024 | 250", "31/03/2024 | 130"}));
    EXPECT_TRUE(user.service.messages().isEmpty()) << mensajes().join('\n').toStdString();
}

TEST_F(CierreVentanas, APeriodOfBankMovementsOnlySaysSoAndShowsNoBalance) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 2, 200, 0, "TRANSFERENCIA");
    Tdlgcierrecaj d;
    imprime(d, "05/03/2024", "31/03/2024");
    const QString texto = impreso().all();
    EXPECT_TRUE(texto.contains("NO HAY MOVIMIENTOS DE EFECTIVO")) << texto.toStdString();
    // With no cash group there is neither a balance column nor an opening line, although a closing
    // of 100 exists.
    EXPECT_FALSE(texto.contains("Saldo")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("SALDO ANTERIOR")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "06/03/2024\\s+5700000\\s+TRANSFERENCIA\\s+200,00$")) << texto.toStdString();
    // The cash is what it was.
    EXPECT_TRUE(tiene(texto, "TOTALES\\s+200,00\\s+0,00\\s+100,00$")) << texto.toStdString();
    // The 200 went to the bank, so the 31st is closed with the same 100.
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "31/03/2024 | 100"}));
}

TEST_F(CierreVentanas, NoCashMovementIsSaidOnTheFirstPageOnly) {
    // Seventy lines are enough to run onto a second page, which the check of the page count
    // confirms before pages[1] is read.
    for (int i = 0; i < 70; ++i)
        movimiento(QDate(2024, 3, 6), 2, 1, 0, QStringLiteral("TRANSFERENCIA %1").arg(i));
    Tdlgcierrecaj d;
    // This test is about the printed pages, so the closing is switched off.
    d.cerrar->setChecked(false);
    imprime(d, "01/03/2024", "31/03/2024");
    const PdfText texto = impreso();
    ASSERT_GE(texto.pageCount(), 2);
    EXPECT_TRUE(texto.pages[0].contains("NO HAY MOVIMIENTOS DE EFECTIVO"));
    EXPECT_FALSE(texto.pages[1].contains("NO HAY MOVIMIENTOS DE EFECTIVO"));
    EXPECT_TRUE(tiene(texto.pages[1], "Pág\\. nº\\s+2"));
}

TEST_F(CierreVentanas, WithoutAnEarlierClosingTheOpeningIsZero) {
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    Tdlgcierrecaj d;
    imprime(d, "05/03/2024", "31/03/2024");
    const QString texto = impreso().all();
    // With no earlier closing the line shows three dots in place of the date, and the balance runs
    // from 0 to 50.
    EXPECT_TRUE(tiene(texto, "SALDO ANTERIOR \\.\\.\\.\\s+0,00$")) << texto.toStdString();
    EXPECT_TRUE(tiene(texto, "COBRO CUOTA\\s+50,00\\s+50,00$")) << texto.toStdString();
    EXPECT_EQ(saldos(), QStringList{"31/03/2024 | 50"});
}

// The closing of a period without movements stores its own opening balance, not the balance of the
// report printed before.
TEST_F(CierreVentanas, APeriodWithoutMovementsPrintsNothingAndStoresItsOpeningBalance) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    Tdlgcierrecaj d;
    imprime(d, "05/03/2024", "31/03/2024");
    ASSERT_EQ(impresiones, 1);
    // The first report's file is removed so that it cannot pass for output of the second period.
    QFile::remove(pdf);
    imprime(d, "02/03/2024", "04/03/2024");
    EXPECT_EQ(impresiones, 1);
    EXPECT_EQ(mensajes(), QStringList{"Aviso: No existe información en este periodo"});
    // The period from the 2nd to the 4th holds no movement and stores its opening 100. The 150
    // closed on the 31st before it plays no part, and the rows are listed by date, not in the
    // order of closing.
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "04/03/2024 | 100", "31/03/2024 | 150"}));
}

TEST_F(CierreVentanas, ClosingADayTwiceLeavesOneRow) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    Tdlgcierrecaj d;
    imprime(d, "05/03/2024", "31/03/2024");
    movimiento(QDate(2024, 3, 8), 1, 0, 30, "LUZ");
    imprime(d, "05/03/2024", "31/03/2024");
    EXPECT_EQ(impresiones, 2);
    // The second run opens with the 100 of the 1st again, not with the 150 it is about to replace:
    // 100 + 50 - 30 = 120.
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "31/03/2024 | 120"}));
}

TEST_F(CierreVentanas, WithoutTheCheckNothingIsStored) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    Tdlgcierrecaj d;
    d.cerrar->setChecked(false);
    imprime(d, "05/03/2024", "31/03/2024");
    EXPECT_EQ(impresiones, 1);
    // A period without movements is tried too, because it closes without printing and must respect
    // the unticked box as well.
    imprime(d, "01/04/2024", "30/04/2024");
    EXPECT_EQ(saldos(), QStringList{"01/03/2024 | 100"});
}

TEST_F(CierreVentanas, AReportThatIsNotShownClosesNothing) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    Tdlgcierrecaj d;
    // Returning false stands for a report that was not shown. The handler is called directly below
    // because imprime would put the PDF step back in.
    d.imprimeInforme = [](printing::Informe&, const printing::ImpresionPlantilla&) { return false; };
    d.desdefecha->setText("05/03/2024");
    d.hastafecha->setText("31/03/2024");
    d.imprimirClick();
    EXPECT_EQ(saldos(), QStringList{"01/03/2024 | 100"});
}

TEST_F(CierreVentanas, DatesThatAreNoRangeAreSaidAndNothingHappens) {
    saldo(k1, 100);
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    Tdlgcierrecaj d;
    d.show();
    d.activateWindow();
    // A widget has the focus only in an active window, and the last checks look at the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Three kinds of bad input: days in the wrong order, a day that does not exist, and an empty
    // field. Each gives one message and stops before printing and closing.
    imprime(d, "31/03/2024", "05/03/2024");
    imprime(d, "32/03/2024", "05/04/2024");
    imprime(d, "05/03/2024", "");
    EXPECT_EQ(impresiones, 0);
    EXPECT_EQ(mensajes(), (QStringList{"Error: «Desde fecha» es posterior a «Hasta fecha».",
                                       "Error: '32/03/2024' no es una fecha válida para Desde fecha: escríbala como dd/mm/aaaa.",
                                       "Error: '' no es una fecha válida para Hasta fecha: escríbala como dd/mm/aaaa."}));
    // The last refusal was about the empty end date, so the focus waits in that field.
    EXPECT_TRUE(d.hastafecha->hasFocus());
    EXPECT_EQ(saldos(), QStringList{"01/03/2024 | 100"});
}

TEST_F(CierreVentanas, TheReportTakesTheListingsPaperOfTheSettingsFile) {
    // The file is written before the dialog is created, so the report finds this paper size when
    // it prints.
    root.writeFile("config/pumbrel.ini", QByteArray("[Listados]\r\nPapel=2\r\nAncho=200\r\nAlto=250\r\n"));
    movimiento(QDate(2024, 3, 6), 1, 50, 0, "COBRO CUOTA");
    Tdlgcierrecaj d;
    imprime(d, "05/03/2024", "31/03/2024");
    // The page of the PDF itself is measured, with half a unit allowed for rounding.
    const QSizeF pagina = pdfPageSize(pdf);
    EXPECT_NEAR(pagina.width(), 200, 0.5);
    EXPECT_NEAR(pagina.height(), 250, 0.5);
}

// ---------------------------------------------------------------------------------------------
// "Editar saldos caja"

class SaldosVentana : public CajaFixture {
protected:
    // Both closings are stored before the dialog is built, so it opens on two rows, the 1st and
    // the 10th. The window must be active and the grid focused, or the keys that the tests send
    // would not behave as a user's do.
    void SetUp() override {
        CajaFixture::SetUp();
        add(dm1()->dataset("saldos"), {{"FETXA", k1}, {"SALDO", 100}});
        add(dm1()->dataset("saldos"), {{"FETXA", k10}, {"SALDO", 250}});
        d = std::make_unique<Tdlgcajasaldo>();
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        rejilla()->setFocus();
    }
    void TearDown() override {
        // The pointer is still null if SetUp stopped before building the dialog. A row left in
        // edit is cancelled first, so that the dialog does not go away with a change pending.
        if (d) {
            dm1()->dataset("saldos").cancel();
            d.reset();
        }
        CajaFixture::TearDown();
    }

    DataGrid* rejilla() const { return d->DBGrid1; }
    // Gives the text on display, with comma and two decimals, including changes not yet posted.
    // Compare saldos(), which gives the stored values: 100,00 here is 100 there.
    QStringList enRejilla() const {
        QStringList lineas;
        const QAbstractItemModel* m = rejilla()->model();
        for (int fila = 0; fila < m->rowCount(); ++fila)
            lineas << m->index(fila, 0).data().toString() + " | " + m->index(fila, 1).data().toString();
        return lineas;
    }
    // Types into a cell as a user does: the first key opens the editor, Enter writes it.
    void tecleaEnCelda(int fila, int columna, const QString& texto) {
        rejilla()->setCurrentIndex(rejilla()->model()->index(fila, columna));
        // The first character goes to the grid and opens the editor, the rest goes to the editor.
        // The text must therefore have at least one character.
        QTest::keyClick(rejilla(), texto.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // If the focus is still on the grid, no editor opened and the remaining keys would go to
        // the wrong widget.
        ASSERT_NE(editor, rejilla());
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the editor's value is written after the key
    }
    static QStringList saldos() { return filas("saldos", {"FETXA", "SALDO"}); }

    std::unique_ptr<Tdlgcajasaldo> d;
};

TEST_F(SaldosVentana, ShowsTheClosingsByDate) {
    EXPECT_EQ(d->windowTitle(), "Editar saldos caja");
    const QAbstractItemModel* m = rejilla()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Fecha");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Saldo");
    EXPECT_EQ(enRejilla(), (QStringList{"01/03/2024 | 100,00", "10/03/2024 | 250,00"}));
}

TEST_F(SaldosVentana, ABalanceTypedIsStoredOnAccept) {
    tecleaEnCelda(1, 1, "-12,5");
    // The grid already shows the new balance while the table keeps 250, because Enter ends the
    // cell and not the row.
    EXPECT_EQ(enRejilla(), (QStringList{"01/03/2024 | 100,00", "10/03/2024 | -12,50"}));
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "10/03/2024 | 250"})); // not yet
    d->aceptar()->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "10/03/2024 | -12.5"}));
}

TEST_F(SaldosVentana, LeavingTheRowPostsIt) {
    tecleaEnCelda(0, 1, "90");
    // Moving to another row posts the one being left, with no need to accept the dialog.
    QTest::keyClick(rejilla(), Qt::Key_Down);
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 90", "10/03/2024 | 250"}));
    // Back in browse: the new row is just looked at, not locked for editing.
    EXPECT_EQ(dm1()->dataset("saldos").state(), engine::Cursor::State::Browse);
}

// The row is taken as the user starts typing, not after.
TEST_F(SaldosVentana, ARowAnotherDesktopEditsIsSaidAndNotTypedInto) {
    auto escritorio = otroEscritorio();
    engine::Table ajeno(*escritorio, "saldos");
    ajeno.open();
    // The other desktop must stand on the row of the 1st before edit() locks that one.
    ASSERT_TRUE(ajeno.findKey({k1}));
    ajeno.edit();
    rejilla()->setCurrentIndex(rejilla()->model()->index(0, 1));
    QTest::keyClick(rejilla(), '5');
    // No editor opened, so the key 5 went nowhere. The user is told once and the table stays in
    // browse.
    EXPECT_EQ(QApplication::focusWidget(), rejilla());
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().front().contains("bloqueado")) << textos().front().toStdString();
    EXPECT_EQ(dm1()->dataset("saldos").state(), engine::Cursor::State::Browse);
    ajeno.cancel();
}

TEST_F(SaldosVentana, ANewRowIsTypedAtTheEndAndTakesItsPlace) {
    rejilla()->setCurrentIndex(rejilla()->model()->index(1, 0));
    QTest::keyClick(rejilla(), Qt::Key_Down); // Down on the last row: a new row
    // Asserted, since the rest of the test types into row 2, which exists only if the new row was
    // added.
    ASSERT_EQ(rejilla()->model()->rowCount(), 3);
    EXPECT_EQ(rejilla()->currentIndex().row(), 2);
    tecleaEnCelda(2, 0, "05/03/2024");
    // Sent to the grid with no editor open, Return moves to the next column instead of writing a
    // cell.
    QTest::keyClick(rejilla(), Qt::Key_Return); // to the next column
    EXPECT_EQ(rejilla()->currentIndex().column(), 1);
    tecleaEnCelda(2, 1, "175,25");
    d->aceptar()->click();
    // Typed last, but listed between the other two because the rows come by date.
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "05/03/2024 | 175.25", "10/03/2024 | 250"}));
}

TEST_F(SaldosVentana, InsertStartsANewRowAndDeletingItDropsIt) {
    // The new row shows up empty after the last one, even though the current row was not the last.
    QTest::keyClick(rejilla(), Qt::Key_Insert);
    EXPECT_EQ(enRejilla(), (QStringList{"01/03/2024 | 100,00", "10/03/2024 | 250,00", " | "}));
    // The row was not stored yet, so it is dropped without a question. Deleting a stored row does
    // ask, as the next test shows.
    QTest::keyClick(rejilla(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(enRejilla(), (QStringList{"01/03/2024 | 100,00", "10/03/2024 | 250,00"}));
    EXPECT_TRUE(user.service.messages().isEmpty()) << textos().join('\n').toStdString();
}

TEST_F(SaldosVentana, CtrlDelDeletesTheRowAfterAsking) {
    rejilla()->setCurrentIndex(rejilla()->model()->index(0, 0));
    // The answer is queued before the key, because the question is asked and answered while the
    // key is being handled.
    user.service.queueAnswer(MessageButton::No);
    QTest::keyClick(rejilla(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(saldos().size(), 2);
    user.service.queueAnswer(MessageButton::Yes);
    QTest::keyClick(rejilla(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(saldos(), QStringList{"10/03/2024 | 250"});
    // One question per attempt, including the one answered No.
    EXPECT_EQ(textos(), (QStringList{"¿Seguro que quiere borrar el registro?", "¿Seguro que quiere borrar el registro?"}));
}

TEST_F(SaldosVentana, WhatIsNoValueIsSaidAndChangesNothing) {
    // Each cell is checked by its own type: 12a is no number, and 31 February has the right form
    // but is no day.
    tecleaEnCelda(0, 1, "12a");
    tecleaEnCelda(0, 0, "31/02/2024");
    EXPECT_EQ(textos(), (QStringList{"'12a' no es un número válido para Saldo: escriba solo cifras (con coma para los decimales).",
                                     "'31/02/2024' no es una fecha válida para Fecha: escríbala como dd/mm/aaaa."}));
    // A refused value must not count as a change, or leaving the row would have something to post.
    EXPECT_FALSE(dm1()->dataset("saldos").modified());
    EXPECT_EQ(enRejilla(), (QStringList{"01/03/2024 | 100,00", "10/03/2024 | 250,00"}));
}

// Neither leaving the row nor accepting loses what was typed.
TEST_F(SaldosVentana, ADayThatHasAClosingAlreadyIsSaidAndTheRowStays) {
    QTest::keyClick(rejilla(), Qt::Key_Insert);
    tecleaEnCelda(2, 0, "10/03/2024");
    tecleaEnCelda(2, 1, "1");
    // Going up tries to post the second closing of the 10th. The table refuses it, so the grid has
    // to stay on row 2.
    QTest::keyClick(rejilla(), Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(rejilla()->currentIndex().row(), 2);
    d->aceptar()->click();
    EXPECT_TRUE(d->isVisible());
    // One message from leaving the row and one from accepting: both try to post and both are
    // refused.
    ASSERT_EQ(textos().size(), 2);
    for (const QString& texto : textos())
        EXPECT_TRUE(texto.startsWith("Ya existe un registro con FETXA 10/03/2024 en la tabla SALDOS")) << texto.toStdString();
    // The typed row is still on display to be corrected, while the table has the two old closings.
    EXPECT_EQ(enRejilla(), (QStringList{"01/03/2024 | 100,00", "10/03/2024 | 250,00", "10/03/2024 | 1,00"}));
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "10/03/2024 | 250"}));
}

TEST_F(SaldosVentana, CancellingATypedChangeAsksAndDropsIt) {
    tecleaEnCelda(0, 1, "1");
    // Yes confirms the cancelling, so the typed 1 is dropped and the stored 100 remains.
    user.service.queueAnswer(MessageButton::Yes);
    d->cancelar()->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(textos(), QStringList{"¿ Cancelar edición ?"});
    EXPECT_EQ(saldos(), (QStringList{"01/03/2024 | 100", "10/03/2024 | 250"}));
}

} // namespace
