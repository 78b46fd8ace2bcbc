/*
 * Drives TMailMerge from its column list to the finished document. A merge needs its columns
 * before the first record, and a template and at least one record before Merge; only then does
 * WordDoc give the result's path. The small tests check columns, growth and error messages on the
 * object alone. The document tests take templates and a temporary folder from the fixture, merge
 * three students, and have a python script read the result back as JSON. The opener passed to the
 * constructor only records or refuses, so no desktop program is started.
 */
#include "reports/mail_merge.h"

#include "mail_merge_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the action and returns the message of its EMailMergeError. An action that throws nothing
// gives "(sin error)", which matches no expected message; an exception of another type passes
// through and fails the test.
QString falloDe(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const EMailMergeError& error) {
        return error.mensaje();
    }
    return QStringLiteral("(sin error)");
}

// A missing key or a value that is not an array gives an empty list, so a field the script did not
// write shows up as a failed comparison and not as a crash.
QStringList textos(const QJsonValue& valor)
{
    QStringList lista;
    for (const QJsonValue& v : valor.toArray())
        lista << v.toString();
    return lista;
}

// The SHA-256 of a file's whole content, taken before and after a merge to prove that the template
// did not change.
QByteArray huella(const QString& fichero)
{
    QFile f(fichero);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Names are trimmed and a final semicolon adds no column, but an empty name in the middle keeps
// its place: "a;;b" gives three columns, and B is found at index 2.
TEST(MailMergeColumnas, SePartenEnPuntoYComa)
{
    const struct {
        const char* texto;
        QStringList columnas;
    } casos[] = {
        {"a ; b ;c;", {"a", "b", "c"}},
        {"a;;b", {"a", "", "b"}},
        {"nombre", {"nombre"}},
        {"", {}},
    };
    for (const auto& caso : casos) {
        TMailMerge combinacion([](const QString&) { return true; });
        combinacion.SetColumns(QString::fromUtf8(caso.texto));
        EXPECT_EQ(combinacion.Columns(), caso.columnas.join(';')) << caso.texto;
        for (int i = 0; i < caso.columnas.size(); ++i) {
            // An empty name is not looked up; its effect shows in the index of the names after it.
            // Asking in capitals checks that the search ignores case.
            if (!caso.columnas[i].isEmpty()) {
                EXPECT_EQ(combinacion.ColumnIndex(caso.columnas[i].toUpper()), i) << caso.texto;
            }
        }
    }
    // Setting them again appends; ClearData forgets them.
    TMailMerge combinacion([](const QString&) { return true; });
    combinacion.SetColumns("a;b");
    combinacion.SetColumns("c");
    EXPECT_EQ(combinacion.Columns(), "a;b;c");
    combinacion.ClearData();
    EXPECT_EQ(combinacion.Columns(), "");
    EXPECT_EQ(combinacion.status(), "Idle");
}

// The capacity grows by a quarter, rounded down: 16 + 4 is 20, 25 + 6 is 31, and 90 + 22 is 112.
// With 101 records it passes 90 once and stops at 112.
TEST(MailMergeRegistros, LaCapacidadCreceUnCuarto)
{
    TMailMerge combinacion([](const QString&) { return true; });
    combinacion.SetColumns("nombre");
    // Starts with the capacity before any record, so the loop only has to note the changes.
    QList<int> capacidades{combinacion.capacidad()};
    for (int i = 0; i < 101; ++i) {
        combinacion.AddRecord();
        combinacion.SetFieldValue("NOMBRE", QString::number(i));
        if (combinacion.capacidad() != capacidades.last())
            capacidades << combinacion.capacidad();
    }
    EXPECT_EQ(capacidades, (QList<int>{16, 20, 25, 31, 38, 47, 58, 72, 90, 112}));
    EXPECT_EQ(combinacion.RecordCount(), 101);
    combinacion.ClearData();
    EXPECT_EQ(combinacion.RecordCount(), 0);
    EXPECT_EQ(combinacion.capacidad(), 16);
}

// Goes through the refusals in an order where each step supplies what the one before lacked. The
// order of the calls matters: Merge asks for the template before it asks for records, and so
// complains of the file name first.
TEST(MailMergeRechazos, CadaUnoConSuMensaje)
{
    CombinacionFixture f;
    const QString docx = f.plantilla("docx");
    const QString doc = f.carpeta.writeFile("word/VIEJA.DOC", "\xD0\xCF\x11\xE0");
    const QString falta = f.carpeta.filePath("word/NOESTA.docx");
    TMailMerge combinacion = f.combinacionDePrueba();

    EXPECT_EQ(falloDe([&] { combinacion.AddRecord(); }), "There are no columns defined.");
    combinacion.SetColumns("nombre");
    EXPECT_EQ(falloDe([&] { combinacion.SetFieldValue("nombre", "Ana"); }), "No current record");
    EXPECT_EQ(falloDe([&] { combinacion.ColumnIndex("apellidos"); }), "Column name does not exist: apellidos");
    EXPECT_EQ(falloDe([&] { combinacion.Merge(); }), "Document filename not set.");
    EXPECT_EQ(falloDe([&] { combinacion.SetDocumentFile("CARTA.docx"); }),
              "document file \"CARTA.docx\" must be a full path and file name");
    EXPECT_EQ(falloDe([&] { combinacion.SetDocumentFile(falta); }), "Document file not found: " + falta);
    combinacion.SetDocumentFile(docx);
    EXPECT_EQ(falloDe([&] { combinacion.Merge(); }), "No records, nothing to do.");
    EXPECT_EQ(falloDe([&] { combinacion.WordDoc(); }),
              "You can only access the WordDoc interface after a successful call to the Merge method.");

    combinacion.AddRecord();
    // SetDocumentFile accepts the .doc because it exists and has a full path; it is Merge that
    // refuses it. There is a record by now, so the lack of records cannot be the reason.
    combinacion.SetDocumentFile(doc);
    EXPECT_EQ(falloDe([&] { combinacion.Merge(); }), "Plantilla .doc no admitida: guárdela como .docx u .odt");
    // A template that names a column the data lack.
    combinacion.SetDocumentFile(docx);
    EXPECT_EQ(falloDe([&] { combinacion.Merge(); }), "Column name does not exist: direccion");
    // Checked once at the end, so it covers the refused merges above together.
    EXPECT_TRUE(QDir(combinacion.carpetaResultado()).isEmpty()) << "a refused merge leaves nothing";
    EXPECT_TRUE(f.abiertos.isEmpty());
}

// Runs its TEST_P once for each format and holds the data that both formats share, so the expected
// paragraphs can be compared with the same three students.
class MailMergeDocumentos : public ::testing::TestWithParam<const char*> {
protected:
    // Three students; the second's address holds the characters XML must escape and a line break.
    void rellena(TMailMerge& combinacion, const QString& plantilla)
    {
        // One column name is the start of another, so a field has to be matched by its whole name.
        combinacion.SetColumns("nombrepadre;direccion;nombre");
        combinacion.SetDocumentFile(plantilla);
        // The double space in the third name and the tab in its address must also come back as
        // they are, while the \r\n of the second address is read back as a single \n.
        const QStringList filas[] = {{"Luis Pérez", "C/ Mayor 1", "Ana"},
                                     {"Marta Gil", "<x> & y\r\nsegunda", "Pablo"},
                                     {"Rosa  Ruiz", "Plaza\t3", "Sara"}};
        for (const QStringList& fila : filas) {
            combinacion.AddRecord();
            combinacion.SetFieldValue("nombrepadre", fila[0]);
            combinacion.SetFieldValue("DIRECCION", fila[1]);
            combinacion.SetFieldValue("nombre", fila[2]);
        }
    }

    CombinacionFixture f;
};

// Merges the same three students into each format and checks the file, its text and its look, then
// merges again from the same object.
TEST_P(MailMergeDocumentos, UnaCopiaPorAlumnoEnSuPagina)
{
    const QString tipo = QString::fromLatin1(GetParam());
    const QString plantilla = f.plantilla(tipo);
    // Taken before the merge, to be compared with the template's content afterwards.
    const QByteArray antes = huella(plantilla);
    TMailMerge combinacion = f.combinacionDePrueba();
    QStringList estados;
    combinacion.OnStatusMessage = [&estados](const QString& estado) { estados << estado; };
    rellena(combinacion, plantilla);

    combinacion.Merge();

    const QString resultado = combinacion.WordDoc();
    EXPECT_EQ(resultado, QDir(combinacion.carpetaResultado()).filePath("CARTA_combinada." + tipo));
    EXPECT_EQ(f.abiertos, QStringList{resultado});
    EXPECT_EQ(estados.last(), "Done!");
    EXPECT_EQ(huella(plantilla), antes) << "the template is never written";
    // Exactly one file, so working files left behind in the result folder would fail here.
    EXPECT_EQ(QDir(combinacion.carpetaResultado()).entryList(QDir::Files), QStringList{"CARTA_combinada." + tipo});

    const QJsonObject leido = CombinacionFixture::lee(resultado);
    // Python's zipfile names the first damaged entry, or gives None, which arrives as null. A
    // missing key is undefined to Qt, not null, so an empty answer from the script does not pass.
    EXPECT_TRUE(leido["testzip"].isNull());
    // Three letters need two page breaks, and no merge field may be left over in the text.
    EXPECT_EQ(leido["saltos"].toInt(), 2);
    EXPECT_EQ(leido["campos"].toInt(), 0);
    EXPECT_TRUE(leido["escapado"].toBool());
    EXPECT_TRUE(leido["unicos"].toBool());
    const QStringList parrafos = textos(leido["parrafos"]);
    // The .docx template has the student's name in its page header, so the body's third paragraph
    // is only a space and the names are looked for in the headers. The .odt has the name in its
    // body.
    if (tipo == "docx") {
        EXPECT_EQ(parrafos, (QStringList{"Estimada familia Luis Pérez:", "C/ Mayor 1", " ",
                                         "Estimada familia Marta Gil:", "<x> & y\nsegunda", " ",
                                         "Estimada familia Rosa  Ruiz:", "Plaza\t3", " "}));
        EXPECT_EQ(textos(leido["cabeceras"]), (QStringList{"Alumno: Ana", "Alumno: Pablo", "Alumno: Sara"}));
        EXPECT_EQ(textos(leido["pies"]), QStringList(3, "word/footer1.xml")) << "a footer with no field is shared";
        // Each letter needs its own header because its name differs. The first keeps header1.xml
        // and the other two get numbered copies, while one footer file serves all three.
        EXPECT_EQ(textos(leido["partes"]),
                  (QStringList{"word/footer1.xml", "word/header1.xml", "word/header1_2.xml", "word/header1_3.xml"}));
        EXPECT_EQ(textos(leido["negritas"]), (QStringList{"Luis Pérez", "Marta Gil", "Rosa  Ruiz"}))
            << "a value keeps the look of the field's result";
    } else {
        EXPECT_EQ(parrafos, (QStringList{"Estimada familia Luis Pérez:", "C/ Mayor 1", "Ana",
                                         "Estimada familia Marta Gil:", "<x> & y\nsegunda", "Pablo",
                                         "Estimada familia Rosa  Ruiz:", "Plaza\t3", "Sara"}));
        EXPECT_EQ(textos(leido["negritas"]), (QStringList{"Estimada familia Luis Pérez:", "Estimada familia Marta Gil:",
                                                          "Estimada familia Rosa  Ruiz:"}))
            << "the paragraph that breaks the page keeps its look";
        EXPECT_TRUE(leido["mimetype"].toBool());
    }

    // Merging again gives a new document beside the first one.
    combinacion.Merge();
    // The first result is still there, so the second takes the suffix _2 and does not overwrite
    // it.
    EXPECT_EQ(combinacion.WordDoc(), QDir(combinacion.carpetaResultado()).filePath("CARTA_combinada_2." + tipo));
    EXPECT_TRUE(QFile::exists(resultado));
}

INSTANTIATE_TEST_SUITE_P(Formatos, MailMergeDocumentos, ::testing::Values("docx", "odt"));

// Every letter starts at the top of its page, also in a .docx without sections and in an .odt that
// starts with a table: the break rides on the copy's first paragraph or table, never on an empty
// paragraph of its own.
TEST_F(MailMergeDocumentos, CadaCartaEmpiezaArribaDeSuPagina)
{
    // These cases name their template themselves. The test is a plain TEST_F on the parameterised
    // class, so it has no parameter and must not call GetParam. In "odt-tabla" the student's name
    // comes first because it is in the table that opens the letter.
    const struct {
        const char* variante;
        QStringList parrafos;
    } casos[] = {
        {"docx-sin-seccion", {"Estimada familia Luis Pérez:", "C/ Mayor 1", " ", "Estimada familia Marta Gil:",
                              "<x> & y\nsegunda", " ", "Estimada familia Rosa  Ruiz:", "Plaza\t3", " "}},
        {"odt-tabla", {"Ana", "Estimada familia Luis Pérez:", "C/ Mayor 1", "Pablo", "Estimada familia Marta Gil:",
                       "<x> & y\nsegunda", "Sara", "Estimada familia Rosa  Ruiz:", "Plaza\t3"}},
    };
    for (const auto& caso : casos) {
        const QString variante = QString::fromLatin1(caso.variante);
        TMailMerge combinacion = f.combinacionDePrueba();
        rellena(combinacion, f.plantilla(variante));
        combinacion.Merge();
        const QJsonObject leido = CombinacionFixture::lee(combinacion.WordDoc());
        EXPECT_TRUE(leido["testzip"].isNull()) << caso.variante;
        EXPECT_EQ(leido["saltos"].toInt(), 2) << caso.variante;
        EXPECT_EQ(textos(leido["parrafos"]), caso.parrafos) << caso.variante;
        if (variante.startsWith("docx"))
            EXPECT_TRUE(leido["ordenado"].toBool()) << caso.variante << ": paragraph properties in the schema's order";
        else
            EXPECT_EQ(textos(leido["negritas"]).size(), 3) << caso.variante;
    }
}

// The opener answers false, so Merge throws, but only after the document has been written. The
// file and its path therefore stay available to the user.
TEST(MailMergeEscritorio, UnDocumentoQueNoSeAbreSeQuedaYSeDice)
{
    CombinacionFixture f;
    f.abrir = false;
    TMailMerge combinacion = f.combinacionDePrueba();
    combinacion.SetColumns("nombrepadre;direccion;nombre");
    combinacion.SetDocumentFile(f.plantilla("odt"));
    // The record gets no values at all; unset fields do not stop the merge.
    combinacion.AddRecord();
    const QString fichero = QDir(combinacion.carpetaResultado()).filePath("CARTA_combinada.odt");
    EXPECT_EQ(falloDe([&] { combinacion.Merge(); }),
              "El documento combinado está en " + QDir::toNativeSeparators(fichero) + ", pero no se ha podido abrir");
    EXPECT_TRUE(QFile::exists(fichero));
    EXPECT_EQ(combinacion.WordDoc(), fichero);
}

// The name ends in .docx but the content is no zip, so the template is accepted when it is set and
// refused when Merge reads it. Only the start of the message is compared.
TEST(MailMergeEscritorio, UnaPlantillaQueNoEsUnDocumentoSeRechaza)
{
    CombinacionFixture f;
    TMailMerge combinacion = f.combinacionDePrueba();
    const QString falsa = f.carpeta.writeFile("word/ROTA.docx", "no es un zip");
    combinacion.SetColumns("nombre");
    combinacion.SetDocumentFile(falsa);
    // Without a record Merge would stop at "No records, nothing to do." and never reach the
    // template.
    combinacion.AddRecord();
    EXPECT_TRUE(falloDe([&] { combinacion.Merge(); }).startsWith("La plantilla " + QDir::toNativeSeparators(falsa) + " no se puede leer"));
    EXPECT_TRUE(QDir(combinacion.carpetaResultado()).isEmpty());
}

} // namespace
