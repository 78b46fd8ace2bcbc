// The teacher browser and dialog: new numbers, the letter tabs, the tax number's length and the
// picture buttons.

#include "academic/ui/brwprof.h"
#include "academic/ui/dlgprof.h"
#include "academic_fixture.h"
#include "framework/db_edit.h"
#include "framework/db_image.h"
#include "framework/db_memo.h"
#include "support/temp_folder.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>

namespace academico {
namespace {

class Teachers : public AcademicWindows {
protected:
    engine::Table& prof() { return dm1()->dataset("prof"); }

    Tbrwprof* abre() {
        abrirbrowse<Tbrwprof>();
        Tbrwprof* w = openers_detail::abierta<Tbrwprof>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    void pulsaPestana(Tbrwprof* w, const QString& letra) {
        // The tab is looked up by its text, so the tests do not depend on its place in the strip.
        for (int i = 0; i < w->TabSet1->count(); ++i)
            if (w->TabSet1->tabText(i) == letra) {
                QTest::mouseClick(w->TabSet1, Qt::LeftButton, {}, w->TabSet1->tabRect(i).center());
                return;
            }
        // Reached only when no tab has that text. Without it the test would go on with the
        // previous tab and blame the list.
        ADD_FAILURE() << "no hay pestaña " << letra.toStdString();
    }
};

struct CasoNumero {
    // Also names the test in the report, so it may hold only characters that are valid in a test
    // name.
    const char* nombre;
    // In ascending order, since the test takes the last one as the teacher that gets deleted.
    QVector<int> existentes;
    bool borraElUltimo;
    // The number the dialog must propose and the record must end up with.
    int esperado;
};

class NewTeacherNumbers : public Teachers, public testing::WithParamInterface<CasoNumero> {};

TEST_P(NewTeacherNumbers, FollowTheLastNumberEverGiven) {
    const CasoNumero& caso = GetParam();
    for (int codigo : caso.existentes)
        add(prof(), {{"CODIGO", codigo}, {"NOMBRE", QString("PROFESOR %1").arg(codigo)}});
    Tbrwprof* w = abre();
    if (caso.borraElUltimo) {
        w->table()->last();
        // Deleting asks for confirmation, so the answer has to be waiting before the command is
        // triggered.
        user.service.queueAnswer(MessageButton::Yes);
        w->borrar->trigger();
        // Confirms that the row deleted was the one with the highest number; the case would prove
        // nothing otherwise.
        ASSERT_FALSE(w->table()->locate("CODIGO", caso.existentes.last()));
    }
    QString propuesto;
    cuandoAbra<Tdlgprof>([&](Tdlgprof& d) {
        propuesto = d.vcodigo->text();
        // The number is proposed by the program and cannot be typed over.
        EXPECT_FALSE(d.vcodigo->isEnabled());
        // Typed in lower case on purpose: the name is stored in capitals.
        QTest::keyClicks(d.vnombre, "nuevo profesor");
        d.aceptar()->click();
    });
    w->nuevo->trigger();
    EXPECT_EQ(propuesto, QString::number(caso.esperado));
    // Looks for the record by the expected number, so the number proposed is also shown to be the
    // one saved.
    ASSERT_TRUE(prof().locate("CODIGO", caso.esperado));
    EXPECT_EQ(prof().field("NOMBRE").asString(), "NUEVO PROFESOR");
}

// With no teachers the first number is 1. After 1, 2 and 3, deleting 3 still gives 4: the number
// of a deleted teacher is not given again.
INSTANTIATE_TEST_SUITE_P(Profesores, NewTeacherNumbers,
                         testing::Values(CasoNumero{"ElPrimero", {}, false, 1},
                                         CasoNumero{"TrasBorrarElMasAlto", {1, 2, 3}, true, 4}),
                         [](const testing::TestParamInfo<CasoNumero>& info) { return std::string(info.param.nombre); });

TEST_F(Teachers, ALetterTabShowsTheNamesBeginningWithIt) {
    int codigo = 0;
    // Entered out of alphabetical order, so the order of the lists below can only come from the
    // index.
    for (const char* nombre : {"MARTA", "ANA", "MIGUEL", "LUIS", "ÁNGEL", "NURIA"})
        add(prof(), {{"CODIGO", ++codigo}, {"NOMBRE", QString::fromUtf8(nombre)}});
    Tbrwprof* w = abre();
    const int nombres = 1; // the grid's column of NOMBRE
    // ÁNGEL belongs under A and sorts between ANA and LUIS, so the accent does not put a name
    // outside its letter. A letter nobody has gives an empty list. "N" comes after "*" to show
    // that a range can be set again once everybody has been shown.
    const std::pair<const char*, QStringList> casos[] = {
        {"M", {"MARTA", "MIGUEL"}},
        {"A", {"ANA", "ÁNGEL"}},
        {"Z", {}},
        {"*", {"ANA", "ÁNGEL", "LUIS", "MARTA", "MIGUEL", "NURIA"}},
        {"N", {"NURIA"}},
    };
    for (const auto& [letra, esperados] : casos) {
        SCOPED_TRACE(letra);
        pulsaPestana(w, QString::fromLatin1(letra));
        EXPECT_EQ(w->TabSet1->tabText(w->TabSet1->currentIndex()), letra);
        // The tabs range over the name, so each of them needs this index active, "*" included.
        EXPECT_EQ(w->table()->indexName(), "INOMBRE");
        EXPECT_EQ(columna(w->DBGrid1, nombres), esperados);
    }
    // Another index shows everybody again, and the strip says so.
    QTest::keyClick(w, Qt::Key_F5);
    EXPECT_EQ(w->TabSet1->tabText(w->TabSet1->currentIndex()), "*");
    EXPECT_EQ(columna(w->DBGrid1, nombres).size(), 6);
}

// Shows the dialog directly over a record that is being edited, without the browser. Its controls
// write into the record of prof(), so the tests can read a field right after typing or clicking,
// with nothing saved.
class TeacherDialog : public Teachers {
protected:
    void SetUp() override {
        Teachers::SetUp();
        add(prof(), {{"CODIGO", 1}, {"NOMBRE", "MARTA"}});
        // The record must be in edit mode before the dialog's controls can change it.
        prof().edit();
        dialogo = std::make_unique<Tdlgprof>();
        dialogo->show();
        dialogo->activateWindow();
        // Keyboard focus only moves in the active window, and the focus checks would fail without
        // waiting for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
    }
    void TearDown() override {
        // The dialog goes first, while the record its controls are tied to is still being edited;
        // only then is the edit dropped.
        dialogo.reset();
        prof().cancel();
        Teachers::TearDown();
    }

