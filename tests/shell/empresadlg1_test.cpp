// " Parametros empresa ": the course's parameters row, the listings' paper, the logo and the
// templates picked from the template catalogue.

#include "data/ajustes_impresion.h"
#include "data/globales.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "framework/db_edit.h"
#include "framework/db_image.h"
#include "framework/window_registry.h"
#include "reports/ui/brwreport.h"
#include "reports/ui/registro_bibliotecas.h"
#include "shell/arranque.h"
#include "shell/ini_bytes.h"
#include "shell/ui/dlgbancb.h"
#include "shell/ui/empresadlg1.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"
#include "support/modal_driver.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Drives the course parameters dialog with simulated mouse and keys, then checks what reached the
// database, the ini file, the global print settings and the message list. A test puts the
// parameters row in edit and opens the dialog with abre, moves between pages through the tree,
// types, and accepts. Bank records and templates open further modal windows, so their answers are
// prepared before the click that opens them. Messages are recorded instead of shown, and textos
// reduces them to their texts for comparison. Focus is checked throughout, so the dialog has to be
// the active window.
QStringList textos(const ScriptedMessages &messages) {
    QStringList texts;
    for (const MessageRequest &message : messages.service.messages())
        texts << message.text;
    return texts;
}

// Common ground for the dialog's tests. The helpers act through the widgets, as a user would, so
// that the handlers for focus, keys and leaving a field run too; setting texts directly would skip
// them.
class ParametrosEmpresa : public CourseFixture {
protected:
    void SetUp() override {
        guiApplication();
        CourseFixture::SetUp();
        // The print settings are global: without this reset the paper chosen in one test would be
        // the starting paper of the next.
        ajustesimpresion() = AjustesImpresion{};
    }

    QString ini() const { return root.filePath("config/pumbrel.ini"); }

