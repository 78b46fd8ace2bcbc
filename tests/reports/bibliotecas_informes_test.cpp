// The two template libraries: the folder listed with titles, dates and kinds; the designer's
// commands; deleting; picking a template.

#include "bibliotecas_fixture.h"
#include "data/globales.h"
#include "reports/ui/brwrepor.h"
#include "reports/ui/brwreporflat.h"
#include "support/flujo_disenador.h"

#include <QListWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

using informes::FilaInforme;

// Each TEST_P below runs once per case; clase is both the name the window is opened by and the
// suffix of the test's name.
struct CasoBiblioteca {
    const char* clase;
    const char* tipoDeOtros; // the kind of a name that starts with neither "L" nor "Q"
};

class Bibliotecas : public BibliotecasFixture, public testing::WithParamInterface<CasoBiblioteca> {
protected:
    BibliotecaInformes* abreBiblioteca() { return abre<BibliotecaInformes>(QString::fromLatin1(GetParam().clase)); }

    // The rows the window's own list shows, in its order, by file name.
    static QStringList archivosMostrados(BibliotecaInformes* ventana)
    {
        QStringList archivos;
        // The flat list's items carry in UserRole their index in filas(), while the list view
        // shows the file name itself in column 2.
        if (auto* plana = qobject_cast<Tbrwreporflat*>(ventana)) {
            for (int i = 0; i < plana->ListBox1->count(); ++i)
                archivos << ventana->filas()[plana->ListBox1->item(i)->data(Qt::UserRole).toInt()].archivo;
        } else if (auto* lista = qobject_cast<Tbrwrepor*>(ventana)) {
            for (int i = 0; i < lista->ListView1->topLevelItemCount(); ++i)
                archivos << lista->ListView1->topLevelItem(i)->text(2);
        }
        return archivos;
    }

    // A name not found fails the test in the list view but leaves the flat list's selection as it
    // was. The ASSERT leaves only this helper, so the caller goes on.
    static void seleccionaArchivo(BibliotecaInformes* ventana, const QString& archivo)
    {
        if (auto* plana = qobject_cast<Tbrwreporflat*>(ventana)) {
            for (int i = 0; i < plana->ListBox1->count(); ++i)
                if (ventana->filas()[plana->ListBox1->item(i)->data(Qt::UserRole).toInt()].archivo == archivo)
                    plana->ListBox1->setCurrentRow(i);
        } else if (auto* lista = qobject_cast<Tbrwrepor*>(ventana)) {
            const auto items = lista->ListView1->findItems(archivo, Qt::MatchExactly, 2);
            ASSERT_EQ(items.size(), 1);
            lista->ListView1->setCurrentItem(items.first());
        }
    }

    static QStringList archivos(BibliotecaInformes* ventana)
    {
        QStringList nombres;
        for (const FilaInforme& fila : ventana->filas())
            nombres << fila.archivo;
        return nombres;
    }
};

TEST_P(Bibliotecas, ListTitlesDatesAndKindsByTheFirstCharacterWithCase)
{
    const QString otro = QString::fromLatin1(GetParam().tipoDeOtros);
    // These first two names differ only in case, so the test needs a file system that keeps them
    // as two files. The kind goes by the first letter as written: "L" is Etiquetas, "Q" Informe,
    // and "l" falls to the window's own word for the others.
    plantilla("Letters.qr2", "Cartas a las familias");
    plantilla("letters.qr2", "");
    plantilla("Qalumnos.qr2", "Listado de alumnos");
    escribe("original.qr2", flujo_disenador::designerStream(flujo_disenador::reportTitleProperty("Recibo antiguo")));
    escribe("notas.txt", "no es una plantilla");
    const QDateTime fecha(QDate(2024, 3, 5), QTime(12, 0));
    // Set after the files are written, since writing would put the current date on them; 5 March
    // 2024 is then expected as "05/03/2024".
    for (const char* nombre : {"Letters.qr2", "letters.qr2", "Qalumnos.qr2", "original.qr2"})
        fechaModificacion(QString::fromLatin1(nombre), fecha);

    BibliotecaInformes* ventana = abreBiblioteca();
    ASSERT_NE(ventana, nullptr);
    EXPECT_EQ(ventana->windowTitle(), "Generador de informes");

    // A copy, because it is sorted below, while archivosMostrados still reads the window's own
    // rows by their index.
    QVector<FilaInforme> filas = ventana->filas();
    const QStringList orden = archivos(ventana);
    // Ignoring case the two "letters" names are equal, and the comparison is strict, so they may
    // come in either order.
    EXPECT_TRUE(std::is_sorted(orden.begin(), orden.end(),
                               [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }))
        << orden.join(", ").toStdString();
    // Sorting by plain code order puts capitals first (L, Q, l, o), which settles that pair and
    // matches the table below.
    std::sort(filas.begin(), filas.end(), [](const FilaInforme& a, const FilaInforme& b) { return a.archivo < b.archivo; });
    const QVector<std::array<QString, 4>> esperadas = {
        {"Cartas a las familias", "05/03/2024", "Letters.qr2", "Etiquetas"},
        {"Listado de alumnos", "05/03/2024", "Qalumnos.qr2", "Informe"},
        {"Informe sin Titulo", "05/03/2024", "letters.qr2", otro},
        {"Recibo antiguo", "05/03/2024", "original.qr2", otro},
    };
    ASSERT_EQ(filas.size(), esperadas.size());
    for (int i = 0; i < filas.size(); ++i)
        EXPECT_EQ((std::array<QString, 4>{filas[i].titulo, filas[i].fecha, filas[i].archivo, filas[i].tipo}), esperadas[i]);

    // The flat list keeps the folder's order; the list view is sorted by title.
    const QStringList mostrados = archivosMostrados(ventana);
    // By title the order is Cartas, Informe sin Titulo, Listado, Recibo, which gives these files.
    if (qobject_cast<Tbrwrepor*>(ventana))
        EXPECT_EQ(mostrados, QStringList({"Letters.qr2", "letters.qr2", "Qalumnos.qr2", "original.qr2"}));
    else
        EXPECT_EQ(mostrados, orden);
    EXPECT_TRUE(textos().isEmpty());
}

