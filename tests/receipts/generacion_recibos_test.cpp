// The generation run over a course: which students get a receipt, the receipt and pending-charge
// rows, the numbering across runs, a failure halfway and the group page.

#include "generacion_fixture.h"
#include "support/commit_sin_respuesta.h"
#include "support/qt_printers.h"
#include "receipts/generacion_recibos.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs GeneracionRecibos over a small course and compares the receipts, pending charges and
// counters with literal rows. Options go in, the run walks a range of students or groups, and the
// result tells how many receipts were written and where it stopped, if it did. Larger courses of
// up to 450 students make the run commit in batches of 200 receipts, so that failures can be
// placed inside a batch or at its commit. Expected numbers build on the fixture's counters, 10 for
// series A and 20 for series B.
const QStringList kCabecera = {"Serie", "Factura", "Cliente", "Nomcli", "Eb", "Total", "Pendiente", "Enletra", "Tg",
                               "Descripcion", "Fechafra", "Vto"};
const QStringList kLineas = {"Cliente", "Diario", "Des1", "Des2", "Des3", "Des01", "D01", "P01"};
const QStringList kCuotas = {"Cliente", "Dca", "Dseg", "Campa", "Csegur"};
const QStringList kPendiente = {"Cliente", "Serie", "Factura", "Descripcion", "Total", "Pendiente", "Eb", "Nomcli",
                                "Fechafra", "Vto"};
// The same lines as in the receipt under the pending charge's own field names: Des1 to Des3 become
// Descripcion1 to Descripcion3.
const QStringList kLineasPendiente = {"Cliente", "Diario", "Descripcion1", "Descripcion2", "Descripcion3",
                                      "Des01", "D01", "P01", "Dca", "Dseg"};

class Generacion : public GeneracionFixture {
protected:
    // The default range covers the fixture's four students, the inactive one included.
    static ResultadoGeneracion porAlumnos(const OpcionesRecibo& o, const QString& desde = "00001",
                                          const QString& hasta = "00004") {
        return GeneracionRecibos(o).porAlumnos(desde, hasta);
    }
};

TEST_F(Generacion, CadaAlumnoActivoConActividadesRecibeSuReciboEnLaSerieDeSuFormaDePago) {
    const ResultadoGeneracion resultado = porAlumnos(opciones(DetalleRecibo::Actividades));

    EXPECT_FALSE(resultado.fallo.has_value());
    // Bank students go to series A and the rest to B, including 00004, who has no payment form.
    // The totals are 40 + 40 = 80 in the bank column, 4 x 10.125 = 40.5, and the Totalc of 25.
    EXPECT_EQ(recibos(kCabecera),
              (QStringList{"A | 11 | 00001 | ANA BANCO | B | 80 | 80 | ochenta euros | 5 | CUOTA MES DE MARZO | "
                           "15/03/2024 | 15/03/2024",
                           "B | 21 | 00002 | LUIS EFECTIVO | E | 40.5 | 40.5 | cuarenta con cincuenta euros | 5 | "
                           "CUOTA MES DE MARZO | 15/03/2024 | 15/03/2024",
                           "B | 22 | 00004 | OTRO SISTEMA |  | 25 | 25 | veinticinco euros | 5 | CUOTA MES DE MARZO | "
                           "15/03/2024 | 15/03/2024"}));
    EXPECT_EQ(recibos(kLineas), (QStringList{"00001 | M | INGLES | MUSICA Y MOVIMIENTO |  |  |  | ",
                                             "00002 | D |  |  |  | CLASE SUELTA | 4 | 10.125",
                                             "00004 | D |  |  |  | COMEDOR | 1 | 25"}));
    // Activities alone leave the fee amounts blank, not 0, even for students whose marks are S.
    EXPECT_EQ(recibos(kCuotas), (QStringList{"00001 |  |  |  | ", "00002 |  |  |  | ", "00004 |  |  |  | "}));
    EXPECT_EQ(pendientes(kPendiente),
              (QStringList{"00001 | A | 11 | N/Recibo:11 CUOTA MES DE MARZO | 80 | 80 | B | ANA BANCO | 15/03/2024 | "
                           "15/03/2024",
                           "00002 | B | 21 | N/Recibo:21 CUOTA MES DE MARZO | 40.5 | 40.5 | E | LUIS EFECTIVO | "
                           "15/03/2024 | 15/03/2024",
                           "00004 | B | 22 | N/Recibo:22 CUOTA MES DE MARZO | 25 | 25 |  | OTRO SISTEMA | "
                           "15/03/2024 | 15/03/2024"}));
    EXPECT_EQ(pendientes(kLineasPendiente),
              (QStringList{"00001 | M | INGLES | MUSICA Y MOVIMIENTO |  |  |  |  |  | ",
                           "00002 | D |  |  |  | CLASE SUELTA | 4 | 10.125 |  | ",
                           "00004 | D |  |  |  | COMEDOR | 1 | 25 |  | "}));
    // The inactive student took no number.
    EXPECT_EQ(contadores(), "11 | 22");
}

