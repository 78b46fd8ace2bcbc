// The report designer as a user works it: bands from the menu, components from the toolbox placed,
// dragged and sized with the mouse and the keys, properties typed, saved, printed and undone; and
// the designer operations the template windows call.

#include "printing/diseno/disenador_de_ventana.h"
#include "printing/diseno/disenador_plantillas.h"
#include "printing/diseno/inspector_diseno.h"
#include "printing/diseno/lienzo_diseno.h"
#include "printing/template_file.h"
#include "printing/template_title.h"
#include "printing_fixture.h"
#include "support/modal_driver.h"
#include "support/qt_printers.h"
#include "template_builders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace printing;
using namespace printing::diseno;

// Drives a real designer window against a report folder and data set up by the base fixture. The
// helpers reach actions and editors by object name, so those names are part of what the tests rely
// on. Bands are addressed by their position in the template and components by the pair band and
// position within it, so inserting or deleting shifts what later lines refer to. Tests act through
// the window or its document, then compare the template in memory, the file on disk and the
// messages the user was shown.
class DisenadorVentana : public PrintingFixture {
protected:
    // The code is stored as text padded to three digits: 1 goes in as "001".
    void addStudent(int code, const QString& name, const QString& town, double fee)
    {
        add(dm1()->dataset("alumnos"), {{"Codigo", QString::number(code).rightJustified(3, QLatin1Char('0'))},
                                        {"Nombre", name},
                                        {"POBLACION", town},
                                        {"Anti", fee}});
    }

    // The editor of that property the inspector shows now (those it replaced are hidden).
    template <typename T>
    static T* editor(DisenadorPlantillas& ventana, const QString& nombre)
    {
        // The inspector swaps its editors as the selection or the document changes, so a pointer
        // from here is good only until the next change and callers ask again each time.
        // isVisibleTo tells whether the editor would show if the inspector did, which lets this
        // work in tests that never show the window.
        for (T* w : ventana.inspector()->findChildren<T*>(nombre))
            if (w->isVisibleTo(ventana.inspector()))
                return w;
        // ADD_FAILURE and not an ASSERT, because the ASSERT macros return without a value and this
        // function must return a pointer.
        ADD_FAILURE() << "no se ve el editor " << nombre.toStdString();
        return nullptr;
    }

    // Triggering a disabled action does nothing, so the state is checked first to make the failure
    // visible here and not in some later comparison. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    static void ordena(DisenadorPlantillas& ventana, const QString& accion)
    {
        QAction* a = ventana.findChild<QAction*>(accion);
        ASSERT_NE(a, nullptr) << accion.toStdString();
        ASSERT_TRUE(a->isEnabled()) << accion.toStdString();
        a->trigger();
    }

    static void anadeBanda(DisenadorPlantillas& ventana, BandKind tipo)
    {
        ordena(ventana, QStringLiteral("anadeBanda%1").arg(static_cast<int>(tipo)));
    }

    // Chooses the kind in the toolbox and clicks where it goes.
    static void coloca(DisenadorPlantillas& ventana, ComponentKind tipo, int banda, QPointF mm)
    {
        // The kind must be chosen before the click, as it decides what the click creates. puntoDe
        // turns millimetres within the band into a point of the canvas. The new component ends up
        // selected, which is why callers can type in its editors straight away.
        ordena(ventana, QStringLiteral("herramienta%1").arg(static_cast<int>(tipo)));
        QTest::mouseClick(ventana.lienzo(), Qt::LeftButton, {}, ventana.lienzo()->puntoDe(banda, mm));
    }

    QString fichero(const QString& nombre) const { return QDir(rutas().dirinformes).filePath(nombre); }
};

