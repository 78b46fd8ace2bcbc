// The template catalogue over listados: rebuilding it from the folder, recording what the
// designer saved, deleting, previewing and picking.

#include "bibliotecas_fixture.h"
#include "data/globales.h"
#include "data/modules.h"
#include "engine/database.h"
#include "engine/table.h"
#include "framework/data_grid.h"
#include "reports/ui/brwreport.h"
#include "support/fallo_provocado.h"

#include <QComboBox>
#include <QHeaderView>

#include <map>

namespace {

// Tests put rows in through the listados() dataset and read the outcome back through filas(),
// which opens a second table, so a comparison shows what was stored and does not move the window's
// cursor. The window's commands are triggered directly. disenador takes the designer's place: it
// notes each call in llamadas and plays back the save that a test sets up in it.
class Catalogo : public BibliotecasFixture {
protected:
    engine::Table& listados() { return dm1()->dataset("listados"); }
    engine::Database& comun() { return session.database(kAliasComun); }

    void fila(const QString& informe, const QString& titulo) { add(listados(), {{"Informe", informe}, {"Titulo", titulo}}); }

    // The catalogue as stored, read through a table of its own.
    std::map<QString, QString> filas()
    {
        engine::Table tabla(comun(), "listados.DB");
        tabla.open();
        // The map is keyed by Informe, so two rows with the same name would show as one. A test
        // that must rule out duplicates needs recordCount() as well.
        std::map<QString, QString> out;
        for (tabla.first(); !tabla.eof(); tabla.next())
            out[tabla.field("Informe").asString()] = tabla.field("Titulo").asString();
        return out;
    }

    Tbrwreport* abreCatalogo() { return abre<Tbrwreport>("Tbrwreport"); }

    void situa(Tbrwreport* ventana, const QString& informe)
    {
        // ASSERT_TRUE returns from situa alone: a row that is not found is recorded as a failure,
        // but the calling test still goes on with the cursor wherever it is.
        ASSERT_TRUE(ventana->table()->locate("Informe", informe));
    }
};

TEST_F(Catalogo, OpensByTitleWithItsCommands)
{
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->windowTitle(), "Generador de Informes");
    EXPECT_EQ(ventana->indice->currentText(), "Título");
    EXPECT_EQ(ventana->table()->indexName(), "title");
    EXPECT_FALSE(ventana->bdef->isEnabled());
    EXPECT_EQ(ventana->bdef->toolTip(), "Pasar a informes definidos");
    EXPECT_EQ(ventana->bprocesar->toolTip(), "Procesar carpeta informe");
    EXPECT_EQ(ventana->previa->toolTip(), "Vista previa informe");

    // F5 steps to the next order, a click on a column's title to its own.
    QTest::keyClick(ventana, Qt::Key_F5);
    EXPECT_EQ(ventana->indice->currentText(), "Informe");
    const int columnaTitulo = 0;
    // The header's signal is raised directly, so the check needs no mouse position or laid-out
    // column. It does depend on the title being column 0 of the grid.
    ventana->DBGrid1->horizontalHeader()->sectionClicked(columnaTitulo);
    EXPECT_EQ(ventana->indice->currentText(), "Título");
}

TEST_F(Catalogo, ProcesarCarpetaLeavesOneRowPerTemplateWithItsTitleCutToTheField)
{
    // None of these ten rows has a file in the folder, so a rebuild that only added rows would
    // leave 13 instead of 3.
    for (int i = 1; i <= 10; ++i)
        fila(QStringLiteral("viejo%1.qr2").arg(i), QStringLiteral("Viejo %1").arg(i));
    // The title has 60 characters and the expected row holds the first 50: the row is kept with a
    // shortened title, not refused.
    const QString largo = QString(60, QLatin1Char('x'));
    plantilla("recibo.qr2", "Recibo mensual");
    plantilla("Qalumnos.qr2", largo);
    // The extension decides what is listed, not the content: this file has no header to take a
    // title from and still gets a row with an empty title, while the .txt file gets none.
    escribe("original.qr2", "sin cabecera");
    escribe("otro.txt", "no es una plantilla");

    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    ventana->bprocesar->trigger();

    const std::map<QString, QString> esperadas = {
        {"Qalumnos.qr2", largo.left(50)}, {"original.qr2", ""}, {"recibo.qr2", "Recibo mensual"}};
    EXPECT_EQ(filas(), esperadas);
    // The window's own table has to show the new rows without being reopened.
    EXPECT_EQ(ventana->table()->recordCount(), 3);
    EXPECT_EQ(textos(), QStringList{" Proceso finalizado "});
}

