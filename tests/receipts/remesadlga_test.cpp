// The remittance window: marking charges for the picked bank with the keys of its grid, the total,
// the run from OK, and the remittance report.

#include "../printing/pdf_reader.h"
#include "cobros_fixture.h"
#include "support/qt_printers.h"
#include "framework/data_grid.h"
#include "printing/plantillas_por_defecto.h"
#include "receipts/ui/brwbancb.h"
#include "receipts/ui/remesadlga.h"
#include "support/qt_printers.h"

#include "data/rutas.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the remittance window over a temporary course, with the clicks and keys a user would
// give, and checks its labels, its selection, the tables and the remittances folder. The seed
// decides what can be collected: with bank 2100 picked, receipts 1 and 4 qualify, 10,00 + 20,50 =
// 30,50, while 2 goes through another bank and 3 has a failing account. Marking needs a bank
// picked first; OK then writes the file and the collections. The tests of interrupted runs need
// none of that: building the window, or opening the course, settles the folder.
class RemesaWindow : public CobrosFixture {
protected:
    void SetUp() override {
        CobrosFixture::SetUp();
        // The path has to be set before any window is built, because the constructor already looks
        // into this folder for files left by earlier runs.
        rutas().dirremesas = root.filePath("remesas");
        QDir().mkpath(rutas().dirremesas);
        grant(1, "Entidades bancarias", "VMFBI");
        // The counter holds the last number used, so the window offers 7 and a finished run leaves
        // 7 here.
        add(dm1()->dataset("params"), {{"Remesa", 6}, {"CAJA", "5700000"}});
        engine::Table& bancos = dm1()->dataset("bancosb");
        // The row comes from the base fixture and is edited in place. With these values its
        // account is 2100 0418 45 0200051332, whose control digits are right.
        ASSERT_TRUE(bancos.locate("Entidad", "2100"));
        bancos.edit();
        bancos.field("Titular").setValue("ACADEMIA SOL");
        bancos.field("Nif").setValue("B85626240");
        bancos.field("Dc").setValue("45");
        bancos.field("Oficina").setValue("0418");
        bancos.field("Ccclib").setValue("0200051332");
        bancos.post();
        alumno("A1", "ANA", "45", "2100");
        alumno("A2", "LUIS", "45", "0049");
        // A3 differs from A1 in the control digits: 99 does not match this account, 45 does. A2
        // has a good account too, but is collected through 0049, so it is Entidadn and not ENTIDAD
        // that ties a student to the picked bank.
        alumno("A3", "ROSA", "99", "2100");
        cargo("A1", 1, 10.0);
        cargo("A2", 2, 30.0);
        cargo("A3", 3, 5.25);
        cargo("A1", 4, 20.5);
    }

    void alumno(const QString& codigo, const QString& nombre, const QString& dc, const QString& banco) {
        add(dm1()->dataset("alumnos"), {{"Codigo", codigo}, {"Nombre", nombre}, {"ENTIDAD", "2100"},
                                        {"OFICINA", "0418"}, {"DC", dc}, {"CCC", "0200051332"}, {"Entidadn", banco}});
    }
    void cargo(const QString& cliente, double factura, double pendiente) {
        // Total and Pendiente get the same amount, so a charge starts with nothing collected, and
        // an amount of zero gives a charge with nothing due.
        add(dm1()->dataset("penda"), {{"Cliente", cliente}, {"Fechafra", QDate(2026, 12, 1)}, {"Factura", factura},
                                      {"Serie", "A"}, {"Total", pendiente}, {"Pendiente", pendiente}, {"Eb", "B"},
                                      {"Diario", "M"}, {"Nomcli", cliente}, {"Descripcion", "CUOTA DICIEMBRE"}});
    }

    // Picks the bank "2100" through the bank list, as the user does.
    void eligeBanco(Tremesadlga& w) {
        // The handler is set before the button is clicked, because the click opens the list and
        // the handler has to be waiting to answer it.
        alAbrirseModal([](QWidget* modal) {
            auto* lista = modal->findChild<Tbrwbancb*>();
            ASSERT_NE(lista, nullptr);
            ASSERT_TRUE(lista->table()->locate("Entidad", "2100"));
            // Gives the grid the chance to follow the table to the located row; its current index
            // is read next and decides where the double click lands.
            QApplication::processEvents();
            const QModelIndex fila = lista->DBGrid1->currentIndex();
            QTest::mouseDClick(lista->DBGrid1->viewport(), Qt::LeftButton, {}, lista->DBGrid1->visualRect(fila).center());
        });
        w.buscarentidad->click();
    }

    static void tecla(Tremesadlga& w, const char* texto) { QTest::keyClicks(w.DBGrid1, texto); }
    static bool va(Tremesadlga& w, double factura) {
        // The selection is keyed by Autonum, so the receipt number is translated first. A table of
        // its own leaves the window's cursor where the test put it. A receipt that is not pending
        // gives false, the same as one not marked.
        engine::Table t(kAliasCurso, "pendientea.DB");
        t.open();
        return t.locate("Factura", factura) && w.seleccion().contiene(t.field("Autonum").asFloat());
    }
};