TEST_F(Generacion, TodoCobraCadaCuotaSoloAQuienTieneSuMarcaEnS) {
    porAlumnos(opciones(DetalleRecibo::Todo));

    // 00001 pays 80 + 12.5 = 92.5, without the insurance of 7 because Seg is N. 00002 pays 40.5 +
    // 6 = 46.5, without the association fee of 9 because Sc is N.
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente", "Total", "Enletra", "Tg"}),
              (QStringList{"A | 11 | 00001 | 92.5 | noventa y dos con cincuenta euros | 6",
                           "B | 21 | 00002 | 46.5 | cuarenta y seis con cincuenta euros | 6",
                           "B | 22 | 00004 | 25 | veinticinco euros | 6"}));
    // With this detail a fee that is not charged is stored as 0 with a blank text, unlike the
    // blank amount of an activities-only receipt.
    EXPECT_EQ(recibos(kCuotas), (QStringList{"00001 | CUOTA ANUAL AMPA/APA |  | 12.5 | 0",
                                             "00002 |  | SEGURO ANUAL ACTIVIDADES EXTRA ESCOLARES | 0 | 6",
                                             "00004 |  |  | 0 | 0"}));
    // The "O" student gets its daily lines as a daily receipt.
    EXPECT_EQ(recibos(kLineas).value(2), "00004 | D |  |  |  | COMEDOR | 1 | 25");
    EXPECT_EQ(pendientes({"Cliente", "Dca", "Dseg", "Diario"}),
              (QStringList{"00001 | CUOTA ANUAL AMPA/APA |  | M",
                           "00002 |  | SEGURO ANUAL ACTIVIDADES EXTRA ESCOLARES | D", "00004 |  |  | D"}));
    EXPECT_EQ(contadores(), "11 | 22");
}

// The fee of the "O" system (Totalc) is what every detail charges as activities.
TEST_F(Generacion, ElAlumnoDelSistemaOtrosPagaSuTotalEnCadaDetalleDeActividades) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    // Seg is not set, so the insurance adds nothing: both details without the association fee give
    // 150, both with it give 150 + 12 = 162, and insurance alone gives no receipt at all.
    add(alumnos, {{"Codigo", "00005"}, {"Nombre", "OTRO CON AMPA"}, {"Activo", "S"}, {"Eb", "B"}, {"Diario", "O"},
                  {"Totalc", 150}, {"Sc", "S"}, {"Cuotaampa", 12}});
    const struct {
        DetalleRecibo detalle;
        QStringList recibos;
    } casos[] = {
        {DetalleRecibo::Actividades, {"00005 | 150 | ciento cincuenta euros"}},
        {DetalleRecibo::ActividadesYSeguro, {"00005 | 150 | ciento cincuenta euros"}},
        {DetalleRecibo::ActividadesYAmpa, {"00005 | 162 | ciento sesenta y dos euros"}},
        {DetalleRecibo::Todo, {"00005 | 162 | ciento sesenta y dos euros"}},
        {DetalleRecibo::SoloAmpa, {"00005 | 12 | doce euros"}},
        {DetalleRecibo::SoloSeguro, {}},
    };
    for (const auto& caso : casos) {
        // Leaves just the receipts of the current pass to compare. The counters are not reset,
        // which is why the numbers are left out of the comparison.
        session.database(kAliasCurso).emptyTable("recibos");
        porAlumnos(opciones(caso.detalle), "00005", "00005");
        EXPECT_EQ(recibos({"Cliente", "Total", "Enletra"}), caso.recibos) << static_cast<int>(caso.detalle);
    }
}