TEST_F(Catalogo, AFailedRebuildKeepsTheOldRowsAndSaysSo)
{
    for (int i = 1; i <= 10; ++i)
        fila(QStringLiteral("viejo%1.qr2").arg(i), QStringLiteral("Viejo %1").arg(i));
    plantilla("recibo.qr2", "Recibo mensual");
    plantilla("Qalumnos.qr2", "Alumnos");
    plantilla("Lcartas.qr2", "Cartas");
    const std::map<QString, QString> antes = filas();
    // The old rows go; the first new one fails.
    haceFallar(comun(), "listados", {"INSERT"});

    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    ventana->bprocesar->trigger();

    dejaDeFallar(comun(), "listados", {"INSERT"});
    EXPECT_EQ(filas(), antes);
    EXPECT_EQ(ventana->table()->recordCount(), 10);
    // One message means that the failure text is not followed by the one for a finished process.
    // The assertion also protects first(), which must not be called on an empty list.
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().startsWith("No fue posible procesar la carpeta de informes")) << textos().first().toStdString();
}

TEST_F(Catalogo, ProcesarCarpetaKeepsNamesThatDifferInCaseAndLeavesOutNamesLongerThanTheField)
{
    // Two files whose names differ only in the case of the first letter must give two rows. This
    // needs a file system that tells them apart, or the second template would overwrite the first.
    plantilla("Recibo.qr2", "Recibo grande");
    plantilla("recibo.qr2", "Recibo");
    // The file name comes to 97 + 4 = 101 characters. It is left out whole, unlike a long title,
    // because a shortened name would no longer lead to its file. The process still ends with its
    // usual message.
    plantilla(QString(97, QLatin1Char('n')) + ".qr2", "Nombre largo");
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    ventana->bprocesar->trigger();
    EXPECT_EQ(filas(), (std::map<QString, QString>{{"Recibo.qr2", "Recibo grande"}, {"recibo.qr2", "Recibo"}}));
    EXPECT_EQ(textos(), QStringList{" Proceso finalizado "});
}

TEST_F(Catalogo, AnEmptyFolderEmptiesTheCatalogue)
{
    // The only row has no file behind it, so a rebuild over no templates at all must remove it and
    // count as finished, not as failed.
    fila("viejo.qr2", "Viejo");
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    ventana->bprocesar->trigger();
    EXPECT_TRUE(filas().empty());
    EXPECT_EQ(textos(), QStringList{" Proceso finalizado "});
}

TEST_F(Catalogo, ARowWhoseFileIsGoneStaysAfterDelete)
{
    plantilla("a.qr2", "Primero");
    fila("a.qr2", "Primero");
    // This row has no file, in contrast to a.qr2, which has both. The row may go only when its
    // file could be deleted.
    fila("perdido.qr2", "Perdido");
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);

    situa(ventana, "perdido.qr2");
    // The answer is queued before the trigger because the confirmation is asked while the command
    // runs.
    user.service.queueAnswer(MessageButton::Yes);
    ventana->borrar->trigger();
    EXPECT_EQ(filas().count("perdido.qr2"), 1u);
    EXPECT_EQ(textos().last(), " No fue posible eliminar el informe. ");

    situa(ventana, "a.qr2");
    user.service.queueAnswer(MessageButton::Yes);
    ventana->borrar->trigger();
    EXPECT_EQ(filas().count("a.qr2"), 0u);
    EXPECT_FALSE(QFile::exists(fichero("a.qr2")));
}