    // As the main window opens it: the parameters row in edit, then the dialog.
    std::unique_ptr<Tempresadlg1> abre() {
        // Done before the dialog exists, because its fields write into this row. The row stays
        // unposted until the dialog is accepted, which the tests confirm through a second
        // connection.
        dm1()->dataset("params").edit();
        auto dialog = std::make_unique<Tempresadlg1>();
        dialog->show();
        dialog->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks depend on this wait. It is an EXPECT because gtest's ASSERT macros cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static void pulsaEntrada(Tempresadlg1 &dialog, int entrada) {
        QTreeWidget *tree = dialog.JvTreeView1;
        // visualItemRect answers in viewport coordinates, so the click below goes to the viewport
        // and not to the tree itself. Entries count from 0: entry 0 is page p1 and entry 4 is page
        // p5.
        const QRect rect = tree->visualItemRect(tree->topLevelItem(entrada));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // With the arrow keys, as a user goes through the list.
    static void eligePapel(Tempresadlg1 &dialog, int papel) {
        // The paper combo is on the page of entry 2, which has to be showing first.
        pulsaEntrada(dialog, 2);
        // At most one of the two loops runs, one key per step: from A4 (0) to Personalizado (2)
        // takes two Downs, and going back takes two Ups. If the paper is already chosen no key is
        // sent.
        while (dialog.papell->currentIndex() < papel)
            QTest::keyClick(dialog.papell, Qt::Key_Down);
        while (dialog.papell->currentIndex() > papel)
            QTest::keyClick(dialog.papell, Qt::Key_Up);
    }

    static void escribe(QLineEdit *edit, const QString &text) {
        edit->setFocus(Qt::MouseFocusReason);
        // Selects the old text so that Backspace clears it before typing. With an empty text the
        // field is simply left blank.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // The dialog on its bank page.
    std::unique_ptr<Tempresadlg1> abreBancos() {
        auto dialog = abre();
        pulsaEntrada(*dialog, 3);
        return dialog;
    }

    // Types the fields of the bank dialog, each over what it holds, leaving it with Tab.
    static void tecleaBanco(Tdlgbancb &dialogo, const std::vector<std::pair<QString, QString>> &campos) {
        // The pairs are typed in the order given, and the same field may be named again later to
        // correct it.
        for (const auto &[campo, texto] : campos) {
            escribe(dialogo.edit(campo), texto);
            QTest::keyClick(dialogo.edit(campo), Qt::Key_Tab);
        }
    }

    // Runs `paso` on the bank dialog that `orden` opens, as the user who answers it.
    static void enFichaBanco(const std::function<void()> &orden, const std::function<void(Tdlgbancb &)> &paso) {
        std::unique_ptr<QTimer> driver;
        bool vista = false;
        // Prepared before orden runs, since orden returns only when the bank dialog has closed.
        // For that reason paso must end by accepting or cancelling. The captured references stay
        // valid because everything happens inside this call.
        alAbrirseModal(driver, [&](QWidget *modal) {
            auto *banco = qobject_cast<Tdlgbancb *>(modal);
            ASSERT_NE(banco, nullptr);
            vista = true;
            paso(*banco);
        });
        orden();
        // Fails when no bank dialog appeared; otherwise the checks inside paso would be skipped
        // without notice.
        EXPECT_TRUE(vista);
    }

    // The course's parameters as another connection reads them: only what was posted.
    std::unique_ptr<engine::Database> leeCurso() const {
        return engine::Database::openFolder(root.filePath("db2014"));
    }
};

TEST_F(ParametrosEmpresa, LetterIsWhatTheNextStartReads) {
    auto dialog = abre();
    eligePapel(*dialog, PapelListados::Carta);
    // Letter is 11 by 8.5 inches, 279.4 by 215.9 mm, shown rounded to whole millimetres.
    EXPECT_EQ(dialog->anchol->text(), "279");
    EXPECT_EQ(dialog->altol->text(), "216");
    EXPECT_FALSE(dialog->anchol->isEnabled());
    EXPECT_FALSE(dialog->altol->isEnabled());
    dialog->aceptar()->click();
    ASSERT_FALSE(dialog->isVisible());

    const auto listados = seccionIni(ini(), "Listados");
    EXPECT_EQ(listados.value("Papel"), "1");
    // The measures of a fixed paper are shown but not stored; the two keys are written for custom
    // paper.
    EXPECT_FALSE(listados.contains("Ancho"));
    EXPECT_FALSE(listados.contains("Alto"));

    // Cleared so that the 1 checked below can only come from the ini file, read back as at program
    // start.
    ajustesimpresion() = AjustesImpresion{};
    Arranque().cargaAjustesImpresion();
    EXPECT_EQ(ajustesimpresion().papel, 1);
}

TEST_F(ParametrosEmpresa, CustomMeasuresStayStoredWhenA4IsChosenAfterwards) {
    auto dialog = abre();
    eligePapel(*dialog, PapelListados::Personalizado);
    EXPECT_TRUE(dialog->anchol->isEnabled());
    // Choosing custom paper also moves the focus to the width, ready for typing.
    EXPECT_EQ(QApplication::focusWidget(), dialog->anchol);
    escribe(dialog->anchol, "200");
    escribe(dialog->altol, "280");
    dialog->aceptar()->click();
    ASSERT_FALSE(dialog->isVisible());
    auto listados = seccionIni(ini(), "Listados");
    EXPECT_EQ(listados.value("Papel"), "2");
    EXPECT_EQ(listados.value("Ancho"), "200");
    EXPECT_EQ(listados.value("Alto"), "280");
    EXPECT_EQ(ajustesimpresion().papel, 2);
    EXPECT_EQ(ajustesimpresion().ancho, 200);
    EXPECT_EQ(ajustesimpresion().alto, 280);

    // The new dialog is built before the assignment destroys the old, already hidden one. The
    // first accept ended the edit, so abre puts the row in edit again.
    dialog = abre();
    EXPECT_EQ(dialog->papell->currentIndex(), PapelListados::Personalizado);
    EXPECT_EQ(dialog->anchol->text(), "200");
    EXPECT_EQ(dialog->altol->text(), "280");
    eligePapel(*dialog, PapelListados::A4);
    // A4 replaces the 200 by 280 on screen with its own 210 by 297 and locks both fields.
    EXPECT_EQ(dialog->anchol->text(), "210");
    EXPECT_EQ(dialog->altol->text(), "297");
    EXPECT_FALSE(dialog->anchol->isEnabled());
    dialog->aceptar()->click();
    ASSERT_FALSE(dialog->isVisible());
    listados = seccionIni(ini(), "Listados");
    EXPECT_EQ(listados.value("Papel"), "0");
    // The 210 by 297 on screen did not overwrite the stored 200 by 280, so the custom measures are
    // still there for another time.
    EXPECT_EQ(listados.value("Ancho"), "200");
    EXPECT_EQ(listados.value("Alto"), "280");
    EXPECT_EQ(ajustesimpresion().papel, 0);
}

TEST_F(ParametrosEmpresa, AMissingWidthKeepsTheRowUnpostedAndTheFocusOnNombre) {
    auto dialog = abre();
    EXPECT_EQ(QApplication::focusWidget(), dialog->edit("NOMBRE"));
    escribe(dialog->edit("NOMBRE"), "ACADEMIA SOL");
    pulsaEntrada(*dialog, 4);
    escribe(dialog->edit("IVAN"), "21");
    eligePapel(*dialog, PapelListados::Personalizado);
    // Only the width is blanked, after valid changes on two other pages, to see that one bad
    // measure holds back the whole dialog.
    escribe(dialog->anchol, "");
    dialog->aceptar()->click();

    EXPECT_EQ(textos(user), QStringList{"Ancho o alto de papel no válido"});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dm1()->dataset("params").isEditing());
    EXPECT_EQ(dialog->pc->currentWidget(), dialog->p1);
    EXPECT_EQ(QApplication::focusWidget(), dialog->edit("NOMBRE"));
    {
        // The block closes this second connection before the dialog is accepted again and writes
        // to the course.
        auto curso = leeCurso();
        engine::Table params(*curso, "PARAMS.DB");
        params.open();
        EXPECT_TRUE(params.isEmpty());
    }
    // The ini file does not exist either: the paper is checked before anything is saved to either
    // place.
    EXPECT_FALSE(QFile::exists(ini()));

    // Only the width is typed again. NOMBRE and IVAN must have survived the refusal in the row
    // still being edited.
    escribe(dialog->anchol, "150");
    dialog->aceptar()->click();
    EXPECT_FALSE(dialog->isVisible());
    auto curso = leeCurso();
    engine::Table params(*curso, "PARAMS.DB");
    params.open();
    ASSERT_FALSE(params.isEmpty());
    EXPECT_EQ(params.field("NOMBRE").asString(), "ACADEMIA SOL");
    EXPECT_EQ(params.field("IVAN").asFloat(), 21.0);
    EXPECT_EQ(seccionIni(ini(), "Listados").value("Ancho"), "150");
}

TEST_F(ParametrosEmpresa, EachTreeEntryShowsItsPageAndFocusesItsFirstControl) {
    auto dialog = abre();
    struct Caso {
        int entrada;
        QWidget *pagina;
        QWidget *foco;
    };
    // Entry 0 comes last because the dialog opens on its page; tried first, it would pass even if
    // the click did nothing.
    const Caso casos[] = {
        {1, dialog->p2, dialog->edit("Reciboa")}, {2, dialog->p3, dialog->edit("Precibo")},
        {3, dialog->p4, dialog->bancos},          {4, dialog->p5, dialog->edit("IVAN")},
        {0, dialog->p1, dialog->edit("NOMBRE")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.entrada);
        pulsaEntrada(*dialog, caso.entrada);
        EXPECT_EQ(dialog->pc->currentWidget(), caso.pagina);
        EXPECT_EQ(QApplication::focusWidget(), caso.foco);
    }
}

TEST_F(ParametrosEmpresa, TheTreeWorksFromTheKeyboardAndFollowsThePages) {
    auto dialog = abre();
    QTreeWidget *tree = dialog->JvTreeView1;
    tree->setFocus();
    // From entry 0 to entry 1. The page changes but the focus stays on the tree, so that the
    // arrows can go on.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(dialog->pc->currentWidget(), dialog->p2); // the arrows show each entry's page
    EXPECT_EQ(QApplication::focusWidget(), tree);
    // Two more steps, to entry 3, the bank page; Enter then moves the focus from the tree to the
    // bank list.
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return); // Enter goes into it
    EXPECT_EQ(dialog->pc->currentWidget(), dialog->p4);
    EXPECT_EQ(QApplication::focusWidget(), dialog->bancos);