// A receipt of 0,00 would sit pending and reach the remittance: none is written, and none takes a
// number, whatever makes the amount 0.
TEST_F(Generacion, NingunReciboDeImporteCeroSeGrabaNiGastaNumero) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    // Marked to pay the association fee, but both the fee and Totalc are 0, so the mark alone must
    // not produce a receipt.
    add(alumnos, {{"Codigo", "00005"}, {"Nombre", "OTRO SIN TOTAL"}, {"Activo", "S"}, {"Diario", "O"}, {"Totalc", 0},
                  {"Sc", "S"}, {"Cuotaampa", 0}});
    // No activities, and both fees marked S at 0: the amount is 0 by another road.
    add(alumnos, {{"Codigo", "00006"}, {"Nombre", "AMPA A CERO"}, {"Activo", "S"}, {"Eb", "B"}, {"Diario", "M"},
                  {"Sc", "S"}, {"Cuotaampa", 0}, {"Seg", "S"}, {"Cuotaseguro", 0}});
    for (const DetalleRecibo detalle : {DetalleRecibo::Todo, DetalleRecibo::SoloAmpa, DetalleRecibo::SeguroYAmpa,
                                        DetalleRecibo::ActividadesYAmpa}) {
        const ResultadoGeneracion resultado = porAlumnos(opciones(detalle), "00005", "00006");
        EXPECT_FALSE(resultado.fallo.has_value());
        EXPECT_EQ(resultado.recibos, 0) << static_cast<int>(detalle);
    }
    OpcionesRecibo fijoCero = opciones(DetalleRecibo::Todo);
    // Not exactly zero, but 0,00 once rounded to cents. It is tried on the fixture's own students,
    // who would otherwise be billed.
    fijoCero.importeFijo = 0.004;
    EXPECT_EQ(porAlumnos(fijoCero).recibos, 0);

    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(pendientes({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
}

TEST_F(Generacion, SoloCuotasNoLlevaLineasNiDiario) {
    porAlumnos(opciones(DetalleRecibo::SeguroYAmpa));

    // 00004 has neither fee, so no receipt is written for that student. The other two have no
    // activity lines, and Diario stays blank in both tables.
    EXPECT_EQ(recibos({"Cliente", "Total", "Diario", "Des1", "Des01", "Tg"}),
              (QStringList{"00001 | 12.5 |  |  |  | 2", "00002 | 6 |  |  |  | 2"}));
    EXPECT_EQ(pendientes({"Cliente", "Diario", "Descripcion1", "Des01"}),
              (QStringList{"00001 |  |  | ", "00002 |  |  | "}));
}

TEST_F(Generacion, DosEjecucionesSeguidasSiguenNumerando) {
    porAlumnos(opciones());
    // A second run with the same options bills the same students again: porAlumnos leaves out just
    // the students it is told to, and none are passed here.
    porAlumnos(opciones());

    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente"}),
              (QStringList{"A | 11 | 00001", "B | 21 | 00002", "B | 22 | 00004", "A | 12 | 00001", "B | 23 | 00002",
                           "B | 24 | 00004"}));
    // Pending charges are expected by student and the receipts above in the order they were
    // written, so the same six numbers appear in a different sequence.
    EXPECT_EQ(pendientes({"Cliente", "Factura"}),
              (QStringList{"00001 | 11", "00001 | 12", "00002 | 21", "00002 | 23", "00004 | 22", "00004 | 24"}));
    EXPECT_EQ(contadores(), "12 | 24");
}

TEST_F(Generacion, UnImporteFijoVaEnCadaReciboPeroLaPruebaUsaLosImportesDelAlumno) {
    OpcionesRecibo o = opciones(DetalleRecibo::Actividades);
    // Replaces the 80, 40.5 and 25 the students would pay, and the amount in words has to follow
    // the new figure.
    o.importeFijo = 15.5;
    porAlumnos(o);

    EXPECT_EQ(recibos({"Cliente", "Total", "Pendiente", "Enletra"}),
              (QStringList{"00001 | 15.5 | 15.5 | quince con cincuenta euros",
                           "00002 | 15.5 | 15.5 | quince con cincuenta euros",
                           "00004 | 15.5 | 15.5 | quince con cincuenta euros"}));
}

TEST_F(Generacion, SinConceptoElReciboQuedaSinDescripcionYElPendienteConElBlanco) {
    OpcionesRecibo o = opciones();
    o.concepto.clear();
    porAlumnos(o, "00002", "00002");

    EXPECT_EQ(recibos({"Cliente", "Descripcion"}), QStringList{"00002 | "});
    // The space after the number stays even with nothing to follow it.
    EXPECT_EQ(pendientes({"Cliente", "Descripcion"}), QStringList{"00002 | N/Recibo:21 "});
}

TEST_F(Generacion, LosTextosMasLargosQueSuCampoSeCortan) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    ASSERT_TRUE(alumnos.locate("Codigo", "00001"));
    alumnos.edit();
    // Longer than both the 35 characters that Nomcli keeps and the 40 of an activity line, so the
    // cut is visible in each.
    alumnos.field("Nombre").setValue(QString(50, 'N'));
    alumnos.post();
    engine::Table& acti = dm1()->dataset("acti");
    ASSERT_TRUE(acti.locate("Codigo", "ING"));
    acti.edit();
    acti.field("Nombre").setValue(QString(50, 'I'));
    acti.post();
    OpcionesRecibo o = opciones();
    o.concepto = QString(40, 'C');
    porAlumnos(o, "00001", "00001");

    EXPECT_EQ(recibos({"Nomcli", "Des1", "Descripcion"}),
              QStringList{QString(35, 'N') + " | " + QString(40, 'I') + " | " + QString(40, 'C')});
    // The concept fits whole in the receipt, but here the prefix "N/Recibo:11 " takes 12 of the 40
    // characters and leaves 28 for it.
    EXPECT_EQ(pendientes({"Nomcli", "Descripcion1", "Descripcion"}),
              QStringList{QString(35, 'N') + " | " + QString(40, 'I') + " | N/Recibo:11 " + QString(28, 'C')});
}

