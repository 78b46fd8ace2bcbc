// The income forecast of the student list and the bulk change of the AMPA and insurance fees.

#include "academic/cambio_cuotas.h"
#include "academic/prevision_ingresos.h"
#include "academic/ui/brwalum.h"
#include "academic/ui/dlgcambiocuota.h"
#include "academic/ui/dlgprevision.h"
#include "academic/ui/registro_academico.h"
#include "academic_fixture.h"
#include "data/calc_rules.h"
#include "engine/database.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace academico {
namespace {

// A student as the forecast and the fee change see it.
struct Alumno {
    const char* codigo;
    const char* nombre;
    // "B" puts the student in the bank block and "E" in the cash block. Anything else, the
    // lower-case "e" included, is neither counted nor added.
    const char* eb;
    // The periodicity, 1 to 6, which picks the sum the fee goes to. Outside that range the student
    // is still counted, but the fee is added nowhere.
    double pc;
    double totalc;      // its fee, as the "O" system takes it
    // The forecast takes active and inactive students alike, while the bulk change touches only
    // those with "S".
    const char* activo; // "S" or "N"
};

class FeesOfAllStudents : public AcademicWindows {
protected:
    void SetUp() override {
        AcademicWindows::SetUp();
        // The tests read fees that are calculated from other fields, so the rules have to be
        // registered before students are stored and read.
        registerCalcRules();
        registraVentanasAcademicas();
        // The rights the bulk change needs. NeedsTheRightToEditStudents grants the same string
        // without its "F" and is refused.
        grant(1, "Alumnos", "VMFBI");
    }

    engine::Table& alumnos() { return dm1()->dataset("alumnos"); }

    Tbrwalum* abre() {
        abrirbrowse<Tbrwalum>();
        Tbrwalum* w = openers_detail::abierta<Tbrwalum>();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_NE(w, nullptr);
        return w;
    }

    void alumno(const Alumno& a, std::vector<std::pair<QString, QVariant>> otros = {}) {
        // The common fields go in front, so a field given again in `otros` is set later and wins.
        // A student with {"Diario", "M"} thus leaves the "O" system, and Totalc no longer decides
        // the fee.
        otros.insert(otros.begin(), {{"Codigo", a.codigo}, {"Nombre", a.nombre}, {"Eb", a.eb}, {"Pc", a.pc},
                                     {"Diario", "O"}, {"Totalc", a.totalc}, {"Activo", a.activo}});
        add(alumnos(), otros);
    }