    QTest::keyClick(dialog->bancos, Qt::Key_Tab, Qt::ControlModifier); // the page's own keys move the tree
    EXPECT_EQ(dialog->pc->currentWidget(), dialog->p5);
    // The tree followed from entry 3 to entry 4 although the key went to the page and not to the
    // tree.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(4));
}

TEST_F(ParametrosEmpresa, TheBankPageListsTheBanksWithoutEditingThem) {
    add(dm1()->dataset("bancosb"), {{"Entidad", "2100"}, {"Nombre", "CAIXABANK"}});
    auto dialog = abre();
    pulsaEntrada(*dialog, 3);
    QAbstractItemModel *bancos = dialog->bancos->model();
    ASSERT_EQ(bancos->rowCount(), 1);
    EXPECT_EQ(bancos->index(0, 0).data().toString(), "2100");
    EXPECT_EQ(bancos->index(0, 1).data().toString(), "CAIXABANK");
    // Changes to a bank go through its own dialog, so the cells of the list must not accept
    // typing.
    EXPECT_FALSE(bancos->flags(bancos->index(0, 1)) & Qt::ItemIsEditable);
}

// The order matters: filas joins the values in this order with " | ", and the expected row in the
// next test is written to match.
const QStringList kCamposBanco{"Entidad", "Nombre", "Oficina", "Dc", "Ccclib", "Iban",
                               "Titular", "Nif",    "Sufijopres", "Sufijoord"};