TEST_F(DisenadorVentana, UnListadoHechoConRatonYTecladoSeGuardaImprimeYDeshace)
{
    // The three share a town so that there is a single group, whose total is 10 + 20.5 + 30 =
    // 60.5.
    addStudent(1, QStringLiteral("ANA"), QStringLiteral("LUGO"), 10);
    addStudent(2, QStringLiteral("BEA"), QStringLiteral("LUGO"), 20.5);
    addStudent(3, QStringLiteral("CRUZ"), QStringLiteral("LUGO"), 30);
    DisenadorPlantillas ventana;
    ventana.nueva(QStringLiteral("alumnos.qr2"));
    muestraActiva(ventana);
    LienzoDiseno* lienzo = ventana.lienzo();

    tecleaYSale(editor<QLineEdit>(ventana, "titulo"), QStringLiteral("Alumnos por poblacion"));
    // Each band added becomes the one the inspector edits, so its properties have to be typed
    // before adding the next. The order also fixes the indices used below: 0 is the group header,
    // 1 the detail and 2 the footer. The footer's owner is never typed; the designer links it to
    // the header, as checked after saving.
    anadeBanda(ventana, BandKind::GroupHeader);
    tecleaYSale(editor<QLineEdit>(ventana, "bandaExpresion"), QStringLiteral("alumnos.POBLACION"));
    anadeBanda(ventana, BandKind::Detail);
    tecleaYSale(editor<QLineEdit>(ventana, "bandaDataset"), QStringLiteral("alumnos"));
    anadeBanda(ventana, BandKind::GroupFooter);

    coloca(ventana, ComponentKind::DataField, 0, QPointF(0, 2));
    tecleaYSale(editor<QLineEdit>(ventana, "origen"), QStringLiteral("alumnos.POBLACION"));
    coloca(ventana, ComponentKind::DataField, 1, QPointF(20, 1));
    tecleaYSale(editor<QLineEdit>(ventana, "origen"), QStringLiteral("alumnos.Nombre"));
    coloca(ventana, ComponentKind::Expression, 2, QPointF(100, 2));
    tecleaYSale(editor<QLineEdit>(ventana, "origen"), QStringLiteral("SUM(alumnos.Anti)"));
    tecleaYSale(editor<QLineEdit>(ventana, "formato"), QStringLiteral("#,0.00"));

    // The name's field: dragged 10 mm to the right, two steps more with the arrows, three wider.
    const QPoint centro = lienzo->rectComponente({1, 0}).center();
    QTest::mouseClick(lienzo, Qt::LeftButton, {}, centro);
    QTest::mousePress(lienzo, Qt::LeftButton, {}, centro);
    QTest::mouseMove(lienzo, centro + QPoint(20, 0));
    // The drag goes through an intermediate move before the final one, as a hand would do it. The
    // distance in millimetres is multiplied by the canvas scale to get pixels.
    QTest::mouseMove(lienzo, centro + QPoint(qRound(10 * lienzo->escala()), 0));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, centro + QPoint(qRound(10 * lienzo->escala()), 0));
    QTest::keyClick(lienzo, Qt::Key_Right);
    QTest::keyClick(lienzo, Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(lienzo, Qt::Key_Right, Qt::ShiftModifier);
    const Component* nombre = ventana.documento().componente({1, 0});
    ASSERT_NE(nombre, nullptr);
    EXPECT_EQ(nombre->source, QStringLiteral("alumnos.Nombre"));
    // The field was placed at 20 mm: 20 + 10 from the drag + 2 from the arrows gives 32. Each
    // arrow is a step of 1 mm, and with Shift it changes the width instead, so the 30 mm it was
    // created with become 33.
    EXPECT_EQ(nombre->rect, QRectF(32, 1, 33, 5));
    // One undo takes back one key press, not the whole run: the width goes from 33 to 32 and the
    // position stays. The component is looked up again after each step, so that nothing depends on
    // the earlier pointer outliving the change.
    QTest::keyClick(lienzo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ventana.documento().componente({1, 0})->rect, QRectF(32, 1, 32, 5));
    QTest::keyClick(lienzo, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(ventana.documento().componente({1, 0})->rect, QRectF(32, 1, 33, 5));
    EXPECT_TRUE(ventana.windowTitle().endsWith(QStringLiteral("alumnos.qr2*")));

    ordena(ventana, QStringLiteral("guardar"));

    // A copy, not a reference: the document is undone to nothing further down and this has to keep
    // the saved design to compare with.
    const ReportTemplate disenada = ventana.documento().plantilla();
    EXPECT_FALSE(ventana.documento().modificado());
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Diseñador de informes - alumnos.qr2"));
    QFile guardado(fichero(QStringLiteral("alumnos.qr2")));
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
    const QByteArray bytes = guardado.readAll();
    const QByteArray titulo = "Alumnos por poblacion";
    // The length is given because the header holds a zero byte, where a plain C string would end.
    // The title follows as one length byte at position 6 and its text from position 7; here the
    // length is 21. The cast to quint8 keeps a length above 127 from reading as negative.
    EXPECT_EQ(bytes.left(4), QByteArray("\x06\x04\xFE\x00", 4));
    EXPECT_EQ(static_cast<int>(static_cast<quint8>(bytes.at(6))), titulo.size());
    EXPECT_EQ(bytes.mid(7, titulo.size()), titulo);
    EXPECT_EQ(loadTemplate(guardado.fileName()), disenada);
    ASSERT_EQ(disenada.bands.size(), 3u);
    // Footer and header are tied by the band's name, not by its index.
    EXPECT_EQ(disenada.bands[2].owner, disenada.bands[0].name);

    Informe informe;
    ASSERT_TRUE(informe.carga(guardado.fileName()));
    const QString texto = printed(informe).all();
    // Each text is searched from the end of the one before, so this checks the order of printing
    // and not just presence. A missing text gives -1, which is below any starting point and fails
    // the same comparison.
    qsizetype desde = 0;
    for (const QString& esperado : QStringList{"LUGO", "ANA", "BEA", "CRUZ", "60,50"}) {
        const qsizetype en = texto.indexOf(esperado, desde);
        ASSERT_GE(en, desde) << esperado.toStdString() << " no sigue en:\n" << texto.toStdString();
        desde = en + esperado.size();
    }

    ordena(ventana, QStringLiteral("vistaPrevia"));
    const auto previas = ventana.findChildren<PreviewWindow*>();
    ASSERT_EQ(previas.size(), 1);
    EXPECT_EQ(previas.front()->pageCount(), 1);

    // Undoing everything has to reach a template equal to a default one, title included. The loop
    // ends because each Ctrl+Z takes one step off the history. The document then counts as
    // modified, since the state that was saved lies further ahead in the history.
    while (ventana.documento().historial().canUndo())
        QTest::keyClick(lienzo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ventana.documento().plantilla(), ReportTemplate{});
    EXPECT_TRUE(ventana.documento().modificado());
    // Moving the index to the end redoes all the steps at once, and must give back exactly what
    // was saved.
    ventana.documento().historial().setIndex(ventana.documento().historial().count());
    EXPECT_EQ(ventana.documento().plantilla(), disenada);
}

TEST_F(DisenadorVentana, SeleccionConMarcoCopiaPegaYBorraConTeclas)
{
    DisenadorPlantillas ventana;
    ventana.abre(build::report(QStringLiteral("t"), {build::band(BandKind::Detail, "Detalle1", 30,
                                                                 {build::label("A", QRectF(10, 2, 20, 5), "Etiqueta1"),
                                                                  build::label("B", QRectF(10, 12, 30, 5), "Etiqueta2"),
                                                                  build::label("C", QRectF(80, 20, 10, 5), "Etiqueta3")})}),
                 QStringLiteral("t.qr2"));
    muestraActiva(ventana);
    LienzoDiseno* lienzo = ventana.lienzo();

    // A rubber band over the first two, from an empty spot.
    QTest::mousePress(lienzo, Qt::LeftButton, {}, lienzo->puntoDe(0, QPointF(5, 1)));
    QTest::mouseMove(lienzo, lienzo->puntoDe(0, QPointF(30, 10)));
    QTest::mouseMove(lienzo, lienzo->puntoDe(0, QPointF(50, 15)));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, lienzo->puntoDe(0, QPointF(50, 15)));
    EXPECT_EQ(ventana.documento().seleccion(), (std::vector<RefComponente>{{0, 0}, {0, 1}}));
    // The first of the selection sets the measure: the second label goes from 30 mm wide to the 20
    // of the first.
    ordena(ventana, QStringLiteral("alinea%1").arg(static_cast<int>(Alineacion::MismoAncho)));
    EXPECT_EQ(ventana.documento().componente({0, 1})->rect.width(), 20);

    QTest::keyClick(lienzo, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(lienzo, Qt::Key_V, Qt::ControlModifier);
    // Copies go to the end of the band, 2 mm right and 2 mm down from their originals: (10, 2)
    // gives (12, 4) and (10, 12) gives (12, 14). The second is already 20 wide because the
    // alignment came before the copy. They replace the originals as the selection, so what follows
    // acts on them.
    const auto& componentes = ventana.documento().plantilla().bands[0].components;
    ASSERT_EQ(componentes.size(), 5u);
    EXPECT_EQ(componentes[3].rect, QRectF(12, 4, 20, 5));
    EXPECT_EQ(componentes[4].rect, QRectF(12, 14, 20, 5));
    EXPECT_EQ(ventana.documento().seleccion(), (std::vector<RefComponente>{{0, 3}, {0, 4}}));

    // Ctrl+click adds the third to the selection; Del takes the three away.
    QTest::mouseClick(lienzo, Qt::LeftButton, Qt::ControlModifier, lienzo->rectComponente({0, 2}).center());
    QTest::keyClick(lienzo, Qt::Key_Delete);
    // The pasted two and the third label go, leaving the first two at indices 0 and 1, which the
    // steps below count on.
    EXPECT_EQ(ventana.documento().plantilla().bands[0].components.size(), 2u);

    // The band's lower edge dragged 5 mm down.
    const QPoint borde = lienzo->rectBanda(0).bottomLeft() + QPoint(100, 1);
    QTest::mousePress(lienzo, Qt::LeftButton, {}, borde);
    QTest::mouseMove(lienzo, borde + QPoint(0, qRound(2 * lienzo->escala())));
    // The release point decides, not the last move: the mouse was last seen at 2 mm but the height
    // grows by 5, from 30 to 35.
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, borde + QPoint(0, qRound(5 * lienzo->escala())));
    EXPECT_EQ(ventana.documento().plantilla().bands[0].height, 35);

    // A handle: the first label's lower-right corner 4 mm right and 1 mm down.
    QTest::mouseClick(lienzo, Qt::LeftButton, {}, lienzo->rectComponente({0, 0}).center());
    const QPoint esquina = lienzo->rectComponente({0, 0}).bottomRight();
    QTest::mousePress(lienzo, Qt::LeftButton, {}, esquina);
    QTest::mouseMove(lienzo, esquina + QPoint(4, 4));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {},
                        esquina + QPoint(qRound(4 * lienzo->escala()), qRound(1 * lienzo->escala())));
    EXPECT_EQ(ventana.documento().componente({0, 0})->rect, QRectF(10, 2, 24, 6));

    // Dragged into a band added under it, where it was dropped.
    anadeBanda(ventana, BandKind::Summary);
    // The label is at (10, 2), so it is held 2 mm in from its left edge and 2 mm from its top.
    // That offset is kept on dropping: (52, 3) in the new band leaves the corner at (50, 1). The
    // component changes band rather than being copied, hence the single one left behind.
    const QPoint desde = lienzo->puntoDe(0, QPointF(12, 4));
    const QPoint hasta = lienzo->puntoDe(1, QPointF(52, 3));
    QTest::mousePress(lienzo, Qt::LeftButton, {}, desde);
    QTest::mouseMove(lienzo, desde + QPoint(10, 10));
    QTest::mouseRelease(lienzo, Qt::LeftButton, {}, hasta);
    ASSERT_EQ(ventana.documento().plantilla().bands[1].components.size(), 1u);
    EXPECT_EQ(ventana.documento().plantilla().bands[1].components[0].rect, QRectF(50, 1, 24, 6));
    EXPECT_EQ(ventana.documento().plantilla().bands[0].components.size(), 1u);
}