    // Code, Cuotaampa and Cuotaseguro of every student, read apart from the windows.
    QStringList cuotas() { return filas("alumnos.db", {"Codigo", "Cuotaampa", "Cuotaseguro"}); }
};

// ----- Income forecast -----

// What the forecast window shows: the six cash values, the six bank values, the two counts and
// the two totals, each as "name=text".
QStringList muestra(const Tdlgprevision& d) {
    // The order is fixed and Forecast compares by position. The names count from 1 like the
    // periodicities, so "banco3" is banco[2].
    QStringList textos;
    for (int i = 0; i < PrevisionIngresos::kPeriodicidades; ++i)
        textos << QString("efectivo%1=%2").arg(i + 1).arg(d.efectivo[i]->text());
    for (int i = 0; i < PrevisionIngresos::kPeriodicidades; ++i)
        textos << QString("banco%1=%2").arg(i + 1).arg(d.banco[i]->text());
    textos << "nefectivo=" + d.alumnosEfectivo->text() << "nbanco=" + d.alumnosBanco->text()
           << "totalefectivo=" + d.totalEfectivo->text() << "totalbanco=" + d.totalBanco->text();
    return textos;
}

struct CasoPrevision {
    const char* nombre;
    std::vector<Alumno> alumnos;
    // Written as "name=text" with the names that muestra() gives, in whatever order suits the
    // case.
    QStringList distintos; // the values that are not "0,00"
};

class Forecast : public FeesOfAllStudents, public testing::WithParamInterface<CasoPrevision> {};

TEST_P(Forecast, ShowsEachSumUnderItsPeriodicityWithTheCountsAndTotals) {
    const CasoPrevision& caso = GetParam();
    for (const Alumno& a : caso.alumnos)
        alumno(a);
    QStringList vistos;
    QStringList antes;
    cuandoAbra<Tdlgprevision>([&](Tdlgprevision& d) {
        // Read before the button is pressed, to show that opening the window calculates nothing by
        // itself.
        antes = muestra(d);
        d.Button1->click();
        vistos = muestra(d);
        // Closes the dialog so that trigger() below can return and the lists be compared.
        d.reject();
    });
    abre()->prevision->trigger();

    for (const QString& valor : antes) // empty until the button is pressed
        EXPECT_TRUE(valor.endsWith('=')) << valor.toStdString();
    // The expected list follows the names shown and takes "0,00" for those the case does not
    // mention. With only "banco3=30,00" given, banco1 is expected as "banco1=0,00". A sum that
    // lands under the wrong periodicity therefore fails twice, where it is and where it is
    // missing.
    QStringList esperados;
    for (const QString& valor : vistos) {
        const QString nombre = valor.section('=', 0, 0);
        const auto distinto = std::find_if(caso.distintos.begin(), caso.distintos.end(),
                                           [&](const QString& d) { return d.section('=', 0, 0) == nombre; });
        esperados << (distinto != caso.distintos.end() ? *distinto : nombre + "=0,00");
    }
    EXPECT_EQ(vistos, esperados);
}

// In the last case the bank adds 10 + 20,50 + 1.234,50 = 1.265,00 over periodicities 1, 2 and 6,
// with the inactive BEA included. Cash adds 0,1 + 0,2 = 0,30 under 1 and 100 under 5, which makes
// 100,30. In the out-of-range case, periodicities 7 and 0 give a count of one in each block and no
// money.
INSTANTIATE_TEST_SUITE_P(
    Alumnos, Forecast,
    testing::Values(
        CasoPrevision{"BancoTrimestral", {{"00001", "ANA", "B", 3, 30, "S"}}, {"banco3=30,00", "nbanco=1,00", "totalbanco=30,00"}},
        CasoPrevision{"InactivoCuenta", {{"00001", "ANA", "B", 3, 30, "N"}}, {"banco3=30,00", "nbanco=1,00", "totalbanco=30,00"}},
        CasoPrevision{"PeriodicidadFueraDeRangoCuentaSinSumar",
                      {{"00001", "ANA", "E", 7, 40, "S"}, {"00002", "LUIS", "B", 0, 40, "S"}},
                      {"nefectivo=1,00", "nbanco=1,00"}},
        CasoPrevision{"OtraFormaDePagoNiCuentaNiSuma", {{"00001", "ANA", "", 1, 40, "S"}, {"00002", "LUIS", "e", 1, 40, "S"}}, {}},
        CasoPrevision{"TresAlumnosDeCadaBloque",
                      {{"00001", "ANA", "B", 1, 10, "S"},
                       {"00002", "BEA", "B", 2, 20.5, "N"},
                       {"00003", "CARLOS", "B", 6, 1234.5, "S"},
                       {"00004", "DANI", "E", 1, 0.1, "S"},
                       {"00005", "EVA", "E", 1, 0.2, "S"},
                       {"00006", "FRAN", "E", 5, 100, "S"}},
                      {"banco1=10,00", "banco2=20,50", "banco6=1.234,50", "nbanco=3,00", "totalbanco=1.265,00",
                       "efectivo1=0,30", "efectivo5=100,00", "nefectivo=3,00", "totalefectivo=100,30"}}),
    [](const testing::TestParamInfo<CasoPrevision>& info) { return info.param.nombre; });

TEST_F(FeesOfAllStudents, TheForecastAddsTheCalculatedFeeOfEachStudent) {
    // Activities by the bank's quarterly price, the association fee charged, the insurance not.
    add(dm1()->dataset("prea"), {{"Codigo", "P1"}, {"Nombre", "GENERAL"}, {"Pd3", 22.5}, {"Pe3", 99}});
    // The activity points to price P1 by its code, and the student below points to the activity,
    // so the fee is reached through both.
    add(dm1()->dataset("acti"), {{"Codigo", "A1"}, {"Nombre", "INGLES"}, {"Precio", "P1"}});
    // The fee is 22.5 for the activity plus 7.5 for the association, 30 in all. Periodicity 3 with
    // "B" takes Pd3; taking Pe3 would bring in 99. The 50 of insurance stays out because Seg is
    // "N", and Totalc is 0 so that the sum cannot come from there.
    alumno({"00001", "ANA", "B", 3, 0, "S"}, {{"Diario", "M"}, {"Acti1", "A1"}, {"Sc", "S"}, {"Cuotaampa", 7.5},
                                              {"Seg", "N"}, {"Cuotaseguro", 50}});
    const PrevisionIngresos prevision = previsionIngresos();
    // Exact comparison is sound here, because 22.5, 7.5 and their sum have exact binary values.
    EXPECT_EQ(prevision.banco, (std::array<double, 6>{0, 0, 30, 0, 0, 0}));
    EXPECT_EQ(prevision.totalBanco(), 30);
    EXPECT_EQ(prevision.alumnosBanco, 1);
}

TEST_F(FeesOfAllStudents, TheStudentListKeepsItsLetterRangeAndItsRowAfterTheForecast) {
    // Four students pay by bank, but only three of them are under the letter M. A count of 4 can
    // only come from going beyond the range the list has set.
    for (const Alumno& a : {Alumno{"00001", "ANA", "B", 1, 10, "S"}, Alumno{"00002", "MARIA", "B", 1, 10, "S"},
                            Alumno{"00003", "MARTA", "B", 1, 10, "S"}, Alumno{"00004", "MIGUEL", "B", 1, 10, "N"},
                            Alumno{"00005", "PEDRO", "E", 1, 10, "S"}})
        alumno(a);
    Tbrwalum* w = abre();
    for (int i = 0; i < w->TabSet1->count(); ++i)
        if (w->TabSet1->tabText(i) == "M")
            QTest::mouseClick(w->TabSet1, Qt::LeftButton, {}, w->TabSet1->tabRect(i).center());
    ASSERT_EQ(columna(w->DBGrid1, 1), (QStringList{"MARIA", "MARTA", "MIGUEL"}));
    // MARTA is the second row of the letter, so a list that went back to its first row after the
    // forecast would be noticed.
    ASSERT_TRUE(w->table()->locate("Nombre", "MARTA"));
    QString nbanco;
    cuandoAbra<Tdlgprevision>([&](Tdlgprevision& d) {
        d.Button1->click();
        nbanco = d.alumnosBanco->text();
        d.Button1->click(); // again: the same figures, from the first student
        EXPECT_EQ(d.alumnosBanco->text(), nbanco);
        d.reject();
    });
    w->prevision->trigger();

    EXPECT_EQ(nbanco, "4,00"); // every student of the course, not only those of the letter
    // The range, the dataset's record and the grid's current row are checked apart, since one
    // could be restored without the others. Rows count from 0, so MARTA is row 1.
    EXPECT_TRUE(w->table()->hasRange());
    EXPECT_EQ(w->table()->field("Nombre").asString(), "MARTA");
    EXPECT_EQ(columna(w->DBGrid1, 1), (QStringList{"MARIA", "MARTA", "MIGUEL"}));
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);
}