TEST_F(Catalogo, SavingUnderANewNameAddsARowAndTheOldOneStays)
{
    plantilla("a.qr2", "Primero");
    fila("a.qr2", "Primero");
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);

    situa(ventana, "a.qr2");
    disenador->guardaComo = "b.qr2";
    disenador->tituloGuardado = "Copia del primero";
    ventana->editar->trigger();
    EXPECT_EQ(disenador->llamadas, QStringList{"edita a.qr2"});
    EXPECT_EQ(filas(), (std::map<QString, QString>{{"a.qr2", "Primero"}, {"b.qr2", "Copia del primero"}}));
    // The cursor has to end on the row just added, since the next edit opens whatever row is
    // current and is expected to ask for b.qr2.
    EXPECT_EQ(ventana->table()->field("Informe").asString(), "b.qr2");

    // The same name: its title is read again.
    disenador->tituloGuardado = "Copia revisada";
    ventana->editar->trigger();
    EXPECT_EQ(disenador->llamadas.last(), "edita b.qr2");
    EXPECT_EQ(filas(), (std::map<QString, QString>{{"a.qr2", "Primero"}, {"b.qr2", "Copia revisada"}}));

    // A new template saved; then a session that saves nothing, and an edit that could not load.
    disenador->guardaComo = "nuevo.qr2";
    disenador->tituloGuardado = "Nuevo";
    ventana->nuevo->trigger();
    // The trailing space is what remains of an empty file name: a new template starts without one.
    EXPECT_EQ(disenador->llamadas.last(), "nuevo ");
    // With guardaComo empty the session ends without a save, so no row may appear.
    disenador->guardaComo.clear();
    ventana->nuevo->trigger();
    disenador->guardaComo = "otro.qr2";
    // guardaComo still names a file here, but the edit reports that it could not load, so otro.qr2
    // must not reach the catalogue.
    disenador->editaDevuelve = false;
    ventana->editar->trigger();
    EXPECT_EQ(filas(), (std::map<QString, QString>{{"a.qr2", "Primero"}, {"b.qr2", "Copia revisada"}, {"nuevo.qr2", "Nuevo"}}));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_FALSE(static_cast<bool>(disenador->alGuardar)) << "the hook is put back after each session";
}

TEST_F(Catalogo, ARecordThatCannotBeWrittenSaysErrorAlGrabarListado)
{
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    // The fault is set after the window has opened, so that only the recording of the saved
    // template meets it. It is lifted again before the table is read.
    haceFallar(comun(), "listados");
    disenador->guardaComo = "nuevo.qr2";
    ventana->nuevo->trigger();
    dejaDeFallar(comun(), "listados");
    EXPECT_EQ(textos(), QStringList{"Error al grabar listado"});
    EXPECT_TRUE(filas().empty());
}

TEST_F(Catalogo, PreviewOfAnEmptyCatalogueSaysThereIsNoTemplate)
{
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    ventana->previa->trigger();
    EXPECT_EQ(textos(), QStringList{"No existe informe"});
    EXPECT_TRUE(disenador->llamadas.isEmpty());

    fila("a.qr2", "Primero");
    // The row was added after the window opened, so the window's table is refreshed before the
    // preview looks for a current row.
    ventana->table()->refresh();
    ventana->previa->trigger();
    EXPECT_EQ(disenador->llamadas, QStringList{"vistaPrevia a.qr2"});
}

TEST_F(Catalogo, ANameWithAFolderIsNeitherOpenedNorDeleted)
{
    escribe("../fuera.qr2", "fuera de REPORT");
    // The file exists and the row matches it, so nothing but the folder part of the name can be
    // the cause of the refusal.
    fila("../fuera.qr2", "Fuera");
    Tbrwreport* ventana = abreCatalogo();
    ASSERT_NE(ventana, nullptr);
    situa(ventana, "../fuera.qr2");
    ventana->editar->trigger();
    ventana->previa->trigger();
    // A Yes is ready, so the file does not survive merely because the deletion was not confirmed.
    user.service.queueAnswer(MessageButton::Yes);
    ventana->borrar->trigger();
    EXPECT_TRUE(disenador->llamadas.isEmpty());
    EXPECT_TRUE(QFile::exists(fichero("../fuera.qr2")));
    EXPECT_EQ(filas().count("../fuera.qr2"), 1u);
}

TEST_F(Catalogo, PickModePutsTheTemplateInTheSelection)
{
    fila("a.qr2", "Primero");
    fila("recibo.qr2", "Recibo mensual");
    // The steps are registered before abreSeleccion because that call does not return until the
    // modal window closes, which the Return key brings about.
    alAbrirseModal([](QWidget* modal) {
        auto* ventana = modal->findChild<Tbrwreport*>();
        ASSERT_NE(ventana, nullptr);
        ASSERT_TRUE(ventana->table()->locate("Informe", "recibo.qr2"));
        ventana->DBGrid1->setFocus();
        QTest::keyClick(ventana->DBGrid1, Qt::Key_Return);
    });
    // Cleared first, so that the name found afterwards can only come from this pick.
    sesion().informeseleccionado.clear();
    EXPECT_TRUE(ventanas::abreSeleccion("Tbrwreport"));
    EXPECT_EQ(sesion().informeseleccionado, "recibo.qr2");
    EXPECT_TRUE(disenador->llamadas.isEmpty());
}

} // namespace