TEST_F(DisenadorVentana, GuardarComoSoloAceptaNombresDeLaCarpetaDeInformes)
{
    saveTemplate(build::report(QStringLiteral("Otro"), {}), fichero(QStringLiteral("otro.qr2")));
    DisenadorPlantillas ventana;
    // Without a name, saving has to ask for one.
    ventana.nueva(QString());
    ventana.documento().cambiaPlantilla([](ReportTemplate& r) { r.title = QStringLiteral("Mio"); }, "t");
    QStringList guardados;
    ventana.alGuardar = [&](const QString& nombre) { guardados << nombre; };

    // Answers are queued before the call that consumes them, in the order in which the questions
    // come. A name with a folder is turned down with a message and ends the save; it is not asked
    // again within the same call.
    user.service.queuePromptAnswer({true, QStringLiteral("../fuera")});
    EXPECT_FALSE(ventana.guarda());
    // An existing file is recognised whatever the case of the letters: OTRO.QR2 counts as
    // otro.qr2. Answering No here gives up the save and leaves the file as it was.
    user.service.queuePromptAnswer({true, QStringLiteral("OTRO.QR2")});
    user.service.queueAnswer(MessageButton::No);
    EXPECT_FALSE(ventana.guarda());
    EXPECT_EQ(tituloPlantilla(fichero(QStringLiteral("otro.qr2"))), QStringLiteral("Otro"));
    // The extension is added when it is not typed, so the hook, the document and the file all get
    // mio.qr2.
    user.service.queuePromptAnswer({true, QStringLiteral("mio")});
    EXPECT_TRUE(ventana.guarda());

    EXPECT_EQ(user.textos(), (QStringList{QStringLiteral("Escriba solo el nombre del informe, sin carpeta: \"../fuera.qr2\" no vale."),
                                          QStringLiteral("El informe OTRO.QR2 ya existe. ¿ Desea reemplazarlo ?")}));
    // The hook runs only for the save that succeeded; the two refused attempts leave no trace in
    // the list.
    EXPECT_EQ(guardados, QStringList{QStringLiteral("mio.qr2")});
    EXPECT_EQ(ventana.documento().nombre(), QStringLiteral("mio.qr2"));
    EXPECT_EQ(tituloPlantilla(fichero(QStringLiteral("mio.qr2"))), QStringLiteral("Mio"));
    EXPECT_FALSE(QFile::exists(root.filePath("fuera")));
}

