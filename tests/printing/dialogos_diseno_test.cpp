// The report designer's dialogs, driven through their widgets as a user does: the page set-up, the
// template's queries with their read-only test run, the dataset and field pickers and the
// expression editor.

#include "engine/table.h"
#include "printing/diseno/dialogo_consultas.h"
#include "printing/diseno/dialogo_datos.h"
#include "printing/diseno/dialogo_expresion.h"
#include "printing/diseno/dialogo_pagina.h"
#include "printing/diseno/dialogos_diseno.h"
#include "printing_fixture.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"
#include "support/test_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

using namespace printing;
using namespace printing::diseno;

// Runs `abre`, which shows a dialog of class D modally, and `paso` on it; a dialog still open
// afterwards is cancelled.
template <typename D>
void usaDialogo(const std::function<void()>& abre, const std::function<void(D&)>& paso)
{
    // Declared here so that it outlives the modal loop inside `abre` and goes when the helper
    // returns, before another dialog is driven.
    std::unique_ptr<QTimer> driver;
    bool visto = false;
    // Armed before `abre`, because that call does not return until the dialog closes: the step has
    // to run from inside its event loop.
    alAbrirseModal(driver, [&](QWidget* modal) {
        auto* dialogo = qobject_cast<D*>(modal);
        if (!dialogo) {
            ADD_FAILURE() << "otra ventana: " << modal->metaObject()->className();
            // A window of another class is closed as well as reported; left open, it would keep
            // `abre` from returning and hang the run.
            modal->close();
            return;
        }
        visto = true;
        paso(*dialogo);
        // Covers steps that end with the dialog refusing OK, and those cut short by a failed
        // assertion. The caller of `abre` then sees a cancelled dialog, so whether a refused OK
        // kept it open has to be checked inside the step.
        if (dialogo->isVisible())
            dialogo->reject();
    });
    abre();
    // Without this, a dialog that never opened would skip every expectation in the step and the
    // test would pass.
    EXPECT_TRUE(visto);
}

// Goes through the button and not through accept(), so whatever the dialog checks on OK is checked
// here too.
void aceptar(QDialogButtonBox* botones) { botones->button(QDialogButtonBox::Ok)->click(); }

// Types into the box as a user would. Selecting first makes the digits replace the old value:
// without it, "15" would be added to the text already there. selectAll leaves out any prefix or
// suffix of the box.
void tecleaMedida(QDoubleSpinBox* medida, const QString& texto)
{
    medida->setFocus();
    medida->selectAll();
    QTest::keyClicks(medida, texto);
}

// The text must be the whole entry, in the same case. A failed assertion leaves only this helper,
// so the test goes on with the combo unchanged.
void elige(QComboBox* combo, const QString& texto)
{
    const int i = combo->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    combo->setCurrentIndex(i);
}

// The visible items of a list, by their text.
QStringList visibles(const QListWidget* lista)
{
    QStringList textos;
    // count() includes hidden items, so those a filter has put out of sight are skipped one by
    // one.
    for (int i = 0; i < lista->count(); ++i)
        if (!lista->item(i)->isHidden())
            textos << lista->item(i)->text();
    return textos;
}