// ----- Bulk fee change -----

class BulkFeeChange : public FeesOfAllStudents {
protected:
    // ANA is active but is not charged either fee, LUIS is inactive and must keep 7 and 8, and
    // MARIA is active and charged both, so her calculated fee shows the change too.
    void SetUp() override {
        FeesOfAllStudents::SetUp();
        alumno({"00001", "ANA", "B", 1, 0, "S"}, {{"Cuotaampa", 1}, {"Cuotaseguro", 2}});
        alumno({"00002", "LUIS", "E", 1, 0, "N"}, {{"Cuotaampa", 7}, {"Cuotaseguro", 8}});
        alumno({"00003", "MARIA", "B", 1, 0, "S"},
               {{"Diario", "M"}, {"Cuotaampa", 3}, {"Cuotaseguro", 4}, {"Sc", "S"}, {"Seg", "S"}});
        // Taken after the students are stored; the tests in which nothing may change compare
        // against it.
        antes = cuotas();
    }

    // Opens the dialog from the main window's command, types both amounts and presses "Aceptar";
    // `despues` runs while the dialog is still open (it stays open when nothing was changed).
    void cambia(const QString& ampa, const QString& seguro,
                const std::function<void(Tdlgcambiocuota&)>& despues = {}) {
        // The amounts and the callback are copied into the handler, and `this` is captured so that
        // it can leave its result in the fixture.
        cuandoAbra<Tdlgcambiocuota>([=, this](Tdlgcambiocuota& d) {
            EXPECT_EQ(d.focusWidget(), d.vcuota);
            QTest::keyClicks(d.vcuota, ampa);
            QTest::keyClicks(d.vcuota1, seguro);
            d.aceptar()->click();
            // Noted before `despues` and before the reject below, either of which could close the
            // dialog and hide what "Aceptar" did.
            abiertoTrasAceptar = d.isVisible();
            if (despues)
                despues(d);
            // After a successful change the dialog has already closed itself. Only one that stayed
            // open must be closed here, so that the opening below returns.
            if (d.isVisible())
                d.reject();
        });
        ASSERT_TRUE(ventanas::abre("Tdlgcambiocuota"));
    }