TEST_F(DisenadorVentana, UnoNuevoNoPisaEnSilencioAOtroDelMismoNombre)
{
    saveTemplate(build::report(QStringLiteral("Primero"), {}), fichero(QStringLiteral("Nuevo.QR2")));
    DisenadorPlantillas ventana;
    // Giving a new report a name does not load the file that already has it, nor does it count as
    // having been saved there. That is why the first save asks before replacing.
    ventana.nueva(QStringLiteral("Nuevo.QR2"));
    ventana.documento().cambiaPlantilla([](ReportTemplate& r) { r.title = QStringLiteral("Segundo"); }, "t");

    // No to replacing a name the document already had leads to a prompt for another within the
    // same save, which then succeeds. The new name is free, so there is no second question.
    user.service.queueAnswer(MessageButton::No);
    user.service.queuePromptAnswer({true, QStringLiteral("segundo.qr2")});
    ASSERT_TRUE(ventana.guarda());
    EXPECT_EQ(user.textos(), QStringList{QStringLiteral("El informe Nuevo.QR2 ya existe. ¿ Desea reemplazarlo ?")});
    EXPECT_EQ(tituloPlantilla(fichero(QStringLiteral("Nuevo.QR2"))), QStringLiteral("Primero"));
    EXPECT_EQ(tituloPlantilla(fichero(QStringLiteral("segundo.qr2"))), QStringLiteral("Segundo"));

    // Once saved under its name, saving again does not ask.
    ventana.documento().cambiaPlantilla([](ReportTemplate& r) { r.title = QStringLiteral("Tercero"); }, "t");
    ASSERT_TRUE(ventana.guarda());
    // The texts pile up through the test, so a count still at 1 means that nothing was asked this
    // time.
    EXPECT_EQ(user.textos().size(), 1);
    EXPECT_EQ(tituloPlantilla(fichero(QStringLiteral("segundo.qr2"))), QStringLiteral("Tercero"));
}