TEST_F(RemesaWindow, KeysMarkOnlyTheChargesThePickedBankCanCollect) {
    Tremesadlga w;
    w.show();
    w.buscarentidad->setFocus();
    EXPECT_EQ(w.nremesa->text(), "7");
    // No bank has been picked yet, so marking must end in a message and not in a selection.
    w.nuevoClick();
    EXPECT_EQ(w.mensaje->text(), " Debe introducir los datos bancarios y/o nombre fichero remesa ");

    eligeBanco(w);
    EXPECT_EQ(w.nomentidad->text(), "LA CAIXA");
    EXPECT_EQ(w.vnif->text(), "B85626240");
    w.DBGrid1->setFocus();
    // The rejected account goes first, while the message line still shows something else, so the
    // text checked can only come from this key.
    ASSERT_TRUE(w.cargos().locate("Factura", 3.0));
    tecla(w, "+");
    EXPECT_EQ(w.mensaje->text(), "Datos bancarios no son correctos");
    ASSERT_TRUE(w.cargos().locate("Factura", 2.0));
    tecla(w, "+"); // another bank's student: silently left
    EXPECT_FALSE(va(w, 2));
    // Marks every charge that qualifies: 1 and 4 make the 30,50, and 3 stays out although it
    // belongs to the picked bank.
    tecla(w, "*");
    EXPECT_TRUE(va(w, 1));
    EXPECT_TRUE(va(w, 4));
    EXPECT_FALSE(va(w, 3));
    EXPECT_EQ(w.totalremesa->text(), "30,50");
    ASSERT_TRUE(w.cargos().locate("Factura", 4.0));
    // Unmarks just the current charge, 30,50 - 20,50 = 10,00; the slash then clears what is left.
    tecla(w, "-");
    EXPECT_EQ(w.totalremesa->text(), "10,00");
    tecla(w, "/");
    EXPECT_EQ(w.totalremesa->text(), "0,00");
    EXPECT_TRUE(w.seleccion().vacia());
    w.reject();
}

TEST_F(RemesaWindow, SelectingAllSaysWhichChargesOfThePickedBankWereLeftOutAndWhy) {
    // A4 is tied to the picked bank but has no account parts, which is a different reason from
    // A3's wrong digits.
    add(dm1()->dataset("alumnos"), {{"Codigo", "A4"}, {"Nombre", "PEPE"}, {"Entidadn", "2100"}});
    cargo("A4", 5, 12.0);
    cargo("A1", 6, 0.0);
    cargo("A9", 7, 3.0); // no such student
    Tremesadlga w;
    w.show();
    eligeBanco(w);
    w.DBGrid1->setFocus();
    tecla(w, "*");
    EXPECT_EQ(w.totalremesa->text(), "30,50");

    QStringList avisos;
    for (const MessageRequest& m : user.service.messages())
        avisos << m.text;
    // Four charges are left out but the user gets one message, not one for each.
    ASSERT_EQ(avisos.size(), 1) << avisos.join(" / ").toStdString();
    // The reasons follow the client code (A1, A3, A4, A9) and not the receipt number (6, 3, 5, 7).
    // Receipt 7 is counted although, without a student, no bank can be told for it.
    const QStringList lineas = avisos.first().split('\n');
    // LUIS's charge is another bank's: not this remittance's concern.
    EXPECT_EQ(lineas, (QStringList{"Se han dejado fuera 4 vencimientos de este banco:",
                                   "Recibo A 6, A1 (A1): sin importe pendiente",
                                   "Recibo A 3, A3 (A3): cuenta bancaria incorrecta: los dígitos de control (DC) no "
                                   "corresponden a la entidad, la oficina y el número de cuenta",
                                   "Recibo A 5, A4 (A4): sin datos bancarios",
                                   "Recibo A 7, A9 (A9): el alumno no existe"}));
    w.reject();
}

