// The monthly marks: the groups' browser, the group's sheets, a sheet, and a group's month
// printed through the marks template with its tick pictures.

#include "../printing/pdf_reader.h"
#include "academic/notas.h"
#include "academic/ui/brwxnotas.h"
#include "academic/ui/dlggruposx.h"
#include "academic/ui/dlgnotas.h"
#include "academic/ui/impresion_notas.h"
#include "academic/ui/registro_academico.h"
#include "academic_fixture.h"
#include "data/ajustes_impresion.h"
#include "data/rutas.h"
#include "framework/caja_imagen.h"
#include "framework/db_check_box.h"
#include "framework/db_edit.h"
#include "framework/db_radio_group.h"
#include "printing/imprime_plantilla.h"
#include "printing/plantillas_por_defecto.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace academico {
namespace {

// Exercises the monthly marks from the groups' browser down to the printed page. SetUp points the
// folders at the fixture's root and seeds students A1 and B2, group 1 with both and group 2 with
// A1 alone. Tests open the browser with abre and script the windows nested under it with
// cuandoAbra, which has to be called before the click that opens each one. Printing goes through
// imprime, which replaces the template choice and the printer with hooks. Browser, dialogs and
// tests share the data module's tables, so the current group and member decide what is edited,
// copied or printed.
class Marks : public AcademicWindows {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        inicializarrutas(root.path());
        // The print settings are shared by the whole program, so they return to their defaults
        // before each test.
        ajustesimpresion() = AjustesImpresion{};
        add(dm1()->dataset("alumnos"), {{"Codigo", "A1"}, {"Nombre", "ANA PENA"}});
        add(dm1()->dataset("alumnos"), {{"Codigo", "B2"}, {"Nombre", "LUIS GIL"}});
        add(dm1()->dataset("gru"), {{"Codigo", 1}, {"Nombre", "INGLES"}});
        add(dm1()->dataset("gru"), {{"Codigo", 2}, {"Nombre", "ALEMAN"}});
        miembro(1, "A1", "ANA PENA");
        miembro(1, "B2", "LUIS GIL");
        miembro(2, "A1", "ANA PENA");
        // abre asks for the browser by its name, which works only once the windows are registered.
        registraVentanasAcademicas();
    }

    // Membership is written through a table object of its own, leaving the data module's lgru
    // where it stands.
    static void miembro(int grupo, const QString& alumno, const QString& nombre) {
        engine::Table lgrupos(kAliasCurso, "lgrupos.DB");
        lgrupos.open();
        add(lgrupos, {{"Codigo", grupo}, {"Alumno", alumno}, {"Nombre", nombre}});
    }
    // A sheet stored as another desktop would have written it.
    static void hoja(int grupo, const QString& alumno, int mes, const std::vector<std::pair<QString, QVariant>>& marcas = {}) {
        engine::Table notas(kAliasCurso, "notas.DB");
        notas.open();
        // Any code other than A1 is given the name LUIS GIL, so a third student would need a
        // change here. The marks passed in are appended to these base values, and a mark not
        // passed stays unset.
        std::vector<std::pair<QString, QVariant>> valores = {{"Codigo", grupo}, {"Alumno", alumno},
                                                             {"Nombre", alumno == "A1" ? "ANA PENA" : "LUIS GIL"},
                                                             {"Mes", mes}, {"Lmes", notas::nombreMes(mes)}};
        valores.insert(valores.end(), marcas.begin(), marcas.end());
        add(notas, valores);
    }