TEST_F(DisenadorVentana, CerrarConCambiosPreguntaSiGuardar)
{
    DisenadorPlantillas ventana;
    ventana.nueva(QStringLiteral("cambios.qr2"));
    // The window has to be shown first, or the visibility checks below would tell nothing about
    // whether it closed.
    muestraActiva(ventana);
    ventana.documento().anadeBanda(BandKind::Detail);

    user.service.queueAnswer(MessageButton::Cancel);
    // Cancel keeps the window open and writes nothing. Yes, below, saves under the name given at
    // the start, with no prompt, and only then closes.
    ventana.reject();
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_FALSE(QFile::exists(fichero(QStringLiteral("cambios.qr2"))));
    user.service.queueAnswer(MessageButton::Yes);
    ventana.reject();
    EXPECT_FALSE(ventana.isVisible());
    const auto guardada = loadTemplate(fichero(QStringLiteral("cambios.qr2")));
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->bands.size(), 1u);
}

TEST_F(DisenadorVentana, LaAyudaAbreLaPaginaDelGenerador)
{
    DisenadorPlantillas ventana;
    QAction* ayuda = ventana.findChild<QAction*>(QStringLiteral("ayuda"));
    ASSERT_NE(ayuda, nullptr);
    // The action stays disabled until it is given something to open. Since a disabled action
    // ignores trigger, the count of 1 at the end also shows that ponAyuda enabled it.
    EXPECT_FALSE(ayuda->isEnabled());
    EXPECT_EQ(ayuda->text(), QStringLiteral("Ayuda Generador Informes"));
    int abiertas = 0;
    ventana.ponAyuda([&] { ++abiertas; });
    ayuda->trigger();
    EXPECT_EQ(abiertas, 1);
}