// What interrupted runs left in the remittances folder: the file of remittance 7, saved, still
// under its temporary name; the file of a run that never saved; and a file of another course.
class RemesaAMedias : public RemesaWindow {
protected:
    void SetUp() override {
        RemesaWindow::SetUp();
        // These same bytes give the size and the hash stored in the register below, so the file on
        // disk matches its row.
        const QByteArray guardado = "01 remesa siete\r\n";
        escribe("pumbrel_2014_16122026090703.db2014.tmp", guardado);
        escribe("pumbrel_2014_16122026090704.db2014.tmp", "01 remesa que no se guardó\r\n");
        // The db2015 mark belongs to another course, so this file must survive untouched.
        escribe("pumbrel_2014_16122026090705.db2015.tmp", "01 remesa de otro curso\r\n");
        // The row is what tells a saved run from an unsaved one: it exists for ...703 under its
        // final name, while the disk still has the temporary one, and there is none for ...704.
        engine::Table registro(kAliasCurso, "ficremesa.db");
        registro.open();
        add(registro, {{"Fichero", "pumbrel_2014_16122026090703.c19"}, {"Remesa", 7}, {"Tamano", guardado.size()},
                       {"Huella", QCryptographicHash::hash(guardado, QCryptographicHash::Sha256).toHex()}});
    }
    void escribe(const QString& nombre, const QByteArray& bytes) {
        QFile f(QDir(rutas().dirremesas).filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void compruebaResuelto() {
        // The saved file has taken its final name, the unsaved one is gone and the other course's
        // is still there.
        EXPECT_EQ(QDir(rutas().dirremesas).entryList(QDir::Files),
                  (QStringList{"pumbrel_2014_16122026090703.c19", "pumbrel_2014_16122026090705.db2015.tmp"}));
        QFile publicado(QDir(rutas().dirremesas).filePath("pumbrel_2014_16122026090703.c19"));
        ASSERT_TRUE(publicado.open(QIODevice::ReadOnly));
        EXPECT_EQ(publicado.readAll(), "01 remesa siete\r\n");
        // A single message has to report both the file recovered and the one discarded.
        ASSERT_EQ(user.service.messages().size(), 1);
        const QString aviso = user.service.messages().first().text;
        EXPECT_TRUE(aviso.contains("Nº 7") && aviso.contains("pumbrel_2014_16122026090703.c19")) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains("pumbrel_2014_16122026090704.db2014.tmp")) << aviso.toStdString();
    }
};

TEST_F(RemesaAMedias, OpeningTheWindowSettlesThemAndTellsTheOffice) {
    // Construction alone is enough; the window is never shown.
    Tremesadlga w;
    compruebaResuelto();
}

TEST_F(RemesaAMedias, OpeningTheCourseSettlesThemAndTellsTheOffice) {
    createCourseModule();
    compruebaResuelto();
}

TEST_F(RemesaWindow, OkRunsTheRemittanceAndTheReportListsItsCollections) {
    Tremesadlga w;
    w.show();
    eligeBanco(w);
    w.todosClick();
    // Printing is switched off for the run; the report is asked for directly further down, into a
    // PDF that can be read.
    w.impresion->setChecked(false);
    // A date after today avoids the confirmation that the next test provokes.
    w.fechacargo->setDate(QDate::currentDate().addDays(5));
    w.aceptar()->click();
    EXPECT_FALSE(w.isVisible());
    ASSERT_FALSE(w.ficheroEscrito().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(w.ficheroEscrito()));
    EXPECT_EQ(columna("cobrosa.db", "Remesa"), (QStringList{"7", "7"}));
    EXPECT_EQ(columna("PARAMS.DB", "Remesa"), QStringList{"7"});

    // The report needs its default templates installed before it is printed.
    printing::instalaPlantillasPorDefecto();
    const QString pdf = root.filePath("remesa.pdf");
    ASSERT_TRUE(imprimeRemesa(7, pdf));
    const QString texto = readPdfText(pdf).all();
    EXPECT_TRUE(texto.contains("REMESA Nº 7"));
    EXPECT_TRUE(texto.contains("ANA"));
    EXPECT_TRUE(texto.contains("30,50"));
    EXPECT_FALSE(texto.contains("LUIS"));
}

TEST_F(RemesaWindow, ADueDateNotAfterTodayIsConfirmedFirst) {
    Tremesadlga w;
    w.show();
    eligeBanco(w);
    w.todosClick();
    w.fechacargo->setDate(QDate::currentDate());
    // The answer is queued before OK is clicked, since the question is asked during the click.
    // Today itself already counts as not after today.
    user.service.queueAnswer(MessageButton::No);
    w.aceptar()->click();
    EXPECT_TRUE(w.isVisible());
    // Answering No must leave no file, not even a temporary one, and no collection; the window
    // stays open for another date.
    EXPECT_TRUE(QDir(rutas().dirremesas).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(columna("cobrosa.db", "Factura").isEmpty());
    w.reject();
}

TEST_F(RemesaWindow, AfterTheRunTheWindowShowsTheFileWrittenAndOneReceiptIsCountedInTheSingular) {
    Tremesadlga w;
    w.show();
    eligeBanco(w);
    // The name shown at opening is already taken: the run writes under another one.
    QFile ocupado(QDir(rutas().dirremesas).filePath(w.fichero->text()));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    w.DBGrid1->setFocus();
    ASSERT_TRUE(w.cargos().locate("Factura", 1.0));
    tecla(w, "+");
    w.impresion->setChecked(false);
    w.fechacargo->setDate(QDate::currentDate().addDays(5));
    w.aceptar()->click();

    ASSERT_FALSE(w.isVisible());
    ASSERT_TRUE(QFileInfo::exists(w.ficheroEscrito()));
    // The label has to drop the name offered at opening and show the one really used.
    EXPECT_EQ(w.fichero->text(), QFileInfo(w.ficheroEscrito()).fileName());
    EXPECT_EQ(textos(), QStringList{"Remesa generada: 1 recibo por 10,00 euros en el fichero\n" +
                                    QDir::toNativeSeparators(w.ficheroEscrito())});
}

} // namespace