    Tbrwxnotas* abre(const QString& derechos = "VMFBIE") {
        // The rights are granted before the window is opened, so it never runs without them.
        grant(1, "Notas", derechos);
        ventanas::abre("Tbrwxnotas");
        Tbrwxnotas* w = openers_detail::abierta<Tbrwxnotas>();
        // The function returns a value, so it cannot use a fatal assertion; on failure the caller
        // receives null.
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Prints group `grupo`'s month `respuesta` (as typed in the month box, accepted or not) into
    // a PDF; whether a template was asked for and a PDF written.
    struct Impresion {
        bool plantillaPedida = false;
        bool escrito = false;
    };
    // Runs the whole print command with its three questions answered in advance: the month from
    // the queued answer, the template from the abrir hook and the destination from the
    // imprimeInforme hook. The returned flags tell how far the command got.
    Impresion imprime(Tbrwxnotas* w, int grupo, const PromptAnswer& respuesta) {
        EXPECT_TRUE(w->table()->locate("Codigo", grupo));
        printing::instalaPlantillasPorDefecto();
        instalaDibujosNotas();
        // Removing the earlier PDF first means that a later check for the file speaks of this call
        // alone.
        QFile::remove(pdf());
        user.service.queuePromptAnswer(respuesta);
        Impresion hecha;
        // Both hooks write to this call's local result and stay on the window afterwards, so
        // printing from a test should always go through imprime, which sets them anew.
        w->abrir = [&](QWidget*, const QString& carpeta, const QString& propuesto) {
            hecha.plantillaPedida = true;
            EXPECT_EQ(carpeta, rutas().dirinformes);
            EXPECT_EQ(propuesto, "notas_mensuales_grupo.qr2");
            return printing::ficheroPlantilla(propuesto);
        };
        w->imprimeInforme = [&](printing::Informe& informe, const printing::ImpresionPlantilla& peticion) {
            hecha.escrito = printing::exportaInformePdf(informe, peticion, pdf());
            return hecha.escrito;
        };
        w->imprimirClick();
        return hecha;
    }
    QString pdf() const { return root.filePath("notas.pdf"); }
    static QStringList copiadas() {
        engine::Table& tmpn = dm1()->dataset("tmpn");
        // Each row becomes one string, such as "1 | A1 | 4" for group, student and month.
        return filas(tmpn, {"Codigo", "Alumno", "Mes"});
    }
};

TEST_F(Marks, ASheetTakesTheMonthOfItsDay) {
    engine::Table& lgnota = dm1()->dataset("lgnota");
    engine::Table& lgru = dm1()->dataset("lgru");
    ASSERT_TRUE(dm1()->dataset("gru").locate("Codigo", 1));
    // The new sheet takes its group, code and name from this current member row.
    ASSERT_TRUE(lgru.locate("Alumno", "B2"));
    // The first, a middle and the last day of March must all give month 3.
    for (const int dia : {1, 17, 31}) {
        notas::nuevaHoja(lgnota, lgru, QDate(2026, 3, dia));
        EXPECT_EQ(lgnota.field("Mes").asFloat(), 3);
        EXPECT_EQ(lgnota.field("Lmes").asString(), "MARZO");
        EXPECT_EQ(lgnota.field("Codigo").asFloat(), 1);
        EXPECT_EQ(lgnota.field("Alumno").asString(), "B2");
        EXPECT_EQ(lgnota.field("Nombre").asString(), "LUIS GIL");
        // The unsaved row is dropped so that the next pass starts a new one from a clean state.
        lgnota.cancel();
    }
    EXPECT_EQ(notas::nombreMes(10), "OCTUBRE");
    // A number that is no month gives an empty name, not an error.
    EXPECT_EQ(notas::nombreMes(0), "");
}

TEST_F(Marks, ANewSheetOfAMemberIsFiledUnderTheGroupWithTheMonthChosen) {
    Tbrwxnotas* w = abre();
    EXPECT_EQ(w->windowTitle(), "Notas alumnos");
    // The browser lets groups be edited only, to reach their sheets; it neither adds nor deletes
    // them.
    EXPECT_FALSE(w->nuevo->isEnabled());
    EXPECT_FALSE(w->borrar->isEnabled());
    ASSERT_TRUE(w->table()->locate("Codigo", 1));
    EXPECT_EQ(columna(w->DBGrid2, 0), (QStringList{"A1", "B2"}));

    cuandoAbra<Tdlggruposx>([&](Tdlggruposx& grupo) {
        EXPECT_EQ(grupo.windowTitle(), "Notas alumnos por grupos");
        EXPECT_EQ(grupo.vnombre->text(), "INGLES");
        ASSERT_TRUE(dm1()->dataset("lgru").locate("Alumno", "B2"));
        // This inner script is set from within the outer one, since the sheet opens only while the
        // group's dialog is running.
        cuandoAbra<Tdlgnotas>([&](Tdlgnotas& hoja) {
            EXPECT_EQ(hoja.windowTitle(), "Notas de alumnos");
            EXPECT_EQ(hoja.vcodigo->text(), "B2");
            EXPECT_FALSE(hoja.vcodigo->isEnabled()); // the member's code stays
            EXPECT_EQ(hoja.vnombre->text(), "LUIS GIL");
            EXPECT_EQ(hoja.vmes->text(), notas::nombreMes(QDate::currentDate().month()));
            EXPECT_EQ(hoja.marcas.size(), 49);
            // The buttons follow the school year, so position 0 is October and the stored month is
            // 10, not 0 or 1.
            hoja.mmes->button(0)->click(); // "Octubre"
            EXPECT_EQ(hoja.mmes->button(0)->text(), "Octubre");
            // One click stores S, two clicks store N, and a mark never touched stays empty. The
            // final row check shows the three states in that order.
            hoja.marcas.at(0)->click();
            hoja.marcas.at(1)->click();
            hoja.marcas.at(1)->click();
            hoja.aceptar()->click();
        });
        grupo.nuevoClick();
        EXPECT_EQ(columna(grupo.DBGrid2, 1), QStringList{"10"});
        grupo.aceptar()->click();
    });
    w->editarClick();
    // Reading notas.DB itself shows that accepting both dialogs left the sheet in the file, under
    // group 1.
    EXPECT_EQ(filas("notas.DB", {"Codigo", "Alumno", "Nombre", "Mes", "Evalexe", "Evalmb", "Evalb"}),
              QStringList{"1 | B2 | LUIS GIL | 10 | S | N | "});
}

// The student list every window shares stands on B2, whole or ranged to B2 alone: a sheet of A1,
// new or stored, still finds A1's name and photo, and leaves the list on its row and range.
TEST_F(Marks, ASheetReadsItsStudentWithoutMovingTheSharedStudentList) {
    // The image writer does not create folders, so the photo folder has to exist first.
    QDir().mkpath(rutas().dirfotos);
    QImage foto(200, 100, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(QImageWriter(QDir(rutas().dirfotos).filePath("a1.png")).write(foto));
    engine::Table& alumnos = dm1()->dataset("alumnos");
    ASSERT_TRUE(alumnos.locate("Codigo", "A1"));
    alumnos.edit();
    alumnos.field("Photo").setValue("a1.png");
    alumnos.post();
    hoja(1, "A1", 4);
    Tbrwxnotas* w = abre();
    ASSERT_TRUE(w->table()->locate("Codigo", 1));
    // The range set below is given by student code, so the table goes back to its default index
    // first.
    alumnos.setIndexName(QString());
    for (const bool acotada : {false, true}) {
        SCOPED_TRACE(acotada ? "ranged" : "whole");
        // With the range on B2, A1 is not visible in the shared list, so a sheet that looked the
        // student up there would find neither name nor photo.
        if (acotada)
            alumnos.setRange({"B2"}, {"B2"});
        ASSERT_TRUE(alumnos.locate("Codigo", "B2"));
        QStringList nombres;
        QVector<bool> fotos;
        QStringList filaDelListado;
        cuandoAbra<Tdlggruposx>([&](Tdlggruposx& grupo) {
            ASSERT_TRUE(dm1()->dataset("lgru").locate("Alumno", "A1"));
            // The same look serves the new sheet and the stored one. It notes the shared list's
            // row while the sheet is still open, so a move that was undone on closing would also
            // be caught, and it cancels so that nothing is saved.
            const auto mira = [&](Tdlgnotas& hoja) {
                nombres << hoja.vnombre->text();
                fotos << !hoja.foto1->imagen().isNull();
                filaDelListado << alumnos.field("Codigo").asString();
                hoja.cancelar()->click();
            };
            cuandoAbra<Tdlgnotas>(mira);
            grupo.nuevoClick();
            cuandoAbra<Tdlgnotas>(mira);
            grupo.editarClick();
            grupo.cancelar()->click();
        });
        w->editarClick();
        EXPECT_EQ(nombres, (QStringList{"ANA PENA", "ANA PENA"}));
        EXPECT_EQ(fotos, (QVector<bool>{true, true}));
        EXPECT_EQ(filaDelListado, (QStringList{"B2", "B2"}));
        EXPECT_EQ(alumnos.field("Codigo").asString(), "B2");
        // The count shows that the range itself survived: 1 row when ranged, 2 when whole.
        EXPECT_EQ(alumnos.recordCount(), acotada ? 1 : 2);
    }
    // The list is shared, so the range is removed once the second pass is over.
    alumnos.cancelRange();
}

TEST_F(Marks, OnlyTheMonthAskedOfTheCurrentGroupIsCopiedForPrinting) {
    hoja(1, "A1", 4);
    hoja(1, "B2", 4);
    // B2 has two sheets for April and both must be copied: the copy filters by group and month but
    // does not merge repeats.
    hoja(1, "B2", 4);
    hoja(1, "A1", 5);
    hoja(2, "A1", 4);
    Tbrwxnotas* w = abre();
    Impresion hecha = imprime(w, 1, {true, "4"});
    EXPECT_TRUE(hecha.escrito);
    EXPECT_EQ(copiadas(), (QStringList{"1 | A1 | 4", "1 | B2 | 4", "1 | B2 | 4"}));
    EXPECT_EQ(user.service.prompts().constLast().caption, "Notas del mes");
    EXPECT_EQ(user.service.prompts().constLast().label, "Mes");

    // Group 2 has a sheet for month 4 only. Asking for 5 must empty the rows left by the previous
    // copy and stop before a template is requested.
    hecha = imprime(w, 2, {true, "5"});
    EXPECT_FALSE(hecha.plantillaPedida);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_TRUE(copiadas().isEmpty());
}

TEST_F(Marks, CancellingOrAMonthOutsideTheYearPrintsNothing) {
    hoja(1, "A1", 4);
    Tbrwxnotas* w = abre();
    // The four answers are a cancelled prompt, a month above the range, text that is no number and
    // a month below it.
    for (const PromptAnswer& respuesta : {PromptAnswer{false, {}}, PromptAnswer{true, "13"}, PromptAnswer{true, "abc"},
                                          PromptAnswer{true, "0"}}) {
        const Impresion hecha = imprime(w, 1, respuesta);
        EXPECT_FALSE(hecha.plantillaPedida) << respuesta.text.toStdString();
        EXPECT_FALSE(QFile::exists(pdf()));
    }
    const PromptRequest& pedido = user.service.prompts().constLast();
    // The limits also travel with the request, so the prompt can apply them itself.
    EXPECT_EQ(pedido.minimo, 1);
    EXPECT_EQ(pedido.maximo, 12);
}

TEST_F(Marks, WithoutTheRightEThereIsNoMonthAskedAndNothingPrinted) {
    hoja(1, "A1", 4);
    // These are the default rights of abre without the E.
    Tbrwxnotas* w = abre("VMFBI");
    const qsizetype antes = user.service.messages().size();
    const Impresion hecha = imprime(w, 1, {true, "4"});
    // The right is checked before the month is asked, so the answer queued by imprime stays
    // unused.
    EXPECT_TRUE(user.service.prompts().isEmpty());
    EXPECT_FALSE(hecha.plantillaPedida);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(mensajesDesde(antes), QStringList{" Acceso denegado "});
}

TEST_F(Marks, TheSheetShowsTheStudentsPhotoFromThePhotoFolderOnly) {
    QDir().mkpath(rutas().dirfotos);
    QImage foto(200, 100, QImage::Format_RGB32);
    foto.fill(Qt::red);
    ASSERT_TRUE(QImageWriter(QDir(rutas().dirfotos).filePath("a1.png")).write(foto));
    // This second image is just as readable but lies outside the photo folder, so B2's picture is
    // refused for its place and not for its content.
    ASSERT_TRUE(QImageWriter(root.filePath("fuera.png")).write(foto));
    engine::Table& alumnos = dm1()->dataset("alumnos");
    for (const auto& [codigo, photo] : {std::pair{"A1", "a1.png"}, std::pair{"B2", "../fuera.png"}}) {
        ASSERT_TRUE(alumnos.locate("Codigo", codigo));
        alumnos.edit();
        alumnos.field("Photo").setValue(photo);
        alumnos.post();
    }
    hoja(1, "A1", 4);
    hoja(1, "B2", 4);
    Tbrwxnotas* w = abre();
    ASSERT_TRUE(w->table()->locate("Codigo", 1));
    struct Caso {
        const char* alumno;
        bool conFoto;
    };
    for (const Caso& caso : {Caso{"A1", true}, Caso{"B2", false}}) {
        // The count taken before opening limits the comparison to the messages of this pass.
        const qsizetype antes = user.service.messages().size();
        bool vista = false;
        cuandoAbra<Tdlggruposx>([&](Tdlggruposx& grupo) {
            ASSERT_TRUE(dm1()->dataset("lgru").locate("Alumno", caso.alumno));
            cuandoAbra<Tdlgnotas>([&](Tdlgnotas& hoja) {
                vista = !hoja.foto1->imagen().isNull();
                hoja.cancelar()->click();
            });
            grupo.editarClick();
            grupo.cancelar()->click();
        });
        w->editarClick();
        EXPECT_EQ(vista, caso.conFoto) << caso.alumno;
        // A refused photo gives exactly one message and an empty picture, and the sheet still
        // opens.
        EXPECT_EQ(mensajesDesde(antes), caso.conFoto ? QStringList{} : QStringList{" Error cargando imagen "});
    }
}

TEST_F(Marks, TheTickPicturesAreOursUnlessTheOfficePutItsOwn) {
    instalaDibujosNotas();
    for (const bool marcada : {true, false}) {
        QImageReader lector(ficheroMarca(marcada));
        EXPECT_EQ(lector.format(), "bmp");
        const QImage dibujo = lector.read();
        ASSERT_FALSE(dibujo.isNull());
        int oscuros = 0;
        // Only the central part, from 30% to 70% of each side, is sampled. In a picture 20 pixels
        // high that is rows 6 to 13, away from the box's outline, so dark pixels there mean a
        // tick.
        for (int y = dibujo.height() * 3 / 10; y < dibujo.height() * 7 / 10; ++y)
            for (int x = dibujo.width() * 3 / 10; x < dibujo.width() * 7 / 10; ++x)
                oscuros += qGray(dibujo.pixel(x, y)) < 128;
        EXPECT_EQ(oscuros > 0, marcada);
        EXPECT_LT(qGray(dibujo.pixel(2, dibujo.height() / 2)), 128); // the box's side
    }
    // The content is deliberately not a picture: installing again must keep an existing file
    // whatever it holds.
    QFile propio(ficheroMarca(true));
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
    propio.write("propio");
    propio.close();
    instalaDibujosNotas();
    ASSERT_TRUE(propio.open(QIODevice::ReadOnly));
    EXPECT_EQ(propio.readAll(), "propio");
    EXPECT_TRUE(ficheroMarca(true).endsWith("/bmp/check1.bmp"));
    EXPECT_TRUE(ficheroMarca(false).endsWith("/bmp/check2.bmp"));
}

// Dark pixels of a page inside a rectangle given in millimetres.
int oscuros(const QImage& pagina, const QRectF& mm, int ppp) {
    // Millimetres become pixels through the inch of 25.4 mm: at 200 dots per inch one millimetre
    // is about 7.87 pixels. The rectangle must lie within the page, and both of its edges are
    // counted.
    const double px = ppp / 25.4;
    int cuenta = 0;
    for (int y = qRound(mm.top() * px); y <= qRound(mm.bottom() * px); ++y)
        for (int x = qRound(mm.left() * px); x <= qRound(mm.right() * px); ++x)
            if (qGray(pagina.pixel(x, y)) < 128)
                ++cuenta;
    return cuenta;
}

TEST_F(Marks, APrintedSheetTicksOnlyWhatWasTicked) {
    // Two kinds of unticked mark are covered: Evalmb is stored as N, while Evalb, Gr2 and Pr3 are
    // never set.
    hoja(1, "A1", 4, {{"Evalexe", "S"}, {"Evalmb", "N"}, {"Gr1", "S"}, {"Pr4", "S"}});
    Tbrwxnotas* w = abre();
    ASSERT_TRUE(imprime(w, 1, {true, "4"}).escrito);
    const int ppp = 200;
    const QImage pagina = renderPdfPage(pdf(), 1, ppp);
    ASSERT_FALSE(pagina.isNull());
    // The template's detail band starts under the page margin (15), the page header (18) and the
    // column titles (6); its pictures are 3.5 mm, one line of 5 mm per group, 23 mm apart.
    const double detalle = 15 + 18 + 6;
    const auto caja = [&](int linea, int columnaCasilla) {
        return QRectF(15 + 40 + 23 * columnaCasilla, detalle + 7.25 + 5 * linea, 3.5, 3.5);
    };
    // The middle of a box, where the tick's stroke passes and the empty box is white.
    const auto casilla = [&](int linea, int columnaCasilla) {
        const QRectF c = caja(linea, columnaCasilla);
        // Trimming 30% from each side of the 3.5 mm box leaves its central 1.4 mm, roughly 11
        // pixels a side at this resolution.
        return oscuros(pagina, c.adjusted(c.width() * 0.3, c.height() * 0.3, -c.width() * 0.3, -c.height() * 0.3), ppp);
    };
    struct Caso {
        const char* campo;
        int linea, columna;
        bool marcada;
    };
    // The cases take the first, fourth and ninth lines and several columns, so a wrong line or
    // column spacing would show up as well as a wrong mark.
    const Caso casos[] = {{"Evalexe", 0, 0, true}, {"Evalmb", 0, 1, false}, {"Evalb", 0, 2, false},
                          {"Gr1", 3, 0, true},     {"Gr2", 3, 1, false},    {"Pr4", 8, 3, true},
                          {"Pr3", 8, 2, false}};
    for (const Caso& c : casos) {
        // A tick must leave more than 4 dark pixels, while an unticked centre must have none at
        // all.
        if (c.marcada)
            EXPECT_GT(casilla(c.linea, c.columna), 4) << c.campo;
        else
            EXPECT_EQ(casilla(c.linea, c.columna), 0) << c.campo;
    }
    // The empty box is drawn: its left side is there, only its middle is white.
    const QRectF vacia = caja(0, 1);
    // The strip is 0.8 mm wide and starts 1 mm below the top corner, so it meets the left side
    // alone. Without this check, a picture that failed to load would pass as an unticked box.
    EXPECT_GT(oscuros(pagina, QRectF(vacia.left(), vacia.top() + 1, 0.8, 1.5), ppp), 0);
}

} // namespace
} // namespace academico