TEST_F(ParametrosEmpresa, TheBankPageAddsEditsAndDeletesTheAcademysBanksFromTheKeyboard) {
    auto dialog = abreBancos();
    ASSERT_EQ(QApplication::focusWidget(), dialog->bancos);

    enFichaBanco([&] { QTest::keyClick(dialog->bancos, Qt::Key_Plus); }, [](Tdlgbancb &banco) {
        EXPECT_EQ(QApplication::focusWidget(), banco.edit("Entidad"));
        // Iban is left untyped and the small letters are deliberate: the stored row below has 91
        // as Iban and its texts in capitals. Dc 45 fits this account under the standard weights:
        // entity and office sum to 95, remainder 7 by 11, giving 4; the account number sums to
        // 105, remainder 6, giving 5.
        tecleaBanco(banco, {{"Entidad", "2100"}, {"Nombre", "caixabank"}, {"Oficina", "0418"}, {"Dc", "45"},
                            {"Ccclib", "0200051332"}, {"Titular", "academia sol"}, {"Nif", "b85626240"},
                            {"Sufijopres", "000"}, {"Sufijoord", "001"}});
        QTest::mouseClick(banco.aceptar(), Qt::LeftButton);
        EXPECT_FALSE(banco.isVisible());
    });
    EXPECT_EQ(filas("bancosb.DB", kCamposBanco),
              QStringList{"2100 | CAIXABANK | 0418 | 45 | 0200051332 | 91 | ACADEMIA SOL | B85626240 | 000 | 001"});

    enFichaBanco([&] { QTest::keyClick(dialog->bancos, Qt::Key_Return); }, [](Tdlgbancb &banco) {
        // Entidad identifies the bank, so it is locked when an existing record is edited and the
        // focus starts on the next field.
        EXPECT_FALSE(banco.edit("Entidad")->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), banco.edit("Nombre"));
        tecleaBanco(banco, {{"Titular", "academia sol sl"}});
        QTest::mouseClick(banco.aceptar(), Qt::LeftButton);
    });
    EXPECT_EQ(columna("bancosb.DB", "Titular"), QStringList{"ACADEMIA SOL SL"});

    // Queued before the key press, because the question is asked and answered while that key is
    // being handled.
    user.service.queueAnswer(MessageButton::Yes);
    QTest::keyClick(dialog->bancos, Qt::Key_Minus);
    // Messages accumulate over the test, so finding just this one also shows that adding and
    // editing the bank raised none.
    EXPECT_EQ(textos(user), QStringList{"¿Seguro que quiere borrar el registro?"});
    EXPECT_EQ(columna("bancosb.DB", "Entidad"), QStringList());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ParametrosEmpresa, TheBankDialogSavesOnlyWhatTheRemittanceCanUseAndSaysWhyOnTheFieldToMend) {
    // This bank is what the last refusal below collides with.
    add(dm1()->dataset("bancosb"), {{"Entidad", "2100"}, {"Nombre", "CAIXABANK"}});
    auto dialog = abreBancos();
    enFichaBanco([&] { dialog->nuevobanco->click(); }, [this](Tdlgbancb &banco) {
        // Several faults at once: Dc has its digits swapped (54 for 45), Iban is 00, and the Nif
        // is missing.
        tecleaBanco(banco, {{"Entidad", "2100"}, {"Nombre", "caixabank"}, {"Oficina", "0418"}, {"Dc", "54"},
                            {"Ccclib", "0200051332"}, {"Iban", "00"}, {"Titular", "academia sol"}});
        // Each refusal, then what the user types to mend it.
        struct Paso {
            const char *mensaje;
            const char *campo;
            std::vector<std::pair<QString, QString>> arreglo;
        };
        // The order is that of the dialog's own checks: it reports one fault at a time, and each
        // mend uncovers the next. The mend of the Nif also types the suffix "x1", since an empty
        // suffix is accepted and would give no refusal. The wrong Dc puts the focus on Oficina,
        // though the mend is typed in Dc.
        const Paso pasos[] = {
            {"Datos bancarios no son correctos: los dígitos de control (DC) no corresponden a la entidad, la "
             "oficina y el número de cuenta",
             "Oficina",
             {{"Dc", "45"}}},
            {"Los dígitos del IBAN no corresponden a la cuenta: deben ser 91", "Iban", {{"Iban", "91"}}},
            {"Falta el NIF del acreedor", "Nif", {{"Nif", "b8562624"}}},
            {"El NIF del acreedor \"B8562624\" debe tener 9 letras o cifras y tiene 8", "Nif", {{"Nif", "b85626240"}, {"Sufijoord", "x1"}}},
            {"El sufijo del acreedor \"x1\" debe ser de 3 cifras", "Sufijoord", {{"Sufijoord", ""}}},
            {"La entidad 2100 ya existe en los datos bancarios", "Entidad",
             {{"Entidad", "0049"}, {"Oficina", "1500"}, {"Dc", "01"}, {"Ccclib", "2810123456"}, {"Iban", ""}}},
        };
        for (const Paso &paso : pasos) {
            SCOPED_TRACE(paso.mensaje);
            // A fresh service empties the recorded messages, so the comparison below sees only
            // those of this attempt.
            user.service = ScriptedMessageService{};
            QTest::mouseClick(banco.aceptar(), Qt::LeftButton);
            // The remaining steps type into this dialog, so there is no point in going on once it
            // has closed.
            ASSERT_TRUE(banco.isVisible());
            EXPECT_EQ(textos(user), QStringList{QString::fromUtf8(paso.mensaje)});
            EXPECT_EQ(QApplication::focusWidget(), banco.edit(paso.campo));
            // Still only the bank added at the start: a refused record must leave nothing behind.
            EXPECT_EQ(columna("bancosb.DB", "Entidad"), QStringList{"2100"});
            tecleaBanco(banco, paso.arreglo);
        }
        user.service = ScriptedMessageService{};
        QTest::mouseClick(banco.aceptar(), Qt::LeftButton);
        EXPECT_FALSE(banco.isVisible());
        EXPECT_EQ(textos(user), QStringList());
    });
    // The last mend cleared Iban, and 77 was worked out for the new account: its digits followed
    // by 142800 (E and S as 14 and 28, then 00) leave 21 when divided by 97, and 98 - 21 = 77. The
    // first bank keeps its blanks, as the checks apply to the record being accepted.
    EXPECT_EQ(filas("bancosb.DB", {"Entidad", "Dc", "Iban", "Nif", "Sufijoord"}),
              (QStringList{"2100 |  |  |  | ", "0049 | 01 | 77 | B85626240 | "}));
}