TEST_F(DisenadorVentana, RenombrarUnaConsultaLlevaSuNombreNuevoAQuienLaLeeYSeDeshaceEnUnPaso)
{
    // The query is named in each place that can read it: the group's expression, the detail's
    // dataset, a field, an expression and the parameter of another query. The field writes it with
    // a capital letter, as names match regardless of case, and the expression also holds it inside
    // quotes, where it is plain text.
    ReportTemplate plantilla = build::report(
        QStringLiteral("Mayores"),
        {build::band(BandKind::GroupHeader, "Grupo", 6, {}),
         build::band(BandKind::Detail, "Detalle1", 6,
                     {build::field("Mayores.Nombre", QRectF(0, 0, 40, 5)),
                      build::expression("UPPER(mayores.Nombre) + ' ' + alumnos.Nombre + 'mayores.Nombre'",
                                        QRectF(40, 0, 40, 5))},
                     "mayores")});
    plantilla.bands[0].expression = QStringLiteral("mayores.Codigo");
    plantilla.queries = {
        {QStringLiteral("mayores"), QStringLiteral("SELECT Codigo, Nombre FROM alumnos WHERE Codigo >= :desde"),
         {{QStringLiteral("desde"), QStringLiteral("alumnos.Codigo"), {}}}},
        {QStringLiteral("siguientes"), QStringLiteral("SELECT Codigo FROM alumnos WHERE Codigo > :desde"),
         {{QStringLiteral("desde"), QStringLiteral("mayores.Codigo"), {}}}},
    };
    DisenadorPlantillas ventana;
    ventana.documento().abre(plantilla, QString());

    std::unique_ptr<QTimer> driver;
    // The dialog blocks the command that opens it, so what to do inside has to be set up
    // beforehand. The driver must outlive that command, and the new name is queued before the
    // click because the prompt comes up during it.
    alAbrirseModal(driver, [&](QWidget* modal) {
        auto* dialogo = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialogo, nullptr);
        auto* lista = dialogo->findChild<QListWidget*>(QStringLiteral("consultas"));
        ASSERT_NE(lista, nullptr);
        lista->setCurrentRow(0);
        user.service.queuePromptAnswer({true, QStringLiteral("desde_dos")});
        QPushButton* renombrar = dialogo->findChild<QPushButton*>(QStringLiteral("renombrar"));
        ASSERT_NE(renombrar, nullptr);
        renombrar->click();
        dialogo->accept();
    });
    ordena(ventana, QStringLiteral("consultas"));

    const ReportTemplate& ahora = ventana.documento().plantilla();
    ASSERT_EQ(ahora.queries.size(), 2u);
    EXPECT_EQ(ahora.queries[0].name, QStringLiteral("desde_dos"));
    EXPECT_EQ(ahora.queries[0].parameters[0].expression, QStringLiteral("alumnos.Codigo"));
    EXPECT_EQ(ahora.queries[1].parameters[0].expression, QStringLiteral("desde_dos.Codigo"));
    EXPECT_EQ(ahora.bands[0].expression, QStringLiteral("desde_dos.Codigo"));
    EXPECT_EQ(ahora.bands[1].dataset, QStringLiteral("desde_dos"));
    EXPECT_EQ(ahora.bands[1].components[0].source, QStringLiteral("desde_dos.Nombre"));
    // Texts within quotes and other datasets stay.
    EXPECT_EQ(ahora.bands[1].components[1].source,
              QStringLiteral("UPPER(desde_dos.Nombre) + ' ' + alumnos.Nombre + 'mayores.Nombre'"));

    // A single undo has to bring back the query's old name and all its references together, since
    // a half step would leave the bands reading a dataset that does not exist.
    ordena(ventana, QStringLiteral("deshacer"));
    EXPECT_EQ(ventana.documento().plantilla(), plantilla);
}