TEST_P(Bibliotecas, AnEmptyFolderGivesAnEmptyListAndNoMessage)
{
    BibliotecaInformes* ventana = abreBiblioteca();
    ASSERT_NE(ventana, nullptr);
    EXPECT_TRUE(ventana->filas().isEmpty());
    EXPECT_TRUE(archivosMostrados(ventana).isEmpty());
    // Called directly rather than through the actions, because trigger() does nothing on a
    // disabled action. With no row to select, each must return without a message or a designer
    // call.
    ventana->editarClick();
    ventana->previaClick();
    ventana->borrarClick();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(disenador->llamadas.isEmpty());
}

TEST_P(Bibliotecas, NewAndEditGoThroughTheDesignerAndListTheFolderAgain)
{
    plantilla("Qalumnos.qr2", "Listado de alumnos");
    BibliotecaInformes* ventana = abreBiblioteca();
    ASSERT_NE(ventana, nullptr);

    // Set before trigger(), which calls the fake. The folder is then expected to hold Qalumnos.qr2
    // and Nuevo.QR2, hence two rows, and the capital extension must be listed as well.
    disenador->guardaComo = "Nuevo.QR2";
    disenador->tituloGuardado = "Nuevo informe";
    ventana->nuevo->trigger();
    EXPECT_EQ(disenador->llamadas, QStringList{"nuevo Nuevo.QR2"});
    EXPECT_EQ(archivos(ventana).size(), 2);
    EXPECT_TRUE(archivos(ventana).contains("Nuevo.QR2"));

    seleccionaArchivo(ventana, "Qalumnos.qr2");
    disenador->guardaComo = "Qalumnos.qr2";
    disenador->tituloGuardado = "Alumnos por grupo";
    ventana->editar->trigger();
    EXPECT_EQ(disenador->llamadas.last(), "edita Qalumnos.qr2");
    const auto fila = std::find_if(ventana->filas().begin(), ventana->filas().end(),
                                   [](const FilaInforme& f) { return f.archivo == "Qalumnos.qr2"; });
    ASSERT_NE(fila, ventana->filas().end());
    EXPECT_EQ(fila->titulo, "Alumnos por grupo");

    seleccionaArchivo(ventana, "Qalumnos.qr2");
    ventana->previa->trigger();
    EXPECT_EQ(disenador->llamadas.last(), "vistaPrevia Qalumnos.qr2");
}

TEST_P(Bibliotecas, ARowGoesOnlyWhenItsFileWasDeleted)
{
    plantilla("a.qr2", "Primero");
    plantilla("b.qr2", "Segundo");
    BibliotecaInformes* ventana = abreBiblioteca();
    ASSERT_NE(ventana, nullptr);

    // Its file went meanwhile: nothing to delete, said so, and the row stays.
    ASSERT_TRUE(QFile::remove(fichero("b.qr2")));
    seleccionaArchivo(ventana, "b.qr2");
    // Answers are queued before the command, because the question is asked while trigger() runs.
    user.service.queueAnswer(MessageButton::Yes);
    ventana->borrar->trigger();
    // The question comes first even though the file is gone; only the failed removal brings the
    // second message.
    EXPECT_EQ(textos(), QStringList({"¿ Desea eliminar el informe ?", " No fue posible eliminar el informe. "}));
    EXPECT_EQ(user.service.messages().first().caption, "Atención");
    EXPECT_TRUE(archivos(ventana).contains("b.qr2"));

    // Answering No keeps the file.
    seleccionaArchivo(ventana, "a.qr2");
    user.service.queueAnswer(MessageButton::No);
    ventana->borrar->trigger();
    EXPECT_TRUE(QFile::exists(fichero("a.qr2")));

    seleccionaArchivo(ventana, "a.qr2");
    user.service.queueAnswer(MessageButton::Yes);
    ventana->borrar->trigger();
    EXPECT_FALSE(QFile::exists(fichero("a.qr2")));
    EXPECT_FALSE(archivos(ventana).contains("a.qr2"));
    // Two messages from b.qr2, one question answered No and one answered Yes: 2 + 1 + 1 = 4, so a
    // successful deletion says nothing more.
    EXPECT_EQ(textos().size(), 4);
}