TEST_F(Generacion, UnRangoVacioOAlReves) {
    // The first range starts after the last student and the second ends before it begins; both are
    // a run with nothing to do, not a failure.
    for (const auto& [desde, hasta] : {std::pair{"00005", "00009"}, {"00004", "00001"}}) {
        const ResultadoGeneracion resultado = porAlumnos(opciones(), desde, hasta);
        EXPECT_FALSE(resultado.fallo.has_value());
    }
    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(pendientes({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");
}

TEST_F(Generacion, ElAvanceNombraCadaAlumnoDelRangoActivoONo) {
    GeneracionRecibos generacion(opciones());
    QStringList vistos;
    // The callback is also told about 00003, who gets no receipt, so it counts students passed and
    // not receipts written.
    generacion.alAvanzar = [&](const AlumnoRecibo& a) { vistos << a.codigo + " " + a.nombre; };
    generacion.porAlumnos("00002", "00004");

    EXPECT_EQ(vistos, (QStringList{"00002 LUIS EFECTIVO", "00003 EVA INACTIVA", "00004 OTRO SISTEMA"}));
}

TEST_F(Generacion, UnFalloEnElSegundoAlumnoDejaIntactoElPrimeroYAlSegundoSinNada) {
    // The clash comes from the pending charge, so the student's receipt and number have to be
    // undone along with it.
    pendienteQueChocaCon("00002");
    GeneracionRecibos generacion(opciones(DetalleRecibo::Todo));
    QStringList avanzados;
    generacion.alAvanzar = [&](const AlumnoRecibo& a) { avanzados << a.codigo; };
    const ResultadoGeneracion resultado = generacion.porAlumnos("00001", "00004");

    // Fatal because the lines below dereference the failure.
    ASSERT_TRUE(resultado.fallo.has_value());
    EXPECT_EQ(resultado.fallo->codigo, "00002");
    EXPECT_TRUE(resultado.fallo->mensaje().startsWith(
        "No se ha podido grabar el recibo del alumno 00002 LUIS EFECTIVO.\n"
        "La generación se ha detenido; los recibos de los alumnos anteriores quedan grabados.\n"
        "El último alumno con su recibo grabado es 00001 ANA BANCO.\n"))
        << resultado.fallo->mensaje().toStdString();
    EXPECT_FALSE(resultado.fallo->error.isEmpty());
    // Progress is reported once a student is done, so the failing one does not appear.
    EXPECT_EQ(avanzados, QStringList{"00001"});
    // Only the first student's rows (and the pending charge that was on file), and only its
    // counter moved; the run stopped before 00004.
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente"}), QStringList{"A | 11 | 00001"});
    EXPECT_EQ(pendientes({"Cliente", "Factura"}), (QStringList{"00001 | 11", "00002 | 5"}));
    // Recibo is still 20: the number 21 meant for 00002 was not spent.
    EXPECT_EQ(contadores(), "11 | 20");
    EXPECT_FALSE(dm1()->dataset("params").isEditing());
}

// The run commits many students at a time: a failure after the first few hundred still keeps every
// student before it, numbered without gaps, and nothing of the failing student or those after it.
TEST_F(Generacion, UnFalloTrasCientosDeAlumnosDejaGrabadosTodosLosAnteriores) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    // Codes are text, so they are padded to five digits; that way ranges and sorting follow the
    // numeric order.
    const auto codigo = [](int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); };
    for (int n = 5; n <= 240; ++n)
        add(alumnos, {{"Codigo", codigo(n)}, {"Nombre", QStringLiteral("ALUMNO %1").arg(n)}, {"Activo", "S"},
                      {"Eb", "B"}, {"Diario", "M"}, {"Sc", "S"}, {"Cuotaampa", 10}});
    // The first batch of 200 receipts ends at 00201, so 00230 falls inside the second. The
    // students from 00202 to 00229 share a batch with the failure and must be kept all the same.
    pendienteQueChocaCon("00230");

    const ResultadoGeneracion resultado = porAlumnos(opciones(DetalleRecibo::Todo), "00001", "00240");

    ASSERT_TRUE(resultado.fallo.has_value());
    EXPECT_EQ(resultado.fallo->codigo, "00230");
    ASSERT_TRUE(resultado.fallo->ultimoGrabado.has_value());
    EXPECT_EQ(resultado.fallo->ultimoGrabado->codigo, "00229");
    // Series A: 00001 and 00005 to 00229 numbered from 11 on; series B: 00002 and 00004.
    QStringList esperados;
    for (int n : {1, 2, 4})
        esperados << codigo(n);
    for (int n = 5; n < 230; ++n)
        esperados << codigo(n);
    QStringList grabados = recibos({"Cliente"});
    grabados.sort();
    EXPECT_EQ(grabados, esperados);
    // In series A, 00001 takes 11 and 00005 takes 12, so from there on the number is the code plus
    // 7: 229 + 7 = 236.
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente"}).filter("00229"), QStringList{"A | 236 | 00229"});
    EXPECT_EQ(contadores(), "236 | 22");
    // Of 00230 on, only the pending charge that was on file.
    EXPECT_EQ(pendientes({"Cliente", "Factura"}).filter(QRegularExpression("^002[34]")), QStringList{"00230 | 5"});
}

// The commit of the run's second batch fails as a lost connection makes it fail. On the server the
// course's connections go through a proxy that cuts them, so the run's own connection is gone.
struct CasoCorte {
    CommitSinRespuesta::Corte corte;
    int recibos;                // the receipts the run reports, and the database holds
    const char* alumnoFallido;  // where the run says it stopped ("" when after every receipt written)
    const char* ultimoGrabado;  // the last student whose receipt the database holds
    const char* mensaje;        // the start of what the office is told
    // Reciboa and Recibo as the database holds them after the cut.
    const char* contadores;
};

// Found by GoogleTest when it prints the parameter, so a failing case is named by the moment of
// the cut.
void PrintTo(const CasoCorte& c, std::ostream* os) {
    *os << (c.corte == CommitSinRespuesta::Corte::TrasConfirmar ? "tras confirmar" : "antes de confirmar");
}

class GeneracionSinRespuesta : public GeneracionFixture, public testing::WithParamInterface<CasoCorte> {
protected:
    void SetUp() override {
        // Created before the base SetUp opens the course, so that on the server its connections
        // already go through the proxy.
        corte.emplace(onServer());
        GeneracionFixture::SetUp();
        // Connections opened from here on are not diverted, so the second desktop can still read
        // the database after the cut.
        corte->dejaDeDesviar();
    }
    void TearDown() override {
        // The reverse of SetUp: the course is closed first, while what its connections pass
        // through still exists.
        GeneracionFixture::TearDown();
        corte.reset();
    }
    std::optional<CommitSinRespuesta> corte;
};

TEST_P(GeneracionSinRespuesta, ElInformeNombraAlUltimoAlumnoQueLaBaseTieneGrabado) {
    const CasoCorte& caso = GetParam();
    engine::Table& alumnos = dm1()->dataset("alumnos");
    const auto codigo = [](int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); };
    // These 206 students and the fixture's three active ones make 209 receipts.
    for (int n = 5; n <= 210; ++n)
        add(alumnos, {{"Codigo", codigo(n)}, {"Nombre", QStringLiteral("ALUMNO %1").arg(n)}, {"Activo", "S"},
                      {"Eb", "B"}, {"Diario", "M"}, {"Sc", "S"}, {"Cuotaampa", 10}});
    // 00001, 00002, 00004 and 00005 to 00201 fill the first batch; 00202 to 00210 the second.
    GeneracionRecibos generacion(opciones(DetalleRecibo::Todo));
    engine::Database& curso = session.database(kAliasCurso);
    generacion.alAvanzar = [&](const AlumnoRecibo& a) {
        // 00201 gets the 200th receipt. Its batch is already committed when progress is reported,
        // so the next commit is that of the second batch.
        if (a.codigo == "00201")
            corte->enElProximoCommit(curso, caso.corte);
    };

    const ResultadoGeneracion resultado = generacion.porAlumnos("00001", "00210");

    ASSERT_TRUE(resultado.fallo.has_value());
    EXPECT_EQ(resultado.recibos, caso.recibos);
    EXPECT_EQ(resultado.fallo->codigo, caso.alumnoFallido);
    ASSERT_TRUE(resultado.fallo->ultimoGrabado.has_value());
    EXPECT_EQ(resultado.fallo->ultimoGrabado->codigo, caso.ultimoGrabado);
    EXPECT_TRUE(resultado.fallo->mensaje().startsWith(QString::fromUtf8(caso.mensaje)))
        << resultado.fallo->mensaje().toStdString();
    // The run's own connection may be gone, and its view of the data is what is being judged, so
    // another desktop counts the rows.
    const auto otro = otroEscritorio();
    QStringList grabados = filas(*otro, "recibos.db", {"Cliente"});
    EXPECT_EQ(grabados.size(), caso.recibos);
    grabados.sort();
    EXPECT_EQ(grabados.value(grabados.size() - 1), caso.ultimoGrabado);
    // By the rule of code plus 7 in series A, the last student on file gives 210 + 7 = 217 or 201
    // + 7 = 208.
    EXPECT_EQ(filas(*otro, "PARAMS.DB", {"Reciboa", "Recibo"}).value(0), caso.contadores);
}