TEST_F(DisenadorVentana, LasListasDeBandasDelInspectorSiguenAUnaBandaRenombrada)
{
    DisenadorPlantillas ventana;
    ventana.documento().abre(
        build::report(QStringLiteral("Totales"),
                      {build::band(BandKind::GroupHeader, "Grupo", 6, {}),
                       build::band(BandKind::Detail, "Detalle1", 6, {}, "alumnos"),
                       build::band(BandKind::GroupFooter, "Pie", 6,
                                   {build::expression("SUM(alumnos.Anti)", QRectF(0, 0, 30, 5))}, {}, "Grupo")}),
        QString());
    // Selecting the expression in the footer makes the inspector show both lists under test: the
    // bands where it can total and the owner of its band.
    ventana.documento().selecciona({{2, 0}});
    const auto textos = [](QComboBox* combo) {
        QStringList t;
        for (int i = 0; i < combo->count(); ++i)
            t << combo->itemText(i);
        return t;
    };
    ASSERT_TRUE(textos(editor<QComboBox>(ventana, "bandaTotales")).contains(QStringLiteral("Grupo")));

    QString error;
    ASSERT_TRUE(ventana.documento().renombraBanda(0, QStringLiteral("Poblacion"), &error));
    const QStringList totales = textos(editor<QComboBox>(ventana, "bandaTotales"));
    EXPECT_TRUE(totales.contains(QStringLiteral("Poblacion"))) << totales.join(',').toStdString();
    EXPECT_FALSE(totales.contains(QStringLiteral("Grupo")));
    // The owner is held by name, so renaming band 0 must also rewrite it in the footer; otherwise
    // the footer would point to a band that is gone.
    EXPECT_EQ(editor<QComboBox>(ventana, "bandaPropietario")->currentText(), QStringLiteral("Poblacion"));
}

TEST_F(DisenadorVentana, ElLienzoMuestraCadaCambioYSuDeshacer)
{
    DisenadorPlantillas ventana;
    ventana.documento().abre(build::report(QStringLiteral("Lienzo"),
                                           {build::band(BandKind::Title, "Titulo1", 12,
                                                        {build::label("ANTES", QRectF(2, 2, 60, 8))})}),
                             QString());
    // The window is never shown, so no layout gives the canvas its size; it has to be set before
    // grabbing.
    ventana.lienzo()->resize(ventana.lienzo()->sizeHint());
    const auto dibujo = [&] { return ventana.lienzo()->grab().toImage(); };
    ventana.documento().selecciona({{0, 0}});
    // The reference image is taken with the label already selected. Selection marks are part of
    // the drawing, and the image after the undo can match only if both have the same ones.
    const QImage seleccionado = dibujo();
    ventana.documento().cambiaComponentes([](Component& c) { c.text = QStringLiteral("DESPUES"); }, "t");
    EXPECT_NE(dibujo(), seleccionado);
    ordena(ventana, QStringLiteral("deshacer"));
    EXPECT_EQ(dibujo(), seleccionado);
}

// The designer operations of the template windows.
class OperacionesDisenador : public DisenadorVentana {
protected:
    void SetUp() override
    {
        // The base goes first, because the data and the folder used next come from it.
        DisenadorVentana::SetUp();
        addStudent(1, QStringLiteral("ANA"), QStringLiteral("LUGO"), 10);
        saveTemplate(build::report(QStringLiteral("Lista"),
                                   {build::band(BandKind::Detail, "Detalle1", 6,
                                                {build::field("alumnos.Nombre", QRectF(0, 0, 50, 5))}, "alumnos")}),
                     fichero(QStringLiteral("lista.qr2")));
        // A file with the right extension whose first bytes are not those saveTemplate writes, to
        // stand for a report the designer cannot open. The length is explicit because of the zeros
        // at the end.
        root.writeFile("REPORT/original.qr2", QByteArray("TPF0\x09TQuickRep\x09QuickRep1\x00\x00", 26));
    }

