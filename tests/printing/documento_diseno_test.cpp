// The designer's edits of a template: each lands on the grid, changes what it should, and is
// undone in one step, bringing back the template and the selection.

#include "printing/diseno/documento_diseno.h"
#include "support/qt_printers.h"
#include "template_builders.h"

#include <gtest/gtest.h>

namespace {

using namespace printing;
using namespace printing::diseno;

// A detail band with a label at (10, 10), a field at (15, 20) and a label at (5, 30); a page
// footer with nothing.
ReportTemplate plantillaInicial()
{
    // The bands keep this order, so band 0 is the detail and band 1 the footer, and a reference
    // such as {0, 2} means Etiqueta2. In a label the first string is its text and the last its
    // name.
    return build::report(
        QStringLiteral("Prueba"),
        {build::band(BandKind::Detail, "Detalle1", 40,
                     {build::label("A", QRectF(10, 10, 30, 5), "Etiqueta1"),
                      build::text(ComponentKind::DataField, QRectF(15, 20, 20, 5), "Campo1"),
                      build::label("C", QRectF(5, 30, 40, 8), "Etiqueta2")},
                     "alumnos"),
         build::band(BandKind::PageFooter, "PiePagina1", 10, {})});
}

struct CasoEdicion {
    // Ends up in the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* nombre;
    // The order matters to alinea, which takes its edge or size from the first one. With {0, 1}
    // aligned to the right, the guide ends at 10 + 30 = 40, so the field 20 wide moves to x = 20.
    // With {0, 2} aligned to the bottom, the guide ends at 15, so the label 8 high moves to y = 7.
    std::vector<int> seleccion; // components of the detail band, the first one the guide
    std::function<void(DocumentoDiseno&)> edita;
    // Lists the components that should not change as well, in band order, so an edit that touches
    // a neighbour, reorders the band or leaves an extra component fails too.
    std::vector<std::pair<QString, QRectF>> esperados; // the detail band's components after it
};

class EdicionDiseno : public testing::TestWithParam<CasoEdicion> {};

// Runs one edit on a fresh document and then walks it back and forth through the history. Whatever
// the edit does, it must leave one step, and that step must restore both the template and the
// selection.
TEST_P(EdicionDiseno, CambiaLoQueDebeYSeDeshaceEnUnPaso)
{
    const CasoEdicion& caso = GetParam();
    DocumentoDiseno documento;
    documento.abre(plantillaInicial(), QStringLiteral("prueba.qr2"));
    std::vector<RefComponente> seleccion;
    for (int i : caso.seleccion)
        seleccion.push_back({0, i});
    // Selecting comes after opening and is not a step of its own: the history count below is still
    // one after the edit.
    documento.selecciona(seleccion);

    caso.edita(documento);

    // Only names and rectangles are compared here. QRectF's equality tolerates rounding, which
    // lets 10 + 3.3 match the 13.3 written in a case.
    std::vector<std::pair<QString, QRectF>> obtenidos;
    for (const Component& c : documento.plantilla().bands[0].components)
        obtenidos.emplace_back(c.name, c.rect);
    EXPECT_EQ(obtenidos, caso.esperados);
    EXPECT_TRUE(documento.modificado());
    // The edits work on the detail band, so the footer must still equal that of a newly built
    // template.
    EXPECT_EQ(documento.plantilla().bands[1], plantillaInicial().bands[1]);
    // A copy, since the undo below changes the document's own template and the redo needs
    // something to be compared with.
    const ReportTemplate editada = documento.plantilla();

    // Stops here if the edit left no step or several, because a single undo would then prove
    // nothing.
    ASSERT_EQ(documento.historial().count(), 1);
    documento.historial().undo();
    EXPECT_EQ(documento.plantilla(), plantillaInicial());
    // Matters most after pasting or deleting, when the selection in force refers to components
    // that the undo takes away or puts in other positions.
    EXPECT_EQ(documento.seleccion(), seleccion);
    // Going back to the state that was opened counts as having no changes, although a redo is
    // still available.
    EXPECT_FALSE(documento.modificado());
    documento.historial().redo();
    EXPECT_EQ(documento.plantilla(), editada);
}

const QString E1 = QStringLiteral("Etiqueta1"), C1 = QStringLiteral("Campo1"), E2 = QStringLiteral("Etiqueta2");

INSTANTIATE_TEST_SUITE_P(
    Casos, EdicionDiseno,
    testing::Values(
        CasoEdicion{"mueve_a_la_rejilla", {0},
                    [](DocumentoDiseno& d) {
                        // With a grid of 2, x goes to 14, the multiple nearest to 13.3, and y
                        // returns to 10, the nearest to 10.9. Setting the grid adds no step to the
                        // history.
                        d.ponRejilla(2);
                        d.mueve(QPointF(3.3, 0.9));
                    },
                    {{E1, QRectF(14, 10, 30, 5)}, {C1, QRectF(15, 20, 20, 5)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"mueve_sin_ajustar", {0},
                    [](DocumentoDiseno& d) {
                        // Without snapping the offset is applied as it comes, giving 13.3 and
                        // 10.9. This setting is not an undoable step either.
                        d.ponAjustar(false);
                        d.mueve(QPointF(3.3, 0.9));
                    },
                    {{E1, QRectF(13.3, 10.9, 30, 5)}, {C1, QRectF(15, 20, 20, 5)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"mueve_varios_sin_salir_de_la_banda", {0, 2}, [](DocumentoDiseno& d) { d.mueve(QPointF(-8, 0)); },
                    {{E1, QRectF(2, 10, 30, 5)}, {C1, QRectF(15, 20, 20, 5)}, {E2, QRectF(0, 30, 40, 8)}}},
        CasoEdicion{"redimensiona_a_la_rejilla_con_un_minimo", {1},
                    [](DocumentoDiseno& d) { d.redimensiona(QSizeF(2.4, -10)); },
                    {{E1, QRectF(10, 10, 30, 5)}, {C1, QRectF(15, 20, 22, 1)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"geometria_de_las_asas_a_la_rejilla", {1},
                    [](DocumentoDiseno& d) { d.ponGeometria({0, 1}, QRectF(15.4, 20.6, 10.2, 4.7)); },
                    {{E1, QRectF(10, 10, 30, 5)}, {C1, QRectF(15, 21, 10, 5)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"alinea_a_la_izquierda_del_primero", {1, 0},
                    [](DocumentoDiseno& d) { d.alinea(Alineacion::Izquierda); },
                    {{E1, QRectF(15, 10, 30, 5)}, {C1, QRectF(15, 20, 20, 5)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"alinea_a_la_derecha", {0, 1}, [](DocumentoDiseno& d) { d.alinea(Alineacion::Derecha); },
                    {{E1, QRectF(10, 10, 30, 5)}, {C1, QRectF(20, 20, 20, 5)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"alinea_arriba", {2, 0}, [](DocumentoDiseno& d) { d.alinea(Alineacion::Arriba); },
                    {{E1, QRectF(10, 30, 30, 5)}, {C1, QRectF(15, 20, 20, 5)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"alinea_abajo", {0, 2}, [](DocumentoDiseno& d) { d.alinea(Alineacion::Abajo); },
                    {{E1, QRectF(10, 10, 30, 5)}, {C1, QRectF(15, 20, 20, 5)}, {E2, QRectF(5, 7, 40, 8)}}},
        CasoEdicion{"mismo_ancho", {0, 2}, [](DocumentoDiseno& d) { d.alinea(Alineacion::MismoAncho); },
                    {{E1, QRectF(10, 10, 30, 5)}, {C1, QRectF(15, 20, 20, 5)}, {E2, QRectF(5, 30, 30, 8)}}},
        CasoEdicion{"mismo_alto_de_los_tres", {2, 0, 1}, [](DocumentoDiseno& d) { d.alinea(Alineacion::MismoAlto); },
                    {{E1, QRectF(10, 10, 30, 8)}, {C1, QRectF(15, 20, 20, 8)}, {E2, QRectF(5, 30, 40, 8)}}},
        CasoEdicion{"pega_al_lado_con_otro_nombre", {0, 1},
                    [](DocumentoDiseno& d) {
                        // Copying leaves no step, so copy and paste together still count as one.
                        d.copia();
                        // Pasting into the band the copies came from shifts them by 2 both ways,
                        // so that they do not cover the originals: (10, 10) becomes (12, 12). Each
                        // takes the next free number of its kind, Etiqueta3 because 1 and 2 are in
                        // use, and goes at the end of the band.
                        d.pega();
                    },
                    {{E1, QRectF(10, 10, 30, 5)},
                     {C1, QRectF(15, 20, 20, 5)},
                     {E2, QRectF(5, 30, 40, 8)},
                     {QStringLiteral("Etiqueta3"), QRectF(12, 12, 30, 5)},
                     {QStringLiteral("Campo2"), QRectF(17, 22, 20, 5)}}},
        CasoEdicion{"borra_los_seleccionados", {2, 0}, [](DocumentoDiseno& d) { d.borraSeleccion(); },
                    {{C1, QRectF(15, 20, 20, 5)}}}),
    [](const testing::TestParamInfo<CasoEdicion>& info) { return std::string(info.param.nombre); });

// Moves made with the second argument true join the step before them when that was such a move
// too. Any other edit in between closes the run.
TEST(DocumentoDiseno, LasFlechasSeguidasSonUnSoloPaso)
{
    DocumentoDiseno documento;
    documento.abre(plantillaInicial(), {});
    documento.selecciona({{0, 0}});
    // Three moves of 1 take x from 10 to 13 and make a single step.
    for (int i = 0; i < 3; ++i)
        documento.mueve(QPointF(1, 0), true);
    documento.redimensiona(QSizeF(1, 0));
    // It cannot join the first three moves, because the resize stands between them; hence three
    // steps in all.
    documento.mueve(QPointF(0, 1), true);

    EXPECT_EQ(documento.plantilla().bands[0].components[0].rect, QRectF(13, 11, 31, 5));
    ASSERT_EQ(documento.historial().count(), 3);
    // The two undos remove the last move and the resize. The rectangle is then (13, 10, 30, 5),
    // with the three joined moves still applied.
    documento.historial().undo();
    documento.historial().undo();
    EXPECT_EQ(documento.plantilla().bands[0].components[0].rect, QRectF(13, 10, 30, 5));
    // Takes back the three joined moves at once, from x = 13 to x = 10.
    documento.historial().undo();
    EXPECT_EQ(documento.plantilla(), plantillaInicial());
}

TEST(DocumentoDiseno, PegaEnOtraBandaEnElMismoSitio)
{
    DocumentoDiseno documento;
    documento.abre(plantillaInicial(), {});
    documento.selecciona({{0, 2}});
    // Has to come before the change of band, since it copies what is selected at this moment.
    documento.copia();
    // Makes the footer the current band, which is where pega puts the copies.
    documento.seleccionaBanda(1);
    documento.pega();

    ASSERT_EQ(documento.plantilla().bands[1].components.size(), 1u);
    // No shift of 2 here: in another band there is no original underneath, so the copy keeps its
    // position.
    EXPECT_EQ(documento.plantilla().bands[1].components[0].rect, QRectF(5, 30, 40, 8));
    EXPECT_EQ(documento.plantilla().bands[1].components[0].text, QStringLiteral("C"));
    // The pasted component becomes the selection, ready to be moved.
    EXPECT_EQ(documento.seleccion(), (std::vector<RefComponente>{{1, 0}}));
}

TEST(DocumentoDiseno, LlevarAOtraBandaSeDeshaceEnUnPaso)
{
    DocumentoDiseno documento;
    documento.abre(plantillaInicial(), {});
    // Etiqueta2 goes first on purpose, against its order in the band, to show which order the move
    // keeps.
    documento.selecciona({{0, 2}, {0, 0}});
    documento.llevaABanda(1, QPointF(2.2, -8));

    // These refer into the document's template, so they are read before the undo changes it.
    const auto& detalle = documento.plantilla().bands[0].components;
    const auto& pie = documento.plantilla().bands[1].components;
    ASSERT_EQ(detalle.size(), 1u);
    EXPECT_EQ(detalle[0].name, QStringLiteral("Campo1"));
    ASSERT_EQ(pie.size(), 2u);
    // The moved components arrive in the order of the selection, not in that of their old band.
    EXPECT_EQ(pie[0].name, QStringLiteral("Etiqueta2"));
    // The offset is added and then snapped: 5 + 2.2 = 7.2 gives 7, and 30 - 8 = 22. For the other
    // label, 12.2 gives 12 and 10 - 8 = 2.
    EXPECT_EQ(pie[0].rect, QRectF(7, 22, 40, 8));
    EXPECT_EQ(pie[1].rect, QRectF(12, 2, 30, 5));
    // The selection follows the components to their new band and positions.
    EXPECT_EQ(documento.seleccion(), (std::vector<RefComponente>{{1, 0}, {1, 1}}));
    documento.historial().undo();
    EXPECT_EQ(documento.plantilla(), plantillaInicial());
}

// Adds the bands out of order to an empty template and expects each in its place on the report.
// Those that depend on another must also name it as their owner.
TEST(DocumentoDiseno, LasBandasVanEnSuSitioConSuPropietario)
{
    DocumentoDiseno documento;
    documento.abre(ReportTemplate{}, {});
    documento.anadeBanda(BandKind::PageFooter);
    documento.anadeBanda(BandKind::Detail);
    documento.anadeBanda(BandKind::GroupHeader);
    documento.anadeBanda(BandKind::GroupFooter);
    documento.anadeBanda(BandKind::PageHeader);
    documento.anadeBanda(BandKind::Summary);
    // With six bands added the order is page header, group header, detail, group footer, summary
    // and page footer, so the detail has index 2. The child band takes the current band as its
    // owner, which is why it must be selected first.
    documento.seleccionaBanda(2); // the detail
    documento.anadeBanda(BandKind::Child);
    documento.anadeBanda(BandKind::SubDetail);
    documento.anadeBanda(BandKind::SubDetailFooter);

    QStringList orden;
    // Writes the name, "<" and the owner, so a band without an owner ends in "<".
    for (const Band& b : documento.plantilla().bands)
        orden << b.name + QLatin1Char('<') + b.owner;
    EXPECT_EQ(orden, (QStringList{"CabeceraPagina1<", "CabeceraGrupo1<", "Detalle1<", "Hija1<Detalle1", "Subdetalle1<",
                                  "PieSubdetalle1<Subdetalle1", "PieGrupo1<CabeceraGrupo1", "Resumen1<", "PiePagina1<"}));
    // One step for each band added; selecting the detail does not count.
    EXPECT_EQ(documento.historial().count(), 9);
}

TEST(DocumentoDiseno, BorrarUnaBandaSeLlevaLasQueDependenDeElla)
{
    DocumentoDiseno documento;
    documento.abre(ReportTemplate{}, {});
    // The index stays good until the deletion, because the bands added afterwards go behind this
    // one.
    const int cabecera = documento.anadeBanda(BandKind::GroupHeader);
    documento.anadeBanda(BandKind::Detail);
    const int pie = documento.anadeBanda(BandKind::GroupFooter);
    documento.anadeBanda(BandKind::Child); // of the footer, the current band
    const RefComponente suma = documento.anadeComponente(pie, ComponentKind::Expression, QPointF(0, 0));
    // Acts on the selected components, here the expression just added, and makes it refer to the
    // header that will be deleted.
    documento.cambiaComponentes([](Component& c) { c.aggregateBand = QStringLiteral("CabeceraGrupo1"); }, "x");
    const ReportTemplate antes = documento.plantilla();

    // Takes the header, the footer it owns and, through the footer, the footer's child band. Only
    // the detail depends on none of them.
    documento.borraBanda(cabecera);

    ASSERT_EQ(documento.plantilla().bands.size(), 1u);
    EXPECT_EQ(documento.plantilla().bands[0].name, QStringLiteral("Detalle1"));
    documento.historial().undo();
    EXPECT_EQ(documento.plantilla(), antes);
    // The old reference finds its component again, so the undo put bands and components back in
    // their positions.
    EXPECT_NE(documento.componente(suma), nullptr);
}

TEST(DocumentoDiseno, RenombrarUnaBandaLlevaElNombreASusDependientes)
{
    DocumentoDiseno documento;
    documento.abre(ReportTemplate{}, {});
    const int cabecera = documento.anadeBanda(BandKind::GroupHeader);
    documento.anadeBanda(BandKind::Detail);
    const int pie = documento.anadeBanda(BandKind::GroupFooter);
    documento.anadeComponente(pie, ComponentKind::Expression, QPointF(0, 0));
    // Written in lower case on purpose: the rename must recognise the reference without regard to
    // case.
    documento.cambiaComponentes([](Component& c) { c.aggregateBand = QStringLiteral("cabeceragrupo1"); }, "x");

    QString error;
    // Clashes with Detalle1 although the case differs; the message repeats the name as it was
    // typed.
    EXPECT_FALSE(documento.renombraBanda(cabecera, QStringLiteral("detalle1"), &error));
    EXPECT_EQ(error, QStringLiteral("Ya hay una banda llamada detalle1."));
    // A name of blanks alone is refused too.
    EXPECT_FALSE(documento.renombraBanda(cabecera, QStringLiteral("  "), &error));
    ASSERT_TRUE(documento.renombraBanda(cabecera, QStringLiteral("Poblacion"), &error));

    // Renaming does not move bands, so the footer's index is still valid.
    const Band& footer = documento.plantilla().bands[static_cast<size_t>(pie)];
    EXPECT_EQ(footer.owner, QStringLiteral("Poblacion"));
    // The reference takes the new name exactly as given, whatever case it had before.
    EXPECT_EQ(footer.components[0].aggregateBand, QStringLiteral("Poblacion"));
}

TEST(DocumentoDiseno, UnComponenteNoTomaElNombreDeOtro)
{
    DocumentoDiseno documento;
    documento.abre(plantillaInicial(), {});
    QString error;
    // {0, 1} is Campo1. The name belongs to Etiqueta2 in another case, which is enough to refuse
    // it.
    EXPECT_FALSE(documento.renombraComponente({0, 1}, QStringLiteral("etiqueta2"), &error));
    EXPECT_EQ(error, QStringLiteral("Ya hay un componente llamado etiqueta2."));
    // A refused name must leave no step behind, or the document would ask to be saved for nothing.
    EXPECT_FALSE(documento.modificado());
    EXPECT_TRUE(documento.renombraComponente({0, 1}, QStringLiteral("Nombre"), &error));
    EXPECT_EQ(documento.plantilla().bands[0].components[1].name, QStringLiteral("Nombre"));
}

TEST(DocumentoDiseno, GuardadoYDeshacerMarcanLosCambios)
{
    DocumentoDiseno documento;
    documento.abre(plantillaInicial(), {});
    EXPECT_FALSE(documento.modificado());
    documento.cambiaPlantilla([](ReportTemplate& r) { r.title = QStringLiteral("Otro"); }, "t");
    EXPECT_TRUE(documento.modificado());
    // Moves the clean point to the present state without emptying the history, so the undo below
    // still has a step to take back.
    documento.marcaGuardado();
    EXPECT_FALSE(documento.modificado());
    documento.historial().undo();
    // The template equals the opened one again, but it no longer equals the saved one, and that is
    // what counts as modified.
    EXPECT_TRUE(documento.modificado());
    EXPECT_EQ(documento.plantilla().title, QStringLiteral("Prueba"));
}

} // namespace