// Needs exactly one item with the whole text: "mayores" does not find "mayores (consulta)". Making
// it current is what a click would do, and the dialogs react to it, for example by listing the
// fields of the dataset.
void eligeItem(QListWidget* lista, const QString& texto)
{
    const QList<QListWidgetItem*> items = lista->findItems(texto, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << texto.toStdString();
    lista->setCurrentItem(items.front());
}

// Every column must have its header item, since a missing one comes back as a null pointer.
QStringList cabeceras(const QTableWidget* tabla)
{
    QStringList textos;
    for (int c = 0; c < tabla->columnCount(); ++c)
        textos << tabla->horizontalHeaderItem(c)->text();
    return textos;
}

// The texts of column `c` from top to bottom, so a comparison checks the order of the rows as well
// as their number. Every row needs an item in that column.
QStringList celdas(const QTableWidget* tabla, int c)
{
    QStringList textos;
    for (int f = 0; f < tabla->rowCount(); ++f)
        textos << tabla->item(f, c)->text();
    return textos;
}

// The query most tests start from. Its parameter's expression is a quoted text, '002', which with
// the fixture's three students selects BEATRIZ and CARLOS. It is built anew on each call, so it
// also serves as the untouched value to compare against.
QuerySpec mayores()
{
    return {QStringLiteral("mayores"),
            QStringLiteral("SELECT Codigo, Nombre FROM alumnos WHERE Codigo >= :desde ORDER BY Codigo"),
            {{QStringLiteral("desde"), QStringLiteral("'002'"), {}}}};
}

// Three students are enough to tell a filtered query from an unfiltered one: from '002' on there
// are two rows, from '001' on there are three. The base fixture is set up first because the
// datasets filled here come from it.
class DialogosDiseno : public PrintingFixture {
protected:
    void SetUp() override
    {
        PrintingFixture::SetUp();
        engine::Table& alumnos = dm1()->dataset("alumnos");
        add(alumnos, {{"Codigo", "001"}, {"Nombre", "ANA"}});
        add(alumnos, {{"Codigo", "002"}, {"Nombre", "BEATRIZ"}});
        add(alumnos, {{"Codigo", "003"}, {"Nombre", "CARLOS"}});
        // The current row matters: a parameter written as alumnos.Codigo reads 001 from it.
        alumnos.first();
    }

    // A template with nothing but the query, for the pickers and the expression editor, which
    // offer a template's queries beside the modules' datasets.
    static ReportTemplate conConsultas()
    {
        ReportTemplate plantilla;
        plantilla.queries = {mayores()};
        return plantilla;
    }
};

// --- Page -------------------------------------------------------------------------------------

ReportTemplate plantillaDePagina()
{
    // The four margins differ from each other, so two swapped by the dialog would show, and 7.5
    // would lose its decimals in a box of whole numbers. The paper is 100 x 150 turned to
    // landscape, so it is 100 high when printing. The printer is one that is not installed.
    ReportTemplate plantilla;
    plantilla.title = QStringLiteral("Etiquetas de alumnos");
    plantilla.page.paper = PaperKind::Custom;
    plantilla.page.width = 100;
    plantilla.page.height = 150;
    plantilla.page.orientation = Orientation::Landscape;
    plantilla.page.marginLeft = 5;
    plantilla.page.marginTop = 6;
    plantilla.page.marginRight = 7.5;
    plantilla.page.marginBottom = 8;
    plantilla.printer = QStringLiteral("Zebra de etiquetas");
    plantilla.printIfEmpty = false;
    return plantilla;
}

// Guards against the dialog altering what it merely displays. The printer is the delicate value:
// its entry reads "Zebra de etiquetas (no instalada)", yet the template must get back the bare
// name, even though this machine does not have it.
TEST_F(DialogosDiseno, PageValuesComeBackAsTheyWereWhenAcceptedUntouched)
{
    ReportTemplate plantilla = plantillaDePagina();
    // Starts as the opposite of what is expected, so the check below cannot pass on a value the
    // dialog never set.
    bool aceptado = false;
    usaDialogo<DialogoPagina>([&] { aceptado = editaPagina(plantilla, nullptr); },
                              [](DialogoPagina& d) {
                                  EXPECT_EQ(d.titulo()->text(), QStringLiteral("Etiquetas de alumnos"));
                                  EXPECT_EQ(d.papel()->currentText(), QStringLiteral("Personalizado"));
                                  EXPECT_TRUE(d.ancho()->isEnabled());
                                  EXPECT_EQ(d.impresora()->currentText(),
                                            QStringLiteral("Zebra de etiquetas (no instalada)"));
                                  aceptar(d.botones());
                              });
    EXPECT_TRUE(aceptado);
    EXPECT_EQ(plantilla, plantillaDePagina());
}

// The same typing is run twice, first cancelled and then accepted, so the only difference between
// both outcomes is the button pressed.
TEST_F(DialogosDiseno, PageValuesTypedAreTheTemplatesOnOkAndNothingOnCancel)
{
    const auto teclea = [](DialogoPagina& d) {
        tecleaYSale(d.titulo(), QStringLiteral("Lista de clase"));
        elige(d.papel(), QStringLiteral("A4 (210 x 297 mm)"));
        // A named paper fixes its own measures: the width box is locked and shows 210 in place of
        // the custom 100.
        EXPECT_FALSE(d.ancho()->isEnabled());
        EXPECT_EQ(d.ancho()->value(), 210);
        elige(d.orientacion(), QStringLiteral("Vertical"));
        tecleaMedida(d.margenIzquierdo(), QStringLiteral("15"));
        tecleaMedida(d.margenSuperior(), QStringLiteral("20"));
        tecleaMedida(d.margenDerecho(), QStringLiteral("12"));
        tecleaMedida(d.margenInferior(), QStringLiteral("25"));
        elige(d.impresora(), QStringLiteral("Impresora predeterminada"));
        // A click toggles the box, which starts unticked because the template has printIfEmpty
        // false; it therefore ends as true.
        d.imprimirVacio()->click();
    };

    ReportTemplate cancelada = plantillaDePagina();
    // Starts as true, so only an answer from the cancelled dialog can make it false.
    bool aceptado = true;
    usaDialogo<DialogoPagina>([&] { aceptado = editaPagina(cancelada, nullptr); }, [&](DialogoPagina& d) {
        teclea(d);
        d.botones()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(cancelada, plantillaDePagina());

    ReportTemplate plantilla = plantillaDePagina();
    usaDialogo<DialogoPagina>([&] { aceptado = editaPagina(plantilla, nullptr); }, [&](DialogoPagina& d) {
        teclea(d);
        aceptar(d.botones());
    });
    EXPECT_TRUE(aceptado);
    // Begins as the original and takes only what was typed. Width and height are not among it, so
    // the measures of the paper chosen are checked apart, through size().
    ReportTemplate esperada = plantillaDePagina();
    esperada.title = QStringLiteral("Lista de clase");
    esperada.page.paper = PaperKind::A4;
    esperada.page.orientation = Orientation::Portrait;
    esperada.page.marginLeft = 15;
    esperada.page.marginTop = 20;
    esperada.page.marginRight = 12;
    esperada.page.marginBottom = 25;
    esperada.printer.clear();
    esperada.printIfEmpty = true;
    EXPECT_EQ(plantilla, esperada);
    EXPECT_EQ(plantilla.page.size(), QSizeF(210, 297));
    // Valid values must be taken without any message to the user.
    EXPECT_TRUE(user.textos().isEmpty()) << user.textos().join('\n').toStdString();
}

// The measures are typed as of an upright sheet and the orientation turns them: 100 x 150 with
// "Horizontal" gives a page of 150 x 100. Choosing the custom paper comes first, as the measure
// boxes are locked for a named one.
TEST_F(DialogosDiseno, ACustomPaperTypedIsKeptTurnedAsAsked)
{
    ReportTemplate plantilla;
    usaDialogo<DialogoPagina>([&] { editaPagina(plantilla, nullptr); }, [](DialogoPagina& d) {
        elige(d.papel(), QStringLiteral("Personalizado"));
        tecleaMedida(d.ancho(), QStringLiteral("100"));
        tecleaMedida(d.alto(), QStringLiteral("150"));
        elige(d.orientacion(), QStringLiteral("Horizontal"));
        aceptar(d.botones());
    });
    EXPECT_EQ(plantilla.page.paper, PaperKind::Custom);
    EXPECT_EQ(plantilla.page.size(), QSizeF(150, 100));
}

// `teclea` spoils the otherwise valid page of plantillaDePagina, so the message can only be due to
// what it typed.
struct PaginaMala {
    const char* caso;
    std::function<void(DialogoPagina&)> teclea;
    const char* mensaje;
};

class PaginaNoValida : public DialogosDiseno, public testing::WithParamInterface<PaginaMala> {};

// A refused OK must do three things: keep the dialog open, leave the template as it was and tell
// the reason once. The cancelling that follows is done by usaDialogo, which is why editaPagina
// ends up returning false.
TEST_P(PaginaNoValida, IsToldAndChangesNothing)
{
    ReportTemplate plantilla = plantillaDePagina();
    bool aceptado = true;
    usaDialogo<DialogoPagina>([&] { aceptado = editaPagina(plantilla, nullptr); }, [&](DialogoPagina& d) {
        GetParam().teclea(d);
        aceptar(d.botones());
        EXPECT_TRUE(d.isVisible()); // still there, to be mended
    });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(plantilla, plantillaDePagina());
    // Comparing the whole list also fails if a second message was shown.
    EXPECT_EQ(user.textos(), QStringList{QString::fromUtf8(GetParam().mensaje)});
}

// The margins case depends on the orientation. The 100 x 150 paper lies in landscape and is 100
// high, so 50 above and 50 below leave exactly nothing; upright, the same margins would leave 50.
// An exact zero must be refused too.
INSTANTIATE_TEST_SUITE_P(
    Casos, PaginaNoValida,
    testing::Values(
        PaginaMala{"AnchoCero", [](DialogoPagina& d) { tecleaMedida(d.ancho(), QStringLiteral("0")); },
                   "El ancho y el alto del papel personalizado deben ser mayores que cero."},
        PaginaMala{"AltoCero", [](DialogoPagina& d) { tecleaMedida(d.alto(), QStringLiteral("0")); },
                   "El ancho y el alto del papel personalizado deben ser mayores que cero."},
        PaginaMala{"MargenesQueLlenanElPapel",
                   [](DialogoPagina& d) {
                       tecleaMedida(d.margenSuperior(), QStringLiteral("50"));
                       tecleaMedida(d.margenInferior(), QStringLiteral("50"));
                   },
                   "Los márgenes no dejan sitio para imprimir en el papel."}),
    [](const testing::TestParamInfo<PaginaMala>& info) { return std::string(info.param.caso); });

// --- Queries ----------------------------------------------------------------------------------

TEST_F(DialogosDiseno, AQueryWithAParameterIsWrittenTestedAndKept)
{
    // Starts without queries, so the dialog opens with nothing selected and nothing to test.
    std::vector<QuerySpec> consultas;
    bool aceptado = false;
    usaDialogo<DialogoConsultas>([&] { aceptado = editaConsultas(consultas, nullptr); }, [&](DialogoConsultas& d) {
        EXPECT_FALSE(d.probar()->isEnabled());
        // Queued before the click, because adding asks for the name at once and the answer has to
        // be waiting.
        user.service.queuePromptAnswer({true, QStringLiteral("mayores")});
        d.anadir()->click();
        ASSERT_EQ(d.lista()->count(), 1);
        EXPECT_EQ(d.lista()->currentItem()->text(), QStringLiteral("mayores"));
        QTest::keyClicks(d.sql(), mayores().sql);
        d.anadirParametro()->click();
        // Column 0 of the parameter table is the name and column 1 the expression; adding a
        // parameter has already put an item in both.
        d.parametros()->item(0, 0)->setText(QStringLiteral("desde"));
        d.parametros()->item(0, 1)->setText(QStringLiteral("'002'"));

        d.probar()->click();
        // With '002' the query leaves out ANA. The count, the headers and the cells are checked
        // apart, as the label and the table could disagree.
        EXPECT_EQ(d.resultado()->text(), QStringLiteral("2 filas. Columnas: Codigo, Nombre"));
        EXPECT_EQ(cabeceras(d.filas()), (QStringList{"Codigo", "Nombre"}));
        EXPECT_EQ(celdas(d.filas(), 1), (QStringList{"BEATRIZ", "CARLOS"}));

        // A parameter read from a field of the data modules takes its current row's value.
        d.parametros()->item(0, 1)->setText(QStringLiteral("alumnos.Codigo"));
        d.probar()->click();
        // The fixture left alumnos on its first row, so the limit is now 001 and all three
        // students come.
        EXPECT_EQ(celdas(d.filas(), 1), (QStringList{"ANA", "BEATRIZ", "CARLOS"}));
        // Put back so that the query kept on OK can be compared with mayores() as a whole.
        d.parametros()->item(0, 1)->setText(QStringLiteral("'002'"));
        aceptar(d.botones());
    });
    EXPECT_TRUE(aceptado);
    ASSERT_EQ(consultas.size(), 1u);
    EXPECT_EQ(consultas.front(), mayores());
    EXPECT_EQ(user.service.prompts().front().label, QStringLiteral("Nombre de la consulta:"));
}

// Renaming and deleting work on the dialog's own copy: the list shows them at once, but the
// caller's vector changes only on OK.
TEST_F(DialogosDiseno, QueriesRenamedAndDeletedOnlyOnOk)
{
    const std::vector<QuerySpec> antes = {mayores(), {QStringLiteral("todos"), QStringLiteral("SELECT * FROM alumnos"), {}}};
    const auto renombraYBorra = [this](DialogoConsultas& d) {
        eligeItem(d.lista(), QStringLiteral("mayores"));
        user.service.queuePromptAnswer({true, QStringLiteral("desde_dos")});
        d.renombrar()->click();
        eligeItem(d.lista(), QStringLiteral("todos"));
        d.borrar()->click();
        EXPECT_EQ(visibles(d.lista()), QStringList{QStringLiteral("desde_dos")});
        // With the selected query deleted, the one left becomes current and its text must be in
        // the editor, not that of the deleted one.
        EXPECT_EQ(d.sql()->toPlainText(), mayores().sql);
    };

    std::vector<QuerySpec> consultas = antes;
    usaDialogo<DialogoConsultas>([&] { EXPECT_FALSE(editaConsultas(consultas, nullptr)); }, [&](DialogoConsultas& d) {
        renombraYBorra(d);
        d.botones()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(consultas, antes);

    // Runs on the same vector, which the check above has shown to be intact after cancelling.
    usaDialogo<DialogoConsultas>([&] { EXPECT_TRUE(editaConsultas(consultas, nullptr)); }, [&](DialogoConsultas& d) {
        renombraYBorra(d);
        aceptar(d.botones());
    });
    // Renaming touches the name alone; the SQL text and the parameter must come through unchanged.
    QuerySpec renombrada = mayores();
    renombrada.name = QStringLiteral("desde_dos");
    EXPECT_EQ(consultas, std::vector<QuerySpec>{renombrada});
}

// One bad name and the message it earns, which has to be the same whether the name is for a new
// query or for an existing one.
struct NombreMalo {
    const char* caso;
    const char* nombre;
    const char* mensaje;
};

class NombreDeConsultaNoValido : public DialogosDiseno, public testing::WithParamInterface<NombreMalo> {};

// The name is tried twice, once for each way in, so the message is expected exactly twice. OK is
// then accepted, because refusing a name leaves the queries as valid as they were.
TEST_P(NombreDeConsultaNoValido, IsToldOnAddingAndOnRenamingAndChangesNothing)
{
    const std::vector<QuerySpec> antes = {mayores(), {QStringLiteral("todos"), QStringLiteral("SELECT * FROM alumnos"), {}}};
    const QString nombre = QString::fromUtf8(GetParam().nombre);
    std::vector<QuerySpec> consultas = antes;
    usaDialogo<DialogoConsultas>([&] { editaConsultas(consultas, nullptr); }, [&](DialogoConsultas& d) {
        user.service.queuePromptAnswer({true, nombre});
        d.anadir()->click();
        eligeItem(d.lista(), QStringLiteral("todos"));
        user.service.queuePromptAnswer({true, nombre});
        d.renombrar()->click();
        EXPECT_EQ(visibles(d.lista()), (QStringList{"mayores", "todos"}));
        aceptar(d.botones());
    });
    EXPECT_EQ(consultas, antes);
    const QString mensaje = QString::fromUtf8(GetParam().mensaje);
    EXPECT_EQ(user.textos(), (QStringList{mensaje, mensaje}));
}

// Names are compared without regard to case: MAYORES clashes with the query mayores, and Alumnos
// with the dataset alumnos. A query must not share a dataset's name because both are written the
// same way in an expression, before the dot. The name of two spaces counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Casos, NombreDeConsultaNoValido,
    testing::Values(NombreMalo{"Vacio", "  ", "Escriba el nombre de la consulta."},
                    NombreMalo{"DosPalabras", "mis alumnos",
                               "El nombre de la consulta debe ser una sola palabra de letras, números y _, "
                               "empezando por una letra."},
                    NombreMalo{"ConPunto", "dm1.alumnos",
                               "El nombre de la consulta debe ser una sola palabra de letras, números y _, "
                               "empezando por una letra."},
                    NombreMalo{"Repetido", "MAYORES", "Ya hay una consulta llamada mayores."},
                    NombreMalo{"DeUnDataset", "Alumnos", "Ya hay un conjunto de datos llamado Alumnos."}),
    [](const testing::TestParamInfo<NombreMalo>& info) { return std::string(info.param.caso); });

// The name inside `consulta` stays empty because only its SQL and parameters are typed, over the
// query mayores already in the dialog; that is why every message speaks of mayores.
struct ConsultaIncompleta {
    const char* caso;
    QuerySpec consulta;
    const char* mensaje;
};

class ConsultaQueNoAbriria : public DialogosDiseno, public testing::WithParamInterface<ConsultaIncompleta> {};

// "Probar" and OK must give the same reason, but in different places: the test run writes it in
// the dialog's result label, while OK shows it as a message. The single message expected at the
// end proves that testing alone shows none.
TEST_P(ConsultaQueNoAbriria, IsRefusedOnOkWithItsReason)
{
    const std::vector<QuerySpec> antes = {mayores()};
    std::vector<QuerySpec> consultas = antes;
    bool aceptado = true;
    usaDialogo<DialogoConsultas>([&] { aceptado = editaConsultas(consultas, nullptr); }, [&](DialogoConsultas& d) {
        const QuerySpec& mala = GetParam().consulta;
        d.sql()->setPlainText(mala.sql);
        // Removes the parameter "desde" that mayores brings; otherwise it would be left beside
        // those of the case.
        d.parametros()->setRowCount(0);
        for (const QueryParameter& p : mala.parameters) {
            d.anadirParametro()->click();
            // A new parameter is added as the last row, so its index is read again after every
            // click.
            const int fila = d.parametros()->rowCount() - 1;
            d.parametros()->item(fila, 0)->setText(p.name);
            d.parametros()->item(fila, 1)->setText(p.expression);
        }
        d.probar()->click();
        EXPECT_EQ(d.resultado()->text(), QString::fromUtf8(GetParam().mensaje));
        aceptar(d.botones());
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_FALSE(aceptado);
    EXPECT_EQ(consultas, antes);
    EXPECT_EQ(user.textos(), QStringList{QString::fromUtf8(GetParam().mensaje)});
}

// Parameter names are repeated even when only their case differs, as with a and A. The last case
// begins with WITH, an allowed word, and still deletes: looking at the first word is not enough to
// tell a query that only reads. The expression case shows the parser's own reason after the name
// of the parameter.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConsultaQueNoAbriria,
    testing::Values(
        ConsultaIncompleta{"SinSql", {"", "   ", {}}, "La consulta mayores no tiene texto SQL."},
        ConsultaIncompleta{"ParametroSinNombre",
                           {"", "SELECT * FROM alumnos", {{"", "1", {}}}},
                           "Un parámetro de la consulta mayores no tiene nombre."},
        ConsultaIncompleta{"ParametroRepetido",
                           {"", "SELECT * FROM alumnos WHERE Codigo = :a", {{"a", "1", {}}, {"A", "2", {}}}},
                           "El parámetro A está repetido en la consulta mayores."},
        ConsultaIncompleta{"ExpresionNoValida",
                           {"", "SELECT * FROM alumnos WHERE Codigo = :a", {{"a", "UPPER(", {}}}},
                           "Parámetro a de la consulta mayores: La expresión no es válida: expresión incompleta."},
        ConsultaIncompleta{"QueEscribe",
                           {"", "UPDATE alumnos SET Nombre = 'X'", {}},
                           "La consulta mayores solo puede leer datos: debe empezar por SELECT o WITH y no modificar nada."},
        ConsultaIncompleta{"QueLeeYBorra",
                           {"", "WITH x AS (SELECT 1) DELETE FROM alumnos", {}},
                           "La consulta mayores solo puede leer datos: debe empezar por SELECT o WITH y no modificar nada."}),
    [](const testing::TestParamInfo<ConsultaIncompleta>& info) { return std::string(info.param.caso); });

// The test run only reads, on either backend: a statement that would delete is refused and every
// row stays.
class PruebaDeSoloLectura : public DialogosDiseno, public testing::WithParamInterface<const char*> {
protected:
    // Asked by the base fixture to choose the backend, so the same test runs once on each.
    bool onServer() const override { return std::string(GetParam()) == "postgres"; }
    void SetUp() override
    {
        // Must come before the base set-up, which would already need the server. Skipping returns
        // from here, and the body of the test is then not run.
        if (onServer() && !testserver::serverNamed())
            GTEST_SKIP() << "No hay servidor PostgreSQL de pruebas";
        DialogosDiseno::SetUp();
    }
};

// The three statements hide the deletion more and more: openly, after a WITH, and inside a WITH
// whose main statement is a SELECT. PostgreSQL accepts the last form, so there the deletion would
// really happen if it were run.
TEST_P(PruebaDeSoloLectura, ADeleteTypedIntoAQueryIsRefusedAndTheRowsStay)
{
    // Refused before they run, as printing refuses them.
    const QStringList casos = {
        QStringLiteral("DELETE FROM alumnos"),
        QStringLiteral("WITH x AS (SELECT 1) DELETE FROM alumnos"),
        QStringLiteral("WITH borrados AS (DELETE FROM alumnos RETURNING Codigo) SELECT Codigo FROM borrados"),
    };
    // Only the start of the message is compared; its full text is checked by the cases above.
    const QString rechazo = QStringLiteral("La consulta borra solo puede leer datos");
    std::vector<QuerySpec> consultas = {{QStringLiteral("borra"), QString(), {}}};
    usaDialogo<DialogoConsultas>([&] { editaConsultas(consultas, nullptr); }, [&](DialogoConsultas& d) {
        for (const QString& sql : casos) {
            d.sql()->setPlainText(sql);
            d.probar()->click();
            EXPECT_TRUE(d.resultado()->text().startsWith(rechazo)) << d.resultado()->text().toStdString();
            // A refused query must leave no result on display, not even column headers.
            EXPECT_EQ(d.filas()->columnCount(), 0);
            // Read from the table after each statement, so a loss is put down to the one that
            // caused it.
            EXPECT_EQ(columna("alumnos.db", "Codigo"), (QStringList{"001", "002", "003"})) << sql.toStdString();
        }
        // The connection writes again afterwards.
        add(dm1()->dataset("alumnos"), {{"Codigo", "004"}, {"Nombre", "DAVID"}});
    });
    // The fourth row was added while the dialog was still open, so a connection left in read-only
    // mode by a test run would have shown here.
    EXPECT_EQ(columna("alumnos.db", "Codigo"), (QStringList{"001", "002", "003", "004"}));
}

INSTANTIATE_TEST_SUITE_P(Motores, PruebaDeSoloLectura, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// --- Pickers ----------------------------------------------------------------------------------

TEST_F(DialogosDiseno, TheDatasetPickerListsTheModulesDatasetsAndTheTemplatesQueries)
{
    // Its query must appear beside the modules' datasets, marked "(consulta)" to tell it from
    // them.
    const ReportTemplate plantilla = conConsultas();
    std::optional<QString> elegido;
    usaDialogo<DialogoDatos>([&] { elegido = eligeDataset(plantilla, nullptr); }, [&](DialogoDatos& d) {
        const QStringList todos = visibles(d.datasets());
        for (const char* nombre : {"alumnos", "lalb", "empresas", "mayores (consulta)"})
            EXPECT_TRUE(todos.contains(nombre)) << nombre;
        // The same dialog class serves both pickers; choosing a dataset needs no list of fields.
        EXPECT_FALSE(d.campos()->isVisible());

        aceptar(d.botones()); // nothing chosen yet
        EXPECT_TRUE(d.isVisible());
        // The filter ignores case: MAY finds mayores.
        QTest::keyClicks(d.filtro(), QStringLiteral("MAY"));
        EXPECT_EQ(visibles(d.datasets()), QStringList{QStringLiteral("mayores (consulta)")});
        eligeItem(d.datasets(), QStringLiteral("mayores (consulta)"));
        aceptar(d.botones());
    });
    // What comes back is the name used in expressions, without the "(consulta)" of the list.
    EXPECT_EQ(elegido, QStringLiteral("mayores"));
    EXPECT_EQ(user.textos(), QStringList{QStringLiteral("Elija un conjunto de datos.")});

    usaDialogo<DialogoDatos>([&] { elegido = eligeDataset(plantilla, nullptr); }, [&](DialogoDatos& d) {
        eligeItem(d.datasets(), QStringLiteral("alumnos"));
        d.botones()->button(QDialogButtonBox::Cancel)->click();
    });
    // It held "mayores" from the first dialog, so this shows that cancelling gives no value, not
    // even the previous one.
    EXPECT_EQ(elegido, std::nullopt);
}

// Covers both ways of opening the picker, with the dataset already fixed and with it chosen
// inside, and ends with a query whose fields cannot be read.
TEST_F(DialogosDiseno, TheFieldPickerListsTheFieldsOfModuleDatasetsAndOfQueries)
{
    ReportTemplate plantilla = conConsultas();
    // Reads a column that does not exist, so the query is well formed for the picker to list but
    // fails when its fields are wanted.
    plantilla.queries.push_back({QStringLiteral("rota"), QStringLiteral("SELECT nohay FROM alumnos"), {}});
    struct Caso {
        QString dataset; // given to the picker; empty: chosen in it
        QString eleccion;
        QStringList campos; // some of the fields offered
        // When empty, the first field offered is taken, and only the dataset part of the answer is
        // checked.
        QString campo;
    };
    const std::vector<Caso> casos = {
        {{}, QStringLiteral("alumnos"), {"Codigo", "Nombre", "cuota"}, QStringLiteral("Nombre")},
        {{}, QStringLiteral("mayores (consulta)"), {"Codigo", "Nombre"}, QStringLiteral("Nombre")},
        {QStringLiteral("mayores"), QStringLiteral("mayores (consulta)"), {"Codigo", "Nombre"}, QStringLiteral("Codigo")},
        {QStringLiteral("cnotas"), QStringLiteral("cnotas"), {}, {}}, // kept closed: its table's fields
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.eleccion.toStdString());
        std::optional<QString> elegido;
        usaDialogo<DialogoDatos>([&] { elegido = eligeCampo(plantilla, caso.dataset, nullptr); }, [&](DialogoDatos& d) {
            // Given a dataset, the picker must offer that one alone and have its fields listed
            // without any selection; otherwise the choice in the list is what fills them.
            if (caso.dataset.isEmpty())
                eligeItem(d.datasets(), caso.eleccion);
            else
                EXPECT_EQ(visibles(d.datasets()), QStringList{caso.eleccion});
            const QStringList campos = visibles(d.campos());
            EXPECT_FALSE(campos.isEmpty());
            for (const QString& campo : caso.campos)
                EXPECT_TRUE(campos.contains(campo)) << campo.toStdString();
            // The warning is kept for datasets whose fields cannot be listed, as the broken query
            // below.
            EXPECT_FALSE(d.aviso()->isVisible());
            eligeItem(d.campos(), caso.campo.isEmpty() ? campos.front() : caso.campo);
            aceptar(d.botones());
        });
        // Cuts the entry at its first space: "mayores (consulta)" gives "mayores", the part that
        // goes before the dot.
        const QString dataset = caso.dataset.isEmpty() ? caso.eleccion.section(' ', 0, 0) : caso.dataset;
        ASSERT_TRUE(elegido.has_value());
        EXPECT_TRUE(elegido->startsWith(dataset + '.')) << elegido->toStdString();
        if (!caso.campo.isEmpty()) {
            EXPECT_EQ(*elegido, dataset + '.' + caso.campo);
        }
    }

    // Narrowing the datasets down keeps the field chosen in the one still shown.
    std::optional<QString> elegido;
    usaDialogo<DialogoDatos>([&] { elegido = eligeCampo(plantilla, QString(), nullptr); }, [&](DialogoDatos& d) {
        eligeItem(d.datasets(), QStringLiteral("mayores (consulta)"));
        eligeItem(d.campos(), QStringLiteral("Nombre"));
        QTest::keyClicks(d.filtro(), QStringLiteral("MAYO"));
        aceptar(d.botones());
    });
    EXPECT_EQ(elegido, QStringLiteral("mayores.Nombre"));

    // With the broken query the dialog still opens, shows an empty list with a reason, and refuses
    // OK because there is no field to choose.
    usaDialogo<DialogoDatos>([&] { eligeCampo(plantilla, QStringLiteral("rota"), nullptr); }, [&](DialogoDatos& d) {
        EXPECT_EQ(d.campos()->count(), 0);
        EXPECT_TRUE(d.aviso()->isVisibleTo(&d));
        EXPECT_FALSE(d.aviso()->text().isEmpty());
        aceptar(d.botones());
        EXPECT_TRUE(d.isVisible());
    });
    // The only message of the whole test: none of the choices before it may have shown one.
    EXPECT_EQ(user.textos(), QStringList{QStringLiteral("Elija un campo.")});
}

// --- Expressions ------------------------------------------------------------------------------

TEST_F(DialogosDiseno, AnExpressionIsBuiltWithTheButtonsAndTheFieldPicker)
{
    // The template's query is not used in the expression; the field comes from a module's dataset.
    const ReportTemplate plantilla = conConsultas();
    const auto escribe = [](DialogoExpresion& d) {
        d.boton(QStringLiteral("UPPER"))->click(); // the cursor stays between its parentheses
        // A second driver is needed because the field picker opens over the expression dialog,
        // from within its own step. As before, it is armed before the click, which blocks until
        // the picker closes.
        std::unique_ptr<QTimer> selector;
        bool elegido = false;
        alAbrirseModal(selector, [&](QWidget* modal) {
            auto* campos = qobject_cast<DialogoDatos*>(modal);
            ASSERT_NE(campos, nullptr);
            eligeItem(campos->datasets(), QStringLiteral("alumnos"));
            eligeItem(campos->campos(), QStringLiteral("Nombre"));
            aceptar(campos->botones());
            // Set after the last step, so it stays false if the picker never appeared or was of
            // another class.
            elegido = true;
        });
        d.campo()->click();
        EXPECT_TRUE(elegido);
        // The field was inserted between the parentheses of UPPER, and the cursor is still inside
        // them; without this move the plus sign would end up within the call.
        d.texto()->moveCursor(QTextCursor::End);
        d.boton(QStringLiteral("+"))->click();
        QTest::keyClicks(d.texto(), QStringLiteral("'!'"));
        d.boton(QStringLiteral("AND"))->click();
        // The buttons differ in spacing: the plus sign goes in bare, while AND brings a space on
        // each side.
        EXPECT_EQ(d.texto()->toPlainText(), QStringLiteral("UPPER(alumnos.Nombre)+'!' AND "));
        d.comprobar()->click();
        EXPECT_TRUE(d.estado()->text().startsWith(QStringLiteral("La expresión no es válida")));
        // Five keystrokes take away the five characters of " AND ", which left the expression
        // waiting for a second operand.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(d.texto(), Qt::Key_Backspace);
        d.comprobar()->click();
        EXPECT_EQ(d.estado()->text(), QStringLiteral("La expresión es correcta."));
        aceptar(d.botones());
    };
    std::optional<QString> resultado;
    usaDialogo<DialogoExpresion>([&] { resultado = editaExpresion(QString(), plantilla, nullptr); }, escribe);
    // The expression comes back exactly as the editor showed it, with nothing left of the AND that
    // was removed.
    EXPECT_EQ(resultado, QStringLiteral("UPPER(alumnos.Nombre)+'!'"));
    EXPECT_TRUE(user.textos().isEmpty());
}

// An expression already written when the editor opens, and the verdict it must get.
struct ExpresionCaso {
    const char* caso;
    const char* texto;
    const char* estado; // what "Comprobar" says
};

class ComprobacionDeExpresion : public DialogosDiseno, public testing::WithParamInterface<ExpresionCaso> {};

// The verdict expected decides the rest of the test. A valid expression closes the dialog on OK
// and comes back unchanged. Any other keeps it open, shows the same text as a message and, once
// cancelled, gives no value.
TEST_P(ComprobacionDeExpresion, SaysWhetherItIsValidAndOkTakesOnlyAValidOne)
{
    const QString texto = QString::fromUtf8(GetParam().texto);
    const QString estado = QString::fromUtf8(GetParam().estado);
    const bool valida = estado == QStringLiteral("La expresión es correcta.");
    std::optional<QString> resultado;
    usaDialogo<DialogoExpresion>([&] { resultado = editaExpresion(texto, ReportTemplate{}, nullptr); },
                                 [&](DialogoExpresion& d) {
                                     d.comprobar()->click();
                                     EXPECT_EQ(d.estado()->text(), estado);
                                     aceptar(d.botones());
                                     // Checked inside the step, because usaDialogo cancels a
                                     // dialog left open and the difference would be lost.
                                     EXPECT_EQ(d.isVisible(), !valida);
                                 });
    if (valida) {
        EXPECT_EQ(resultado, texto);
        EXPECT_TRUE(user.textos().isEmpty());
    } else {
        EXPECT_EQ(resultado, std::nullopt);
        EXPECT_EQ(user.textos(), QStringList{estado});
    }
}

// The template is empty, so lalb and pena have to be found among the modules' datasets. Each wrong
// case fails for a reason of its own: a parenthesis left open, the unknown name SUMA, ROUND with
// one argument where it takes 2, and two spaces, which count as an empty expression.
INSTANTIATE_TEST_SUITE_P(
    Casos, ComprobacionDeExpresion,
    testing::Values(ExpresionCaso{"Total", "SUM(lalb.importe)", "La expresión es correcta."},
                    ExpresionCaso{"Condicion", "IF(pena.Eb = 'E', 'Efectivo', 'Banco')", "La expresión es correcta."},
                    ExpresionCaso{"Incompleta", "SUM(lalb.importe", "La expresión no es válida: se esperaba \")\"."},
                    ExpresionCaso{"FuncionDesconocida", "SUMA(lalb.importe)",
                                  "La expresión no es válida: función o campo desconocido: SUMA."},
                    ExpresionCaso{"Argumentos", "ROUND(lalb.importe)", "La expresión no es válida: ROUND lleva 2 argumentos."},
                    ExpresionCaso{"Vacia", "  ", "La expresión está vacía."}),
    [](const testing::TestParamInfo<ExpresionCaso>& info) { return std::string(info.param.caso); });

} // namespace