    QStringList antes;
    bool abiertoTrasAceptar = false;
};

TEST_F(BulkFeeChange, SetsBothFeesRoundedToCentsOnEveryActiveStudentOnly) {
    const qsizetype mensajes = user.service.messages().size();
    // Half a cent goes up: 12,555 is stored as 12.56. The amounts are typed with a decimal comma,
    // while cuotas() prints them with a point.
    cambia("12,555", "20");

    EXPECT_FALSE(abiertoTrasAceptar);
    EXPECT_EQ(mensajesDesde(mensajes), QStringList{" Ha finalizado el proceso de cambio de cuotas "});
    EXPECT_EQ(cuotas(), (QStringList{"00001 | 12.56 | 20", "00002 | 7 | 8", "00003 | 12.56 | 20"}));
    // The fee follows: MARIA pays both.
    ASSERT_TRUE(alumnos().locate("Codigo", "00003"));
    // MARIA has no activities, so her fee is just 12.56 + 20 = 32.56.
    EXPECT_DOUBLE_EQ(alumnos().field("cuota").asFloat(), 32.56);
}

TEST_F(BulkFeeChange, CancelChangesNothing) {
    // cambia() is not used because it presses "Aceptar". Both amounts are valid, so only the
    // Cancel keeps the students as they were.
    cuandoAbra<Tdlgcambiocuota>([](Tdlgcambiocuota& d) {
        QTest::keyClicks(d.vcuota, "50");
        QTest::keyClicks(d.vcuota1, "60");
        d.cancelar()->click();
    });
    ASSERT_TRUE(ventanas::abre("Tdlgcambiocuota"));
    EXPECT_EQ(cuotas(), antes);
}

struct CasoCuotaNoValida {
    const char* ampa;
    const char* seguro;
    const char* corregir; // the box the focus goes to
};