    // Chooses a file in the picture dialog that "Cargar desde fichero" opens.
    void cargaFichero(const QString& ruta) {
        // The handler waits for the dialog that the click below opens, and keeps its own copy of
        // the path.
        cuandoAbra<QFileDialog>([ruta](QFileDialog& elige) {
            elige.selectFile(ruta);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the base still runs the file dialog's own version.
            static_cast<QDialog&>(elige).accept();
        });
        QTest::mouseClick(dialogo->babrir, Qt::LeftButton);
    }

    std::unique_ptr<Tdlgprof> dialogo;
    TempFolder carpeta;
};

TEST_F(TeacherDialog, EachPageFocusesItsFirstFieldAndTheTaxNumberKeepsTenCharacters) {
    QTabBar* paginas = dialogo->pc1->tabBar();
    // The second page is visited first, so that going back to the first is a real change of page
    // and moves the focus.
    QTest::mouseClick(paginas, Qt::LeftButton, {}, paginas->tabRect(1).center());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(dialogo->observ));
    QTest::mouseClick(paginas, Qt::LeftButton, {}, paginas->tabRect(0).center());
    EXPECT_EQ(QApplication::focusWidget(), dialogo->vnif);
    // Twelve characters are typed; they turn into capitals and the box stops at ten, which drops
    // "yz".
    QTest::keyClicks(dialogo->vnif, "b12345678xyz");
    EXPECT_EQ(dialogo->vnif->text(), "B12345678X");
    EXPECT_EQ(prof().field("CIF").asString(), "B12345678X");
}

QByteArray bytesDe(const QImage& imagen, const char* formato) {
    // Filled in memory by the buffer. It stays empty when Qt cannot write the format, which the
    // test checks before using the bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato);
    return bytes;
}

TEST_F(TeacherDialog, PicturesLoadFromTheUsualFormatsAndMetafilesCannotBeRead) {
    QImage imagen(12, 8, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    // A 1x1 GIF, as Qt reads but does not write GIF.
    const QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c000000000100"
                                               "01000002024401003b");
    const QByteArray emf = QByteArray::fromHex("0100000084000000") + QByteArray(32, '\0') + QByteArray(" EMF") +
                           QByteArray(100, '\0');
    const QByteArray wmf = QByteArray::fromHex("d7cdc69a0000") + QByteArray(60, '\0');
    const struct {
        const char* fichero;
        QByteArray bytes;
        // Whether the picture is expected to be stored; if not, the field stays empty and the user
        // is told.
        bool guarda;
    } casos[] = {
        {"foto.png", bytesDe(imagen, "PNG"), true},  {"foto.bmp", bytesDe(imagen, "BMP"), true},
        {"foto.jpg", bytesDe(imagen, "JPEG"), true}, {"icono.ico", bytesDe(imagen, "ICO"), true},
        {"dibujo.gif", gif, true},                   {"dibujo.emf", emf, false},
        {"dibujo.wmf", wmf, false},
    };
    // The buttons are on this page, and a mouse click only reaches a button that is visible.
    dialogo->pc1->setCurrentWidget(dialogo->p3);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fichero);
        ASSERT_FALSE(caso.bytes.isEmpty());
        // Empties the field between cases, so that a picture left by the previous one is not
        // mistaken for this result.
        dialogo->bborrar->click();
        const qsizetype antes = user.service.messages().size();
        cargaFichero(carpeta.writeFile(caso.fichero, caso.bytes));
        if (caso.guarda) {
            // The file's own bytes are stored, not the picture encoded again.
            EXPECT_EQ(prof().field("Foto").asBytes(), caso.bytes);
            EXPECT_FALSE(dialogo->DBImage1->picture().isNull());
            EXPECT_TRUE(mensajesDesde(antes).isEmpty());
        } else {
            EXPECT_TRUE(prof().field("Foto").isNull());
            EXPECT_EQ(mensajesDesde(antes), QStringList{"Error al cargar imagen"});
        }
    }
}

TEST_F(TeacherDialog, PasteTakesTheClipboardPictureAndClearEmptiesIt) {
    dialogo->pc1->setCurrentWidget(dialogo->p3);
    QImage imagen(8, 6, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(imagen);
    QTest::mouseClick(dialogo->bpegar, Qt::LeftButton);
    const QByteArray pegada = prof().field("Foto").asBytes();
    // Only the size is compared, since the clipboard holds an image and not the bytes of a file.
    EXPECT_EQ(QImage::fromData(pegada).size(), QSize(8, 6));

    QGuiApplication::clipboard()->setText("sin imagen");
    // With text on the clipboard, pasting changes nothing and the earlier picture stays.
    QTest::mouseClick(dialogo->bpegar, Qt::LeftButton);
    EXPECT_EQ(prof().field("Foto").asBytes(), pegada);

    QTest::mouseClick(dialogo->bborrar, Qt::LeftButton);
    EXPECT_TRUE(prof().field("Foto").isNull());
    EXPECT_TRUE(dialogo->DBImage1->picture().isNull());
}

} // namespace
} // namespace academico