INSTANTIATE_TEST_SUITE_P(
    Cortes, GeneracionSinRespuesta,
    testing::Values(
        // The database committed: all 209 receipts are on file, the run says so and names 00210.
        CasoCorte{CommitSinRespuesta::Corte::TrasConfirmar, 209, "", "00210",
                  "La base de datos no ha confirmado la grabación de los últimos recibos, pero los tiene grabados.\n"
                  "La generación se ha detenido tras el alumno 00210 ALUMNO 210; sus recibos y los de los alumnos "
                  "anteriores quedan grabados.",
                  "217 | 22"},
        // It did not: the first batch stays, and the run starts again from 00202.
        CasoCorte{CommitSinRespuesta::Corte::AntesDeConfirmar, 200, "00202", "00201",
                  "No se ha podido grabar el recibo del alumno 00202 ALUMNO 202.\n"
                  "La generación se ha detenido; los recibos de los alumnos anteriores quedan grabados.\n"
                  "El último alumno con su recibo grabado es 00201 ALUMNO 201.",
                  "208 | 22"}));

// A run cut half-way (on the server the connection is ended; on SQLite a commit fails) throws
// nothing and tells what the database holds; run again on the data as it is, with the students
// that have their receipt left out, it bills every student once.
TEST_F(Generacion, CortadaAMitadDiceLoGrabadoYSeguirNoCobraANadieDosVeces) {
    engine::Table& alumnos = dm1()->dataset("alumnos");
    const auto codigo = [](int n) { return QString::number(n).rightJustified(5, QLatin1Char('0')); };
    for (int n = 5; n <= 450; ++n)
        add(alumnos, {{"Codigo", codigo(n)}, {"Nombre", QStringLiteral("ALUMNO %1").arg(n)}, {"Activo", "S"},
                      {"Eb", "B"}, {"Diario", "M"}, {"Sc", "S"}, {"Cuotaampa", 10}});
    engine::Database& curso = session.database(kAliasCurso);
    // Stays empty on the server, where the connection is really ended; SQLite has none to end, so
    // there the commit is made to fail.
    std::optional<CommitSinRespuesta> corte;
    if (!onServer())
        corte.emplace(false);
    GeneracionRecibos generacion(opciones(DetalleRecibo::Todo));
    generacion.alAvanzar = [&](const AlumnoRecibo& a) {
        // Halfway through the second batch, which runs from 00202 to 00401. Nothing from that
        // batch may remain, not even the receipts written before the cut.
        if (a.codigo != "00300")
            return;
        if (corte) {
            corte->enElProximoCommit(curso, CommitSinRespuesta::Corte::AntesDeConfirmar);
            return;
        }
        cortaConexion(curso);
    };

    ResultadoGeneracion resultado;
    ASSERT_NO_THROW(resultado = generacion.porAlumnos("00001", "00450"));

    // The first batch (00001 to 00201, 200 receipts) is on file; the second was undone.
    ASSERT_TRUE(resultado.fallo.has_value());
    // The batch is known to be undone, so nothing is reported as unconfirmed. The failure names
    // 00202, where the work has to start again, and not 00300, where the cut came.
    EXPECT_FALSE(resultado.fallo->sinConfirmar.has_value());
    EXPECT_EQ(resultado.recibos, 200);
    EXPECT_EQ(resultado.fallo->codigo, "00202");
    EXPECT_TRUE(resultado.fallo->mensaje().contains("El último alumno con su recibo grabado es 00201 ALUMNO 201."))
        << resultado.fallo->mensaje().toStdString();
    EXPECT_EQ(filas(*otroEscritorio(), "recibos.db", {"Cliente"}).size(), 200);

    // The program opened again on the data as it is.
    corte.reset();
    reabreCurso();
    GeneracionRecibos otraVez(opciones(DetalleRecibo::Todo));
    // Asked of the database after reopening, not remembered from the first run. The set is then
    // passed to porAlumnos, which skips those students and counts them in saltados.
    const QSet<QString> hechos = otraVez.yaGeneradosPorAlumnos("00001", "00450");
    EXPECT_EQ(hechos.size(), 200);
    const ResultadoGeneracion resto = otraVez.porAlumnos("00001", "00450", hechos);
    EXPECT_FALSE(resto.fallo.has_value());
    EXPECT_EQ(resto.saltados, 200);

    // 00003 is inactive: 449 students, each with one receipt, numbered without a gap.
    QStringList clientes = recibos({"Cliente"});
    EXPECT_EQ(clientes.size(), 449);
    // The count staying at 449 after duplicates are dropped is the proof that no student was
    // billed twice.
    clientes.removeDuplicates();
    EXPECT_EQ(clientes.size(), 449);
    // 450 + 7 = 457: the numbers of the undone batch were used again by the second run.
    EXPECT_EQ(contadores(), "457 | 22");
}