TEST_F(ParametrosEmpresa, TheIbanButtonOfABankGivesTheDigitsOnlyForACorrectAccount) {
    auto dialog = abreBancos();
    enFichaBanco([&] { dialog->nuevobanco->click(); }, [this](Tdlgbancb &banco) {
        // Only the second digit of Dc is wrong: this account needs 45.
        tecleaBanco(banco, {{"Entidad", "2100"}, {"Oficina", "0418"}, {"Dc", "44"}, {"Ccclib", "0200051332"}});
        QTest::mouseClick(banco.chkiban, Qt::LeftButton);
        EXPECT_EQ(textos(user), QStringList{"Datos bancarios no son correctos: los dígitos de control (DC) no "
                                            "corresponden a la entidad, la oficina y el número de cuenta"});
        EXPECT_EQ(banco.edit("Iban")->text(), "");
        tecleaBanco(banco, {{"Dc", "45"}});
        QTest::mouseClick(banco.chkiban, Qt::LeftButton);
        EXPECT_EQ(banco.edit("Iban")->text(), "91");
        // Cancelling asks first, so the answer has to be waiting before the click.
        user.service.queueAnswer(MessageButton::Yes); // "¿ Cancelar edición ?"
        QTest::mouseClick(banco.cancelar(), Qt::LeftButton);
        EXPECT_FALSE(banco.isVisible());
    });
    // The digits were worked out in the dialog alone; after cancelling, no bank is stored.
    EXPECT_EQ(columna("bancosb.DB", "Entidad"), QStringList());
}