TEST_P(Bibliotecas, WithoutADesignerTheDesignerCommandsDoNothing)
{
    plantilla("a.qr2", "Primero");
    printing::disenador::registra(nullptr);
    // The fixture's pointer only borrowed the fake that registra took over, so it is cleared along
    // with the registration.
    disenador = nullptr;
    BibliotecaInformes* ventana = abreBiblioteca();
    ASSERT_NE(ventana, nullptr);
    seleccionaArchivo(ventana, "a.qr2");
    ventana->nuevo->trigger();
    ventana->editar->trigger();
    ventana->previa->trigger();
    EXPECT_EQ(archivos(ventana), QStringList{"a.qr2"});
    EXPECT_TRUE(textos().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ventanas, Bibliotecas,
                         testing::Values(CasoBiblioteca{"Tbrwreporflat", "Otro"}, CasoBiblioteca{"Tbrwrepor", "Usuario"}),
                         [](const testing::TestParamInfo<CasoBiblioteca>& info) { return std::string(info.param.clase); });

using ListaInformes = BibliotecasFixture;

TEST_F(ListaInformes, PickModePutsTheFileNameInTheSelectionAndCloses)
{
    plantilla("a.qr2", "Primero");
    plantilla("recibo.qr2", "Recibo mensual");
    sesion().informeseleccionado = "viejo.qr2";
    // Set before abreSeleccion opens the window: the selection is checked as soon as that call
    // returns, so the picking has to happen inside it.
    alAbrirseModal([](QWidget* modal) {
        auto* ventana = modal->findChild<Tbrwrepor*>();
        ASSERT_NE(ventana, nullptr);
        const auto items = ventana->ListView1->findItems("recibo.qr2", Qt::MatchExactly, 2);
        ASSERT_EQ(items.size(), 1);
        ventana->ListView1->setCurrentItem(items.first());
        ventana->ListView1->setFocus();
        // Enter on the list picks the file and closes the window here; opened as an ordinary
        // window, the same key edits the template, as the next test shows.
        QTest::keyClick(ventana->ListView1, Qt::Key_Return);
    });
    sesion().informeseleccionado.clear();
    EXPECT_TRUE(ventanas::abreSeleccion("Tbrwrepor"));
    EXPECT_EQ(sesion().informeseleccionado, "recibo.qr2");
    EXPECT_TRUE(disenador->llamadas.isEmpty());
}

TEST_F(ListaInformes, PlusCreatesAndMinusDeletesFromTheList)
{
    plantilla("a.qr2", "Primero");
    auto* ventana = abre<Tbrwrepor>("Tbrwrepor");
    ASSERT_NE(ventana, nullptr);
    ventana->ListView1->setFocus();
    QTest::keyClick(ventana->ListView1, Qt::Key_Plus);
    EXPECT_EQ(disenador->llamadas, QStringList{"nuevo Nuevo.QR2"});

    // Only a.qr2 is listed at this point: this test gives the fake no name to save under, and the
    // count of 0 after the deletion confirms that Nuevo.QR2 added no row.
    ventana->ListView1->setCurrentItem(ventana->ListView1->topLevelItem(0));
    user.service.queueAnswer(MessageButton::Yes);
    QTest::keyClick(ventana->ListView1, Qt::Key_Minus);
    EXPECT_FALSE(QFile::exists(fichero("a.qr2")));
    EXPECT_EQ(ventana->ListView1->topLevelItemCount(), 0);

    plantilla("b.qr2", "Segundo");
    // b.qr2 was written after the window listed the folder, so it has to be listed again before
    // its row can be chosen.
    ventana->CreaListaFiles();
    ventana->ListView1->setCurrentItem(ventana->ListView1->topLevelItem(0));
    QTest::keyClick(ventana->ListView1, Qt::Key_Return);
    EXPECT_EQ(disenador->llamadas.last(), "edita b.qr2");
}

} // namespace