TEST_F(Generacion, ConLosContadoresEnUsoEnOtroEscritorioNoEmpiezaYNoEscribeNada) {
    auto otroEscritorio = CourseFixture::otroEscritorio();
    engine::Table params(*otroEscritorio, "PARAMS.DB");
    params.open();
    // Editing the row from another desktop locks it, and the run needs that same row for its
    // numbers.
    params.edit();

    try {
        // A lock at the start comes out as an exception, unlike a failure on a student, which is
        // returned in the result.
        porAlumnos(opciones());
        ADD_FAILURE() << "the run started with the counters locked";
    } catch (const engine::DbError& error) {
        EXPECT_TRUE(error.is(engine::ErrorCode::RecordLocked));
    }
    EXPECT_EQ(recibos({"Cliente"}), QStringList{});
    EXPECT_EQ(contadores(), "10 | 20");

    // Releases the lock; the same run then succeeds and numbers from 11 and 21, so the refused one
    // left nothing behind.
    params.cancel();
    EXPECT_FALSE(porAlumnos(opciones()).fallo.has_value());
    EXPECT_EQ(contadores(), "11 | 22");
}

TEST_F(Generacion, PorGruposCadaAlumnoRecibeComoMuchoUnReciboAunqueEsteEnDosGrupos) {
    const ResultadoGeneracion resultado = GeneracionRecibos(opciones(DetalleRecibo::Todo)).porGrupos(1, 2);

    EXPECT_FALSE(resultado.fallo.has_value());
    // 00001 belongs to groups 1 and 2, 00003 is inactive, 00004 is in group 3 outside the range.
    EXPECT_EQ(recibos({"Serie", "Factura", "Cliente", "Total"}),
              (QStringList{"A | 11 | 00001 | 92.5", "B | 21 | 00002 | 46.5"}));
    EXPECT_EQ(contadores(), "11 | 21");
    // The run narrows the shared groups dataset to 1 and 2; a range left on it would hide group 3
    // from later users.
    EXPECT_FALSE(dm1()->dataset("grupos").hasRange());
}

TEST_F(Generacion, LaTablaDeAlumnosQuedaSinRangoTrasLaEjecucion) {
    porAlumnos(opciones(), "00002", "00003");
    engine::Table& alumnos = dm1()->dataset("alumnos");
    EXPECT_FALSE(alumnos.hasRange());
    // 00004 lies outside the range just run, so finding it shows that the whole table is visible
    // again.
    EXPECT_TRUE(alumnos.locate("Codigo", "00004"));
}

} // namespace