class AnAmountThatIsNotOne : public BulkFeeChange, public testing::WithParamInterface<CasoCuotaNoValida> {};

TEST_P(AnAmountThatIsNotOne, IsToldBeforeAnyStudentChangesAndTheDialogStaysOpen) {
    const CasoCuotaNoValida& caso = GetParam();
    const qsizetype mensajes = user.service.messages().size();
    QString enfocada;
    // The focus is read while the dialog is still open, and by object name so that the case can
    // state it as text.
    cambia(caso.ampa, caso.seguro, [&](Tdlgcambiocuota& d) { enfocada = d.focusWidget()->objectName(); });

    EXPECT_TRUE(abiertoTrasAceptar);
    // One message only, even though two boxes are checked.
    EXPECT_EQ(mensajesDesde(mensajes), QStringList{"Cuota no válida"});
    EXPECT_EQ(enfocada, caso.corregir);
    EXPECT_EQ(cuotas(), antes);
}

// The boxes take a plain number with a decimal comma. Letters, an empty box and a thousands point
// are refused, and so is 1e999, which is too large for a double. Where the second box is wrong the
// first holds a good amount, which shows that neither fee is written until both have been read.
INSTANTIATE_TEST_SUITE_P(Cuotas, AnAmountThatIsNotOne,
                         testing::Values(CasoCuotaNoValida{"abc", "20", "vcuota"}, CasoCuotaNoValida{"12,5", "abc", "vcuota1"},
                                         CasoCuotaNoValida{"", "20", "vcuota"}, CasoCuotaNoValida{"12", "", "vcuota1"},
                                         CasoCuotaNoValida{"1.234,5", "3", "vcuota"},
                                         CasoCuotaNoValida{"12,5", "1e999", "vcuota1"}));

TEST_F(BulkFeeChange, AStudentAnotherDesktopIsEditingChangesNoStudent) {
    std::unique_ptr<engine::Database> otro = otroEscritorio();
    // Declared after `otro`, so the table is destroyed before the database it works on.
    engine::Table suya(*otro, "alumnos.db");
    suya.open();
    ASSERT_TRUE(suya.locate("Codigo", "00003"));
    // Holds the record of 00003, the last student to be changed. ANA comes before her, so a change
    // that stopped at the lock without undoing its work would leave ANA with the new fees.
    suya.edit();

    const qsizetype mensajes = user.service.messages().size();
    cambia("12,555", "20");

    EXPECT_TRUE(abiertoTrasAceptar);
    EXPECT_EQ(mensajesDesde(mensajes),
              QStringList{"Error en la tabla ALUMNOS\nRegistro está bloqueado por otro usuario"});
    EXPECT_EQ(cuotas(), antes);
    // A transaction left open by the failure would get in the way of the second attempt below.
    EXPECT_FALSE(session.database(kAliasCurso).inTransaction());

    // Gives up the lock, after which the same amounts go through in a newly opened dialog.
    suya.cancel();
    cambia("12,555", "20");
    EXPECT_FALSE(abiertoTrasAceptar);
    EXPECT_EQ(cuotas(), (QStringList{"00001 | 12.56 | 20", "00002 | 7 | 8", "00003 | 12.56 | 20"}));
}

TEST_F(BulkFeeChange, NeedsTheRightToEditStudents) {
    // The string from SetUp() without its "F"; the other letters are kept to show that this one
    // decides.
    grant(1, "Alumnos", "VMBI");
    const qsizetype mensajes = user.service.messages().size();
    // Opening still returns true when access is denied, so the refusal is seen in the message and
    // not in the result.
    ASSERT_TRUE(ventanas::abre("Tdlgcambiocuota")); // no dialog opens: the test would wait otherwise
    EXPECT_EQ(mensajesDesde(mensajes), QStringList{" Acceso denegado "});
    EXPECT_EQ(cuotas(), antes);
}

} // namespace
} // namespace academico