    // What edita opened modally, closed at once; empty when nothing opened.
    QString abreYCierra(const QString& nombre, bool* resultado,
                        const std::function<void(DisenadorPlantillas&)>& haz = {})
    {
        // This text means that no window opened. An empty result is something else: a window did
        // open, with a document that has no name yet.
        QString abierto = QStringLiteral("(nada)");
        // edita blocks while its window is open, so the inspection runs from a zero timer inside
        // the dialog's own event loop. If edita returns without opening anything, that loop never
        // runs and the timer dies with this function before firing, so its captured references are
        // not used.
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            auto* ventana = qobject_cast<DisenadorPlantillas*>(QApplication::activeModalWidget());
            if (!ventana)
                return;
            abierto = ventana->documento().nombre();
            if (haz)
                haz(*ventana);
            // done ends the dialog directly, where reject would bring up the question about
            // unsaved changes.
            ventana->done(QDialog::Rejected);
        });
        vigia.start(0);
        *resultado = disenador.edita(nombre, nullptr);
        return abierto;
    }

    DisenadorDeVentana disenador;
};

TEST_F(OperacionesDisenador, EditarAbreLoQuePuedeYNadaMas)
{
    // The result tells whether the designer opened, not whether anything was saved. A file in
    // another format and a name with a folder are refused; a missing file opens as a new report
    // under that name, and an empty name opens an unnamed one. Refusals are told by the result
    // alone, with no message.
    bool resultado = false;
    EXPECT_EQ(abreYCierra(QStringLiteral("original.qr2"), &resultado), QStringLiteral("(nada)"));
    EXPECT_FALSE(resultado);
    EXPECT_EQ(abreYCierra(QStringLiteral("../lista.qr2"), &resultado), QStringLiteral("(nada)"));
    EXPECT_FALSE(resultado);
    EXPECT_EQ(abreYCierra(QStringLiteral("falta.qr2"), &resultado), QStringLiteral("falta.qr2"));
    EXPECT_TRUE(resultado);
    EXPECT_EQ(abreYCierra(QString(), &resultado), QString());
    EXPECT_TRUE(resultado);
    EXPECT_TRUE(user.textos().isEmpty());
}

TEST_F(OperacionesDisenador, EditarGuardaYAvisaDelNombreGuardado)
{
    QStringList guardados;
    disenador.alGuardar = [&](const QString& nombre) { guardados << nombre; };
    bool resultado = false;
    // Having one band shows that the file was loaded, as a new report would have none. The name is
    // taken as it is on disk, lista.qr2, despite the capitals asked for, and saving goes back to
    // that same file.
    const QString abierto = abreYCierra(QStringLiteral("LISTA.QR2"), &resultado, [](DisenadorPlantillas& ventana) {
        EXPECT_EQ(ventana.documento().plantilla().bands.size(), 1u);
        ventana.documento().cambiaPlantilla([](ReportTemplate& r) { r.title = QStringLiteral("Lista nueva"); }, "t");
        EXPECT_TRUE(ventana.guarda());
    });
    EXPECT_TRUE(resultado);
    EXPECT_EQ(abierto, QStringLiteral("lista.qr2"));
    EXPECT_EQ(guardados, QStringList{QStringLiteral("lista.qr2")});
    EXPECT_EQ(tituloPlantilla(fichero(QStringLiteral("lista.qr2"))), QStringLiteral("Lista nueva"));
}

TEST_F(OperacionesDisenador, VistaPreviaEImpresionCarganConSuGancho)
{
    int cargas = 0;
    int impresiones = 0;
    // The hook receives the report with its template already loaded, so it can rely on the
    // contents.
    disenador.alCargar = [&](Informe& informe) {
        ++cargas;
        EXPECT_EQ(informe.plantilla().title, QStringLiteral("Lista"));
    };
    disenador.antesDeImprimir = [&](Informe&) { ++impresiones; };

    disenador.vistaPrevia(QStringLiteral("lista.qr2"));
    EXPECT_EQ(cargas, 1);
    ASSERT_EQ(openPreviews().size(), 1u);
    EXPECT_TRUE(openPreviews().front()->document().pages.front().items.size() > 0);

    // Unlike editing, where a missing file starts a new report, previewing or printing one does
    // nothing. For all three names the count of loads stays at 1 and no hook, window or message
    // appears. The print hook at 0 also shows that the earlier preview did not count as printing.
    for (const char* nombre : {"falta.qr2", "original.qr2", "../lista.qr2"}) {
        disenador.vistaPrevia(QString::fromUtf8(nombre));
        disenador.imprime(QString::fromUtf8(nombre));
    }
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(impresiones, 0);
    EXPECT_EQ(openPreviews().size(), 1u);
    EXPECT_TRUE(user.textos().isEmpty());
}

} // namespace