// Each pair holds a field of the parameters row and the caption of its button. The field name is
// also the key in dialog->plantillas and, in small letters, the base of the template names used
// below.
const std::pair<const char *, const char *> kBotonesPlantilla[] = {
    {"Precibo", "Recibo"},
    {"Palmacen", "Carne"},
    {"Precibo1", "Recibo diario"},
    {"Palbaran", "Albarán"},
    {"PfacturaA", "Factura - Albaranes"},
    {"PfacturaB", "Contrato"},
};

TEST_F(ParametrosEmpresa, TheTemplateButtonsAreDisabledWithoutTheTemplateCatalogue) {
    auto dialog = abre();
    for (const auto &[campo, titulo] : kBotonesPlantilla) {
        SCOPED_TRACE(campo);
        // value() gives a null pointer for a field without a button, hence the assertion before
        // the button is used.
        QPushButton *boton = dialog->plantillas.value(campo);
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->text(), QString::fromUtf8(titulo));
        EXPECT_FALSE(boton->isEnabled());
        EXPECT_NE(dialog->edit(campo), nullptr);
    }
}

// Each template button picks from the template catalogue and writes the name picked into its field.
class PlantillasEmpresa : public ParametrosEmpresa {
protected:
    void SetUp() override {
        ParametrosEmpresa::SetUp();
        // Registered before any dialog is opened. This is the difference from the test above,
        // where the same buttons are disabled.
        registraBibliotecasInformes();
    }
    void TearDown() override {
        // The timer goes first, so it cannot act on a window during the rest of the cleanup. The
        // window registry and the session are global and are emptied so that this fixture's
        // catalogue and picks do not reach later tests.
        driver.reset();
        ventanas::olvidaTodas();
        sesion() = EstadoSesion{};
        ParametrosEmpresa::TearDown();
    }

    // Presses the button; in the catalogue the user goes to `informe` and presses Enter (empty:
    // leaves with Esc).
    void eligeConBoton(Tempresadlg1 &dialog, const QString &campo, const QString &informe) {
        bool visto = false;
        alAbrirseModal(driver, [&](QWidget *modal) {
            // The catalogue is searched for inside the modal window, since it is a child and not
            // the window itself.
            auto *catalogo = modal->findChild<Tbrwreport *>();
            ASSERT_NE(catalogo, nullptr);
            visto = true;
            catalogo->DBGrid1->setFocus();
            if (informe.isEmpty()) {
                QTest::keyClick(catalogo->DBGrid1, Qt::Key_Escape);
                return;
            }
            // Moves the catalogue's table to the wanted row; Enter then picks the current row.
            ASSERT_TRUE(catalogo->table()->locate("Informe", informe));
            QTest::keyClick(catalogo->DBGrid1, Qt::Key_Return);
        });
        QTest::mouseClick(dialog.plantillas.value(campo), Qt::LeftButton);
        // Without this, a button that opens nothing would go unnoticed here.
        EXPECT_TRUE(visto);
    }

    std::unique_ptr<QTimer> driver;
};

