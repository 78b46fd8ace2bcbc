/*
 * Checks the mail merge of letters to families, from the query over the students to the finished
 * document. One test goes through the dialog: it builds the query's data, merges it into a
 * template and hands the result to a callback that only notes the path. The others call
 * cargaCombinacionAlumnos directly and look at how it or the later Merge() refuses bad input.
 * SetUp() fills alumnos.db with the same four students each time, and the expected letters and
 * codes depend on those rows and their order.
 */
#include "reports/ui/combinarworddlg.h"

#include "reports/combinacion_alumnos.h"

#include "mail_merge_fixture.h"
#include "support/course_fixture.h"
#include "support/gui_application.h"

#include "data/data_module.h"
#include "engine/errors.h"
#include "engine/table.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The letters to the families over the course's students, on either backend.
class CombinarCorrespondencia : public CourseFixture {
protected:
    void SetUp() override
    {
        CourseFixture::SetUp();
        guiApplication();
        engine::Table alumnos(kAliasCurso, "alumnos.db");
        alumnos.open();
        // Student 3 is the inactive one, and student 2 has an address with markup characters and a
        // line break, which must come through the document format unchanged.
        const QStringList filas[] = {{"1", "Ana", "Luis Pérez", "C/ Mayor 1", "S"},
                                     {"2", "Pablo", "Marta Gil", "<x> & y\nsegunda", "S"},
                                     {"3", "Baja", "Nadie", "", "N"},
                                     {"4", "Sara", "Rosa Ruiz", "Plaza 3", "S"}};
        for (const QStringList& f : filas)
            add(alumnos, {{"Codigo", f[0]}, {"Nombre", f[1]}, {"Nombrepadres", f[2]}, {"DOMICILIO", f[3]},
                          {"CPOSTAL", "46001"}, {"POBLACION", "VALENCIA"}, {"PROVINCIA", "VALENCIA"},
                          {"Activo", f[4]}});
    }

    QStringList codigos() { return columna("alumnos.db", "Codigo"); }

    CombinacionFixture f;
};

TEST_F(CombinarCorrespondencia, LaConsultaDelDialogoLlenaUnaCartaPorAlumnoActivo)
{
    // The academy's name is stored before the dialog is created, so it is there whenever the merge
    // data is put together.
    add(dm1()->dataset("params"), {{"NOMBRE", "ACADEMIA SOL"}});
    std::unique_ptr<Tcombinarworddlg> dialogo;
    const QString plantilla = f.plantilla("odt");
    // The callback takes the place of opening the document: it keeps the path for the checks and
    // returns true, as if the document had opened.
    dialogo = std::make_unique<Tcombinarworddlg>(nullptr, [this](const QString& fichero) {
        f.abiertos << fichero;
        return true;
    });
    // Both the setting and the creation of the folder come before the click, because the click is
    // what writes the result. It keeps the output inside the fixture's folder.
    dialogo->combinacion().setCarpetaResultado(f.carpeta.filePath("tmp_pumbrel"));
    QDir().mkpath(f.carpeta.filePath("tmp_pumbrel"));
    EXPECT_EQ(dialogo->windowTitle(), "Combinar correspondencia Word");
    EXPECT_EQ(dialogo->Memo1->toPlainText(), "Select * from alumnos.db\nwhere activo<>'N'");
    EXPECT_EQ(dialogo->Edit1->text(), "TEMPLATE.DOCX");
    EXPECT_EQ(dialogo->Botoncombi->text(), "&Vista preliminar");
    EXPECT_FALSE(dialogo->lcampos->findItems("Nombrepadres", Qt::MatchExactly).isEmpty());
    EXPECT_TRUE(dialogo->lcampos->findItems("NOTAS", Qt::MatchExactly).isEmpty()) << "memos are not listed";

    dialogo->Edit1->setText(plantilla);
    dialogo->Botoncombi->click();

    EXPECT_TRUE(user.textos().isEmpty()) << user.textos().join('\n').toStdString();
    ASSERT_EQ(f.abiertos.size(), 1);
    const QJsonObject leido = CombinacionFixture::lee(f.abiertos.first());
    // Three of the four students are active, and breaks stand only between letters: 3 letters give
    // 2 breaks.
    EXPECT_EQ(leido["saltos"].toInt(), 2);
    QStringList parrafos;
    for (const QJsonValue& v : leido["parrafos"].toArray())
        parrafos << v.toString();
    // Each letter gives three paragraphs: greeting, address and student. The address of student 2
    // stays one paragraph with its line break inside, and <x> & y reads back as plain text.
    EXPECT_EQ(parrafos, (QStringList{"Estimada familia Luis Pérez:", "C/ Mayor 1", "Ana",
                                     "Estimada familia Marta Gil:", "<x> & y\nsegunda", "Pablo",
                                     "Estimada familia Rosa Ruiz:", "Plaza 3", "Sara"}));
    EXPECT_EQ(dialogo->combinacion().ColumnIndex("nombreempresa"), 6);
}

TEST_F(CombinarCorrespondencia, UnaConsultaQueEscribeSeRechazaSinTocarNada)
{
    const QString plantilla = f.plantilla("docx");
    TMailMerge combinacion = f.combinacionDePrueba();
    // The third statement starts with "with", as a reading query may, so looking at the first word
    // alone would not be enough to refuse it.
    for (const char* sql : {"delete from alumnos.db", "update alumnos.db set Nombre = 'X'",
                            "with borrados as (select 1) delete from alumnos.db"}) {
        EXPECT_THROW(cargaCombinacionAlumnos(combinacion, kAliasCurso, QString::fromLatin1(sql), plantilla, "A"),
                     engine::DbError)
            << sql;
    }
    // Codes and names are both read back: the first would show a deletion, the second an update.
    EXPECT_EQ(codigos(), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(columna("alumnos.db", "Nombre"), (QStringList{"Ana", "Pablo", "Baja", "Sara"}));
}

TEST_F(CombinarCorrespondencia, UnResultadoSinLasColumnasNombraLaQueFalta)
{
    const QString plantilla = f.plantilla("docx");
    TMailMerge combinacion = f.combinacionDePrueba();
    try {
        cargaCombinacionAlumnos(combinacion, kAliasCurso, "select Codigo, Nombre, DOMICILIO from alumnos.db", plantilla,
                                "A");
        // FAIL() returns from the test and does not throw by default, so the handler below sees
        // only the error of the load.
        FAIL() << "the query lacks columns";
    } catch (const EMailMergeError& error) {
        EXPECT_EQ(error.mensaje(), "La consulta no devuelve la columna Nombrepadres");
    }
}

TEST_F(CombinarCorrespondencia, SinFilasNoHayNadaQueCombinar)
{
    const QString plantilla = f.plantilla("docx");
    TMailMerge combinacion = f.combinacionDePrueba();
    // An empty result is no error while loading. The refusal comes from Merge(), so the load
    // stands outside the try block and an exception there would fail the test.
    cargaCombinacionAlumnos(combinacion, kAliasCurso, "select * from alumnos.db where Codigo = 'no'", plantilla, "A");
    try {
        combinacion.Merge();
        FAIL() << "no rows";
    } catch (const EMailMergeError& error) {
        EXPECT_EQ(error.mensaje(), "No records, nothing to do.");
    }
}

} // namespace