TEST_F(PlantillasEmpresa, ThePickedTemplateGoesIntoTheButtonsField) {
    engine::Table &listados = dm1()->dataset("listados");
    // A name not derived from any field, so the first pick below differs from the one the loop
    // makes later for the same field.
    add(listados, {{"Informe", "recibo.qr2"}, {"Titulo", "Recibo mensual"}});
    for (const auto &[campo, titulo] : kBotonesPlantilla)
        add(listados, {{"Informe", QStringLiteral("%1.qr2").arg(QString::fromLatin1(campo).toLower())}, {"Titulo", titulo}});
    auto dialog = abre();
    pulsaEntrada(*dialog, 2);

    eligeConBoton(*dialog, "Precibo", "recibo.qr2");
    EXPECT_EQ(dm1()->dataset("params").field("Precibo").asString(), "recibo.qr2");
    EXPECT_EQ(dialog->edit("Precibo")->text(), "recibo.qr2");

    for (const auto &[campo, titulo] : kBotonesPlantilla) {
        SCOPED_TRACE(campo);
        ASSERT_TRUE(dialog->plantillas.value(campo)->isEnabled());
        // For example, Precibo gives "precibo.qr2", which replaces the "recibo.qr2" picked before
        // the loop.
        const QString nombre = QStringLiteral("%1.qr2").arg(QString::fromLatin1(campo).toLower());
        eligeConBoton(*dialog, campo, nombre);
        EXPECT_EQ(dm1()->dataset("params").field(campo).asString(), nombre);
    }

    // Leaving the catalogue without a pick keeps the field, whatever an earlier pick left behind.
    sesion().informeseleccionado = "viejo.qr2";
    // The empty name makes eligeConBoton leave with Esc.
    eligeConBoton(*dialog, "Precibo", QString());
    // The value left by the loop, neither "viejo.qr2" from the session nor blank.
    EXPECT_EQ(dm1()->dataset("params").field("Precibo").asString(), "precibo.qr2");
}

// Encodes a small blue picture in memory, giving the bytes a file of that format would hold. The
// result is empty if Qt cannot write the format.
QByteArray imagen(const char *formato) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, formato);
    return bytes;
}

TEST_F(ParametrosEmpresa, TheLogoTakesReadablePicturesOnlyAndCanBeRemoved) {
    auto dialog = abre();
    EXPECT_EQ(dialog->LOGO->actions(), (QList<QAction *>{dialog->Cargaimagen1, dialog->Eliminarimagen1}));
    EXPECT_EQ(dialog->Cargaimagen1->text(), "Cargar imagen");
    EXPECT_EQ(dialog->Eliminarimagen1->text(), "Eliminar imagen");

    struct Caso {
        const char *fichero;
        QByteArray bytes;
        bool cargada;
    };
    // A placeable metafile header and an enhanced metafile record: real starts of such files.
    const Caso casos[] = {
        {"logo.png", imagen("PNG"), true},
        {"logo.wmf", QByteArray::fromHex("d7cdc69a0000000000000004000300000000"), false},
        {"logo.emf", QByteArray::fromHex("0100000084000000") + QByteArray(124, '\0') + " EMF", false},
        {"texto.jpg", "no es una imagen", false},
        {"logo.bmp", imagen("BMP"), true},
    };
    // A reference to the field in the open row, so every check below sees its current value, still
    // unposted.
    engine::Field &logo = dm1()->dataset("params").field("LOGO");
    // The bytes the field should hold after each pass: those of the PNG through the three refused
    // files, then those of the BMP. A refusal must keep the earlier logo and not blank it.
    QByteArray guardada;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.fichero);
        const QString path = root.writeFile(caso.fichero, caso.bytes);
        // Takes the place of the file dialog. It is set again on each pass because it refers to
        // that pass's path.
        dialog->eligeImagen = [&](QWidget *) { return path; };
        // A recorder for this pass alone, so an earlier file's error is not counted again.
        ScriptedMessages avisos;
        dialog->Cargaimagen1->trigger();
        if (caso.cargada)
            guardada = caso.bytes;
        EXPECT_EQ(textos(avisos), caso.cargada ? QStringList() : QStringList{"Error al cargar imagen"});
        // The field holds the file's bytes unchanged, not a picture encoded again.
        EXPECT_EQ(logo.asBytes(), guardada);
    }
    EXPECT_FALSE(dialog->LOGO->picture().isNull());

    dialog->Eliminarimagen1->trigger();
    // Removing leaves the field null, not merely without a readable picture.
    EXPECT_TRUE(logo.isNull());
    EXPECT_TRUE(dialog->LOGO->picture().isNull());
}

} // namespace
